// "worksheet" run as a child process of the built host program against a SQLite report
// database named in a settings file, after "consolidate --save"; the demo group's written
// workbook readable in Excel.

#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "host_command.h"
#include "sheet/formats/xlsx_units.h"
#include "sheet/worksheet.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

class WorksheetCommandLine : public test::HostCommandTest {
 protected:
  void SetUp() override {
    CreateReportDatabase([](QSqlDatabase db) {
      test::AddWorksheetReports(db);
      test::AddMarchFigures(db);
    });
  }
};

TEST_F(WorksheetCommandLine, PrintsTheWorksheetAsCsvAndTable) {
  ASSERT_EQ(Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save"}).exitCode, 0);
  const test::HostOutcome csv = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  const QStringList lines = csv.out.split(u'\n');
  ASSERT_GE(lines.size(), 12);
  EXPECT_TRUE(lines[0].startsWith("\"合并资产负债表工作底稿\","));
  EXPECT_EQ(lines[3].split(u',').mid(0, 9).join(u','),
            "\"资产\",\"行次\",\"甲公司\",\"乙公司\",\"合计\",\"抵销分录\",,\"少数股东权益\",\"合并数\"");
  EXPECT_EQ(lines[6].split(u',').mid(0, 9).join(u','), "\"货币资金\",1,100.25,200.5,300.75,30,10,,320.75");

  const test::HostOutcome table = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03"});
  ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
  EXPECT_TRUE(table.out.startsWith("合并报表编号： [ H001 ]"));
  EXPECT_TRUE(table.out.contains("320.75"));
}

TEST_F(WorksheetCommandLine, WritesOneSheetPerPeriod) {
  const QString out = filePath("底稿.xlsx");
  const test::HostOutcome outcome = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-02..2004-03",
                              "--format", "csv", "--out", out});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  Workbook book;
  QString error;
  ASSERT_TRUE(ReadBook(out, book, &error)) << error.toStdString();
  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.sheetName(1), "H001_01_200420");
  EXPECT_EQ(book.sheetName(2), "H001_01_200430");
}

// The demo group's figures run to millions: in the written workbook every figure carries
// "#,##0.00" and its column holds that text in Excel's character widths, so that Excel shows
// no "####".
class DemoWorksheetCommandLine : public test::HostCommandTest {
 protected:
  void SetUp() override {
    CreateReportDatabase([](QSqlDatabase db) {
      demo::DemoSummary summary;
      ASSERT_EQ(demo::CreateDemoGroup(db, summary).error(), QString());
    });
  }
};

TEST_F(DemoWorksheetCommandLine, TheWrittenColumnsHoldEveryFigure) {
  const QString period = QStringLiteral("%1-12").arg(demo::kDemoYear);
  const test::HostOutcome consolidated =
      Kq({"consolidate", "--report", demo::kDemoConsolidatedReport, "--unit", demo::kParentUnit, "--period", period, "--save"});
  ASSERT_EQ(consolidated.exitCode, 0) << consolidated.err.toStdString();
  const QString out = filePath("底稿.xlsx");
  const test::HostOutcome outcome = Kq({"worksheet", "--report", demo::kDemoConsolidatedReport, "--unit", demo::kParentUnit,
                                        "--period", period, "--format", "csv", "--out", out});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  Workbook book;
  QString error;
  ASSERT_TRUE(ReadBook(out, book, &error)) << error.toStdString();
  const Worksheet& sheet = book.worksheet(1);
  constexpr int kFirstFigureRow = 6;
  int figures = 0;
  std::size_t longest = 0;
  for (int row = kFirstFigureRow; row <= sheet.MaxRow(); ++row) {
    for (int col = 1; col <= sheet.MaxCol(); ++col) {
      if (!book.value(1, row, col).isNumber() || book.value(1, 4, col).toString() == QStringLiteral("行次")) continue;
      ++figures;
      SCOPED_TRACE(CellAddress(row, col).toStdString());
      EXPECT_EQ(book.format(1, row, col).numberFormat, "#,##0.00");
      const QString shown = book.formattedText(1, row, col);
      longest = std::max<std::size_t>(longest, shown.size());
      // Excel's width unit is one digit; a comma or a point is narrower.
      EXPECT_GE(TwipsToCharacterWidth(sheet.colWidth(col)), shown.size()) << shown.toStdString();
    }
  }
  EXPECT_GT(figures, 20);
  EXPECT_GE(longest, 12u);  // millions with two decimals: the default width would not do
}

// The report is looked up before its period kind is used, so an unknown report is named as
// such rather than its period refused.
TEST_F(WorksheetCommandLine, RefusalsExitTwoAndPrintNothing) {
  const struct {
    QStringList args;
    QString message;
  } cases[] = {
      {{"--report", "H009", "--unit", "01", "--period", "2004-03"}, "报表[ H009 ]不存在."},
      {{"--report", "H001", "--unit", "09", "--period", "2004-03"}, "单位[ 09 ]不存在."},
      {{"--report", "H001", "--unit", "01", "--period", "2004-13"}, "2004-13"},
      {{"--report", "H001", "--unit", "01"}, "missing option --period"},
      {{"--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "xml"}, "invalid --format \"xml\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const test::HostOutcome run = Kq(QStringList{"worksheet"} + c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
}

// The worksheets are printed, the book cannot be written: partly done.
TEST_F(WorksheetCommandLine, AnUnwritableBookIsPartlyDone) {
  ASSERT_EQ(Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save"}).exitCode, 0);
  const test::HostOutcome run = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03", "--out",
                                    filePath("no/such/directory/底稿.xlsx")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_TRUE(run.out.contains("320.75"));
  EXPECT_FALSE(run.err.isEmpty());
}

}  // namespace
}  // namespace kq
