// "ic" and "equity" run as child processes of the built host program: the reconciliation's
// verdict in its exit code, refused files, proposals shown and not written.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "elimination_group.h"
#include "host_command.h"
#include "qstring_printer.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"
#include "vouchers/intercompany_file.h"

namespace kq::test {
namespace {

// Runs the host program as a child process on a report database it creates; files_ numbers the
// schedule files so each call writes a new one.
class IntercompanyCommandLine : public HostCommandTest {
 protected:
  // Each pair row gives tolerance 0, the left item's id, its direction and the right item's id;
  // direction '2' is why item 30 appears as a credit and item 31 as a debit in the proposal below.
  void CreateGroup() {
    CreateReportDatabase([](QSqlDatabase db) {
      CreateEliminationGroup(db);
      SetGroupRoles(db);
      AddGroupFigure(db, "0101", "21", "1000.05");
      Sql(db, "insert into TBB_NBDY (FHBB_NO, FNB_ITEM, FNB_DITEM, FNB_TOL, FITEM_LSID, FPZ_LFX, FITEM_RSID) "
              "values ('H001', '内部应收', '内部应付', 0, '30', '2', '31')");
      Sql(db, "insert into TBB_NBDY (FHBB_NO, FNB_ITEM, FNB_DITEM, FNB_TOL, FITEM_LSID, FPZ_LFX, FITEM_RSID) "
              "values ('H001', '内部销售', '内部采购', 0, '32', '1', '33')");
    });
  }

  QString Schedule(const std::vector<QStringList>& rows) {
    Workbook book;
    // Row 1 carries the expected titles, data rows start at row 2, and every cell is written as
    // text.
    for (int col = 1; col <= IntercompanyTitles().size(); ++col) book.setText(1, 1, col, IntercompanyTitles()[col - 1]);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int col = 1; col <= rows[row].size(); ++col) book.setText(1, row + 2, col, rows[row][col - 1]);
    }
    const QString path = filePath(QStringLiteral("schedule%1.xlsx").arg(++files_));
    QString error;
    EXPECT_TRUE(WriteBook(book, path, BookFormat::Excel, &error)) << error.toStdString();
    return path;
  }

  int Count(const char* table) {
    QSqlQuery query(db());
    EXPECT_TRUE(query.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))));
    return query.next() ? query.value(0).toInt() : -1;
  }

  int files_ = 0;
};

// With tolerance 0, 1000 against 990.5 leaves 9.5 and fails, so the exit code is 1 and the error
// stream counts the mismatched pairs; only the matched pair gets a proposed voucher.
TEST_F(IntercompanyCommandLine, ReconcileListsTheMismatchedPairAndFailsTheCheck) {
  CreateGroup();
  const test::HostOutcome imported = Kq({"ic", "import", Schedule({{"2025", "12", "0", "0101", "0102", "内部应收", "500"},
                                                                  {"2025", "12", "0", "0102", "0101", "内部应付", "500"},
                                                                  {"2025", "12", "0", "01", "0101", "内部销售", "1000"},
                                                                  {"2025", "12", "0", "0101", "01", "内部采购", "990.5"}})});
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  // The same arguments serve a csv run with --propose, which appends the proposed voucher rows
  // after the reconciliation table.
  const QStringList reconcile = {"ic", "reconcile", "--report", "H001", "--unit", "01", "--period", "2025-12"};
  const test::HostOutcome csv = Kq(reconcile + QStringList{"--format", "csv", "--propose"});
  EXPECT_EQ(csv.exitCode, 1);
  EXPECT_EQ(csv.err, "1对内部往来不符\n");
  EXPECT_EQ(csv.out,
            "项目,单位,金额,对方项目,对方单位,对方金额,差额,结果\n"
            "内部应收,0101,500,内部应付,0102,500,0,相符\n"
            "内部销售,01,1000,内部采购,0101,990.5,9.5,不符\n"
            "凭证,摘要,方向,项目,单位,金额,计算\n"
            "1,抵销[0101]内部应收与[0102]内部应付,贷,(30),0101,500,"
            "[0101]对[0102]的内部应收 500.00，[0102]对[0101]的内部应付 500.00，差额 0.00 在容差 0.00 内，按[0101]的金额抵销\n"
            "1,抵销[0101]内部应收与[0102]内部应付,借,(31),0102,500,"
            "[0101]对[0102]的内部应收 500.00，[0102]对[0101]的内部应付 500.00，差额 0.00 在容差 0.00 内，按[0101]的金额抵销\n");
  EXPECT_EQ(Count("TBB_DXPZ"), 0) << "proposals are shown, not written";
}

TEST_F(IntercompanyCommandLine, AFileWithABadRowIsRefusedWhole) {
  CreateGroup();
  const test::HostOutcome run = Kq({"ic", "import", Schedule({{"2025", "12", "0", "0101", "0102", "内部应收", "500"},
                                                             {"2025", "12", "0", "0102", "0101", "内部应付", "5OO"}})});
  EXPECT_EQ(run.exitCode, 2);
  // Row numbers count the title row, so the second data row is row 3; its amount has letters in
  // place of digits.
  EXPECT_EQ(run.err, "第3行: 金额“5OO”不是数字\n");
  // The valid first row is not kept either: the whole file is refused.
  EXPECT_EQ(Count("TBB_NBWL"), 0);
  // An import given no file also ends with exit code 2.
  EXPECT_EQ(Kq({"ic", "import"}).exitCode, 2) << "no file";
}

TEST_F(IntercompanyCommandLine, EquityProposalShowsTheMinorityShareAndWritesNothing) {
  CreateGroup();
  const test::HostOutcome run =
      Kq({"equity", "propose", "--report", "H001", "--unit", "01", "--period", "2025-12", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // 20 % of 1000.05 is 200.01; the investment line takes the rest of the equity.
  EXPECT_TRUE(run.out.contains(",贷,(25),0101,200.01,")) << run.out.toStdString();
  // Only 0101 has a figure here, so 01's investment line takes 1000.05 − 200.01 = 800.04.
  EXPECT_TRUE(run.out.contains(",贷,(20),01,800.04,")) << run.out.toStdString();
  EXPECT_EQ(Count("TBB_DXPZ"), 0);
}

}  // namespace
}  // namespace kq::test
