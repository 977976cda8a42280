// Every command given what a new user or a hostile script may type: unknown options, missing
// values, garbage periods, reports and units that are not there, an unreadable settings file.
// Each must end non-zero with a clear message and print nothing on stdout, so that nothing
// refused can pass for a result. Run as the built host on the demo group, on SQLite and on
// PostgreSQL.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "demo/demo_group.h"
#include "host_command.h"
#include "qstring_printer.h"

namespace kq {
namespace {

struct Hostile {
  QStringList args;
  int exitCode;
  const char* message;  // a fragment of stderr
};

// 2: refused before any work; 1: a check of the work failed.
const Hostile kHostile[] = {
    // the command line itself
    {{"frobnicate"}, 2, "kqtybb: unknown command frobnicate\nusage: kqtybb [--ini PATH] COMMAND"},
    {{"consolidate", "--report", "H001", "--unit", "01", "--period", "2025-03", "--frobnicate"},
     2,
     "unknown option --frobnicate"},
    {{"consolidate", "--unit", "01", "--period", "2025-03", "--report"}, 2, "missing value for --report"},
    {{"consolidate", "--report", "--unit", "01", "--period", "2025-03"}, 2, "missing value for --report"},
    {{"consolidate", "--report", "H001", "--unit", "01"}, 2, "missing option --period"},
    {{"consolidate", "--report", "H001", "--unit", "01", "--period", "2025-03", "--mode", "all"},
     2,
     "invalid --mode \"all\""},
    {{"consolidate", "--report", "H001", "--report", "H001", "--unit", "01", "--period", "2025-03"},
     2,
     "option --report given twice"},
    // periods
    {{"consolidate", "--report", "H001", "--unit", "01", "--period", "2025-13"}, 2, "2025-13"},
    {{"show", "--report", "H001", "--unit", "01", "--period", "yesterday"}, 2, "yesterday"},
    {{"show", "--report", "H001", "--unit", "01", "--period", "2025-03..2025-01"}, 2, "起点在终点之后"},
    {{"audit", "--report", "H001", "--unit", "01", "--period", "2025-Q1"}, 2, "2025-Q1"},
    {{"worksheet", "--report", "H001", "--unit", "01", "--period", "2025-03.."}, 2, "不是月报的时期"},
    {{"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2025-00"}, 2, "2025-00"},
    {{"vouchers-list", "--report", "H001", "--unit", "0101", "--period", "2025-04..2025-02"}, 2, "起点在终点之后"},
    {{"period", "--report", "H001", "--kind", "Y", "--at", "2025-3-x", "BN"}, 2, "2025-3-x"},
    {{"period", "--report", "H001", "--kind", "Q", "--at", "2025-03", "BN"}, 2, "时间类别“Q”无效"},
    {{"fetch", "--period", "2025-02-30", "ZW01.JE(1)"}, 2, "not a date"},
    {{"dict-expr", "--period", "2025-03-31:2025-03-01", "PCURYY"}, 2, "starts after it ends"},
    // reports
    {{"consolidate", "--report", "H404", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H404 ]不存在."},
    {{"consolidate", "--report", "H002", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H002 ]已损坏."},
    {{"show", "--report", "H404", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H404 ]不存在."},
    {{"audit", "--report", "H404", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H404 ]不存在."},
    {{"audit", "--report", "H002", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H002 ]已损坏."},
    {{"worksheet", "--report", "H009", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H009 ]不存在."},
    {{"worksheet", "--report", "H002", "--unit", "01", "--period", "2025-03"}, 2, "报表[ H002 ]已损坏."},
    {{"items", "--report", "H404"}, 2, "报表[ H404 ]不存在."},
    {{"items", "--report", "H002"}, 2, "报表[ H002 ]已损坏."},
    {{"vouchers-list", "--report", "H404", "--unit", "0101", "--period", "2025-03"}, 2, "报表[ H404 ]不存在."},
    {{"explain", "--report", "H404", "--cell", "B5"}, 2, "报表[ H404 ]不存在."},
    {{"explain", "--report", "H002", "--formula", "B5"}, 2, "报表[ H002 ]已损坏."},
    {{"period", "--report", "H404", "--kind", "Y", "--at", "2025-03", "BN"}, 2, "报表[ H404 ]不存在."},
    {{"operate", "H404"}, 2, "报表[ H404 ]不存在."},
    {{"define", "H002"}, 2, "报表[ H002 ]已损坏."},
    // units
    {{"consolidate", "--report", "H001", "--unit", "99", "--period", "2025-03", "--save"}, 2, "单位[ 99 ]不存在."},
    {{"consolidate", "--report", "H001", "--unit", "0101", "--period", "2025-03"},
     2,
     "单位“0101”没有定义合并报表“H001”"},
    {{"show", "--report", "H001", "--unit", "99", "--period", "2025-03"}, 2, "单位[ 99 ]不存在."},
    {{"audit", "--report", "H001", "--unit", "99", "--period", "2025-03"}, 2, "单位[ 99 ]不存在."},
    {{"audit", "--report", "H001", "--unit", "0102", "--period", "2025-03"}, 2, "没有定义合并报表“H001”"},
    {{"worksheet", "--report", "H001", "--unit", "99", "--period", "2025-03"}, 2, "单位[ 99 ]不存在."},
    {{"worksheet", "--report", "H001", "--unit", "Z01", "--period", "2025-03"}, 2, "没有定义合并报表“H001”"},
    {{"vouchers-list", "--report", "H001", "--unit", "99", "--period", "2025-03"}, 2, "单位[ 99 ]不存在."},
    // the other commands' own arguments
    {{"items", "--report", "H001", "--format", "xml"}, 2, "invalid --format \"xml\""},
    {{"items", "--report", "H001", "surplus"}, 2, "unexpected argument \"surplus\""},
    {{"explain", "--report", "H001"}, 2, "give exactly one of --cell, --formula"},
    {{"explain", "--report", "H001", "--cell", "B5", "--formula", "B5"}, 2, "give exactly one of --cell, --formula"},
    {{"explain", "--report", "H001", "--cell", "5B"}, 2, "not a cell address: 5B"},
    {{"fetch"}, 2, "missing EXPRESSION"},
    {{"fetch", "--period", "2025-03-01", "ZZ99.NONE(1)"}, 1, "取数公式不能执行"},
    {{"dict-expr", "--dialect", "XY", "PCURYY"}, 2, "--dialect takes one letter"},
    {{"dict-expr", "TRIM('a'"}, 1, "位置 8"},
    {{"period", "--report", "H001", "--kind", "Y", "--at", "2025-03"}, 2, "missing TOKEN"},
    {{"formula"}, 2, "missing TEXT"},
    {{"formula", "1+", "2"}, 2, "unexpected argument \"2\""},
    {{"formula", "--book", "/no/such/book.vts", "A1"}, 2, "book.vts"},
    {{"formula", "1+"}, 1, "(at "},
    {{"book", "convert", "/no/such/in.vts"}, 2, "missing OUT"},
    {{"book", "export", "in.vts", "out.xlsx"}, 2, "unexpected argument \"export\" (use convert)"},
    {{"book", "convert", "/no/such/in.vts", "out.doc"}, 2, "unknown output format"},
    {{"book", "convert", "/no/such/in.vts", "/tmp/out.xlsx"}, 2, "in.vts"},
    {{"sql"}, 2, "missing TEXT"},
    {{"init-db", "--dmeo"}, 2, "unknown option --dmeo"},
    {{"init-db", "--demo", "again"}, 2, "unexpected argument \"again\""},
    {{"operate", "--report", "H001"}, 2, "unknown option --report"},
    {{"operate", "H001", "H002"}, 2, "unexpected argument \"H002\""},
    {{"define"}, 2, "missing REPORT"},
    {{"new", "0001", "0002"}, 2, "unexpected argument \"0002\""},
    {{"vouchers", "H001"}, 2, "unexpected argument \"H001\""},
    {{"query", "--all"}, 2, "unknown option --all"},
};

class HostileInput : public test::HostCommandDbTest {
 protected:
  void SetUp() override {
    HostCommandDbTest::SetUp();
    if (IsSkipped()) return;
    CreateReportDatabase(
        [](QSqlDatabase db) {
          demo::DemoSummary summary;
          ASSERT_EQ(demo::CreateDemoGroup(db, summary).error(), QString());
          QSqlQuery query(db);
          query.prepare(
              "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, "
              "FHBB_FRAME) VALUES ('H002', '0001', '损坏的表', '01', 'Y', 5, 3, ?)");
          query.addBindValue(QByteArray("not a frame"));
          ASSERT_TRUE(query.exec());
        },
        GetParam());
  }
};

TEST_P(HostileInput, EndsNonZeroWithAMessageAndPrintsNothing) {
  for (const Hostile& hostile : kHostile) {
    SCOPED_TRACE(hostile.args.join(' ').toStdString());
    const test::HostOutcome run = Kq(hostile.args);
    EXPECT_EQ(run.exitCode, hostile.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(hostile.message))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
  // Nothing refused was stored.
  QSqlQuery stored(db());
  ASSERT_TRUE(stored.exec("SELECT COUNT(*) FROM TBB_HDATA") && stored.next());
  EXPECT_EQ(stored.value(0).toInt(), 0);
}

TEST_P(HostileInput, AnUnreadableSettingsFileIsRefusedByEveryCommand) {
  for (const QString& settings : {filePath("missing.ini"), filePath(QString())}) {
    for (const QStringList& args : {QStringList{"items", "--report", "H001"}, QStringList{"formula", "1+1"},
                                    QStringList{"init-db"}, QStringList{"sql", "SELECT 1"}}) {
      SCOPED_TRACE((settings + u' ' + args.join(' ')).toStdString());
      const test::HostOutcome run = KqWith(QStringList{"--ini", settings} + args);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_TRUE(run.err.contains("cannot read the settings file")) << run.err.toStdString();
      EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
  }
}

TEST_P(HostileInput, HelpPrintsTheDeclaredOptions) {
  const test::HostOutcome run = Kq({"vouchers-list", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(
      run.out.startsWith("usage: kqtybb [--ini PATH] vouchers-list --report R --unit U --period P "
                         "[--format table|csv]\n"))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("FROM..TO"));
}

KQ_INSTANTIATE_REPORT_DB_TEST(HostileInput);

}  // namespace
}  // namespace kq
