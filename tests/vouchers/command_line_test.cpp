// "vouchers-list" run as a child process of the built host program against a SQLite report
// database named in a settings file.

#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "host_command.h"
#include "operate_fixture.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// Each case builds its own SQLite report database and runs the host program through Kq. Kq returns
// the exit code, standard output and standard error.
class VouchersListCommandLine : public test::HostCommandTest {
 protected:
  // Report H001 of unit 01 with the given period kind, plus four vouchers of unit 0101: one in
  // February, two in March (days 5 and 6) and one in April. Which lines appear tells a range, a
  // month and a day apart.
  void CreateGroup(const QString& kind) {
    CreateReportDatabase([&kind](QSqlDatabase db) {
      test::AddUnitsAndItems(db);
      test::AddReport(db, "H001", "01", kind);
      test::AddVoucher(db, "0402001", "10", "0101", "1", 1234.5, 2004, 2, 5);
      test::AddVoucher(db, "0403001", "11", "0101", "2", 20, 2004, 3, 5);
      test::AddVoucher(db, "0403002", "10", "0101", "1", 7, 2004, 3, 6);
      test::AddVoucher(db, "0404001", "10", "0101", "1", 9, 2004, 4, 5);
    });
  }
};

TEST_F(VouchersListCommandLine, ARangeListsTheLinesOfEveryPeriodInIt) {
  CreateGroup("Y");
  // The range takes the February line and both March lines but not April's. CSV prints the amount
  // as stored (1234.5), direction "1" as 借 and "2" as 贷.
  const test::HostOutcome csv =
      Kq({"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2004-02..2004-03", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  EXPECT_EQ(csv.out,
            "凭证编号,分录,日期,摘要,单位编号,单位名称,项目,方向,金额\n"
            "0402001,1,2004-2,抵销,0101,甲公司,10,借,1234.5\n"
            "0403001,1,2004-3,抵销,0101,甲公司,11,贷,20\n"
            "0403002,1,2004-3,抵销,0101,甲公司,10,借,7\n");

  // The table aligns the amounts right, as the windows show them.
  const test::HostOutcome table =
      Kq({"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2004-02..2004-03"});
  ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
  const QStringList lines = table.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  // lines[0] is the header. Each amount is padded to a right-aligned column with grouping and two
  // decimals, like 1,234.50.
  EXPECT_TRUE(lines[1].endsWith("借    1,234.50")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith("贷       20.00")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].endsWith("借        7.00")) << lines[3].toStdString();
}

// An empty period kind is daily, as the report tables say everywhere else.
TEST_F(VouchersListCommandLine, AnEmptyPeriodKindIsDaily) {
  CreateGroup("");
  const test::HostOutcome run =
      Kq({"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2004-03-05", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out,
            "凭证编号,分录,日期,摘要,单位编号,单位名称,项目,方向,金额\n"
            "0403001,1,2004-3-5,抵销,0101,甲公司,11,贷,20\n");
  // The same daily report given a month-only period is refused with exit code 2.
  EXPECT_EQ(Kq({"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2004-03"}).exitCode, 2);
}

TEST_F(VouchersListCommandLine, AnUnknownUnitIsRefusedNotListedEmpty) {
  CreateGroup("Y");
  // Unit 0909 is not in the database: exit code 2, the message on standard error, nothing on
  // standard output.
  const test::HostOutcome run = Kq({"vouchers-list", "--report", "H001", "--unit", "0909", "--period", "2004-03"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "单位[ 0909 ]不存在.\n");
  EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
}  // namespace kq
