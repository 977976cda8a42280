// The demo group's worksheet after "合并" and "保存": its consolidated column is the
// consolidated balance sheet, line by line, on both sides of the face.

#include <gtest/gtest.h>

#include "demo/demo_faces.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "operate/report_operation.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/cell_painter.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "ui_application.h"
#include "worksheet/consolidation_worksheet.h"

#include <QFontMetricsF>

namespace kq::demo {
namespace {

// Index of the sheet that both tests build into and read from, and the sheet every helper here
// scans.
constexpr int kSheet = 1;
// Row of the column headings such as "合计" and "行次". Labels are searched for only from two rows
// below it.
constexpr int kHeadingRow = 4;

// Label column, member count and the row of every label of each block of the worksheet.
struct Located {
  // First column of the block where the label was found. It stays 0 when no block holds the label.
  int left = 0;
  // Row of the label in that block. It stays 0 when nothing matched, which the test asserts
  // against before using the result.
  int row = 0;
};

// Scans one row from column `from` to the sheet's last column and returns the first column whose
// text equals `text`, or 0 if none does. Passing a `from` beyond the first block makes it find the
// heading of the second side.
int ColumnOf(const Workbook& book, int row, const QString& text, int from = 1) {
  for (int col = from; col <= book.worksheet(kSheet).MaxCol(); ++col) {
    if (book.value(kSheet, row, col).toString() == text) return col;
  }
  return 0;
}

// Tries the block starts 1, 1 + width, 1 + 2·width and so on, scanning column `left` downward in
// each. The first match wins, so a label present on both sides resolves to the left one. For
// example, with 3 members the width is 10, so columns 1 and 11 are searched.
Located Locate(const Workbook& book, int width, const QString& label) {
  for (int left = 1; left <= book.worksheet(kSheet).MaxCol(); left += width) {
    for (int row = kHeadingRow + 2; row <= book.worksheet(kSheet).MaxRow(); ++row) {
      if (book.value(kSheet, row, left).toString() == label) return {left, row};
    }
  }
  return {};
}

class DemoWorksheetTest : public ReportDbTest {
 protected:
  void SetUp() override {
    test::EnsureApplication();  // before the database's core application: fonts measure the columns
    ReportDbTest::SetUp();
    // When the base fixture has marked the test skipped, no demo group is created.
    if (IsSkipped()) return;
    DemoSummary summary;
    // The demo group is written into the test database. An empty error text means it was created.
    const QString error = CreateDemoGroup(db(), summary).error();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  // Maps each line label of the face to its cell positions in the consolidated report; the first
  // test walks these labels.
  const ReportFace face_ = BalanceSheetFace(QStringLiteral("合并资产负债表"));
  ScriptedMessages messages_;
};

TEST_P(DemoWorksheetTest, ConsolidatedColumnIsTheConsolidatedReport) {
  // Each of the months 1 and 12 of the demo year is consolidated, saved and built into a fresh
  // workbook.
  for (const int month : {1, 12}) {
    SCOPED_TRACE("month " + std::to_string(month));
    ReportOperation operation(db());
    ASSERT_EQ(operation.Open(kDemoConsolidatedReport, kParentUnit, {.year = kDemoYear, .month = month}), QString());
    ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
    ASSERT_EQ(operation.SaveReportData(), QString());

    Workbook book;
    const ConsolidationWorksheet worksheet(db(), kDemoConsolidatedReport, kParentUnit, QDate(kDemoYear, month, 1));
    ASSERT_EQ(worksheet.Build(book, kSheet), QString());
    // Member columns start at column 3 of the first block and end just before "合计". So "合计" found
    // in column 8 gives 5 members.
    const int members = ColumnOf(book, kHeadingRow, QStringLiteral("合计")) - 3;
    ASSERT_GT(members, 1);
    // A block runs from its label column through the members, the total, and four more columns
    // ending at the consolidated figure (total + 4): members + 7 columns in all.
    const int width = members + 7;
    // The second block starts at width + 1, so its total sits at (width + 1) + 2 + members.
    EXPECT_EQ(ColumnOf(book, kHeadingRow, QStringLiteral("合计"), width + 1), width + 3 + members);  // second side

    bool minoritySeen = false;
    for (auto line = face_.valueCells.cbegin(); line != face_.valueCells.cend(); ++line) {
      SCOPED_TRACE(line.key().toStdString());
      // Only the first cell of each line is compared, read from sheet 1 of the operation's book.
      const CellPos cell = line->front();
      const Located at = Locate(book, width, line.key());
      ASSERT_GT(at.row, 0);
      const int total = at.left + 2 + members;
      Amount membersTotal = 0;
      for (int member = 0; member < members; ++member)
        membersTotal += AmountFromDouble(book.number(kSheet, at.row, at.left + 2 + member));
      // The total column must equal the sum of the member columns. Both sides are converted to
      // Amount before the comparison rather than compared as doubles.
      EXPECT_EQ(AmountFromDouble(book.number(kSheet, at.row, total)), membersTotal);
      const Amount consolidated = AmountFromDouble(operation.book().number(1, cell.row, cell.col));
      EXPECT_EQ(AmountFromDouble(book.number(kSheet, at.row, total + 4)), consolidated);
      // A zero consolidated figure must leave the cell empty, and a non-zero one must fill it.
      EXPECT_EQ(book.value(kSheet, at.row, total + 4).isEmpty(), consolidated == 0);
      // On the minority interest line, column total + 3 must carry a figure while total + 1 and
      // total + 2 stay empty.
      if (line.key() == bs::kMinorityInterest) {
        minoritySeen = true;
        EXPECT_NE(book.number(kSheet, at.row, total + 3), 0);
        EXPECT_TRUE(book.value(kSheet, at.row, total + 1).isEmpty());
        EXPECT_TRUE(book.value(kSheet, at.row, total + 2).isEmpty());
      }
    }
    // Fails if the face has no minority interest line, so the branch above is known to have run.
    EXPECT_TRUE(minoritySeen);
  }
}

// What the accountant reads: every figure has the room of its "#,##0.00" text in the grid's
// own font (no "####"), every heading its room or its wrap, and the unit names wrap.
TEST_P(DemoWorksheetTest, EveryFigureAndHeadingFitsItsColumn) {
  ReportOperation operation(db());
  ASSERT_EQ(operation.Open(kDemoConsolidatedReport, kParentUnit, {.year = kDemoYear, .month = 12}), QString());
  ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
  ASSERT_EQ(operation.SaveReportData(), QString());
  Workbook book;
  const ConsolidationWorksheet worksheet(db(), kDemoConsolidatedReport, kParentUnit, QDate(kDemoYear, 12, 1));
  ASSERT_EQ(worksheet.Build(book, kSheet), QString());

  const Worksheet& sheet = book.worksheet(kSheet);
  int figures = 0;
  // Every cell is checked from the heading row down, in every column of the sheet.
  for (int row = kHeadingRow; row <= sheet.MaxRow(); ++row) {
    for (int col = 1; col <= sheet.MaxCol(); ++col) {
      const CellValue value = book.value(kSheet, row, col);
      const CellFormat format = book.format(kSheet, row, col);
      // Empty cells are skipped, and so are centred-across cells, whose text spans neighbouring
      // columns rather than fitting its own.
      if (value.isEmpty() || format.hAlign == HAlign::CenterAcross) continue;
      SCOPED_TRACE(CellAddress(row, col).toStdString());
      const QString shown = book.formattedText(kSheet, row, col);
      // The row-number column is recognised by its "行次" heading; its numbers are not held to the
      // figure format.
      const bool rowNumber = book.value(kSheet, kHeadingRow, col).toString() == QStringLiteral("行次");
      if (value.isNumber() && !rowNumber) {
        ++figures;
        EXPECT_EQ(format.numberFormat, "#,##0.00");
        // A "####" overflow or a figure shown without decimals has no '.', so it fails here.
        EXPECT_TRUE(shown.contains('.')) << shown.toStdString();
      }
      // The room the painter gives a text: the column less its padding of 2 pixels a side.
      const double room = sheet.colWidth(col) / 15.0 - 4;
      // The font is built at the same 1/15 scale as the column width, so the advance and the room
      // are measured in one unit.
      const QFontMetricsF metrics(CellFont(format.font, 1.0 / 15));
      if (format.wrapText) {
        // A wrapped text passes when its first half fits (rounded up, e.g. 3 of 5 characters) and
        // the row is at least two lines high.
        EXPECT_LE(metrics.horizontalAdvance(shown.left((shown.size() + 1) / 2)), room) << shown.toStdString();
        EXPECT_GE(sheet.rowHeight(row) / 15.0, 2 * metrics.height()) << shown.toStdString();
      } else {
        // An unwrapped text must fit whole within the room.
        EXPECT_LE(metrics.horizontalAdvance(shown), room) << shown.toStdString();
      }
    }
  }
  // Requires more than 20 checked figures, so the loop cannot pass on an almost empty sheet.
  EXPECT_GT(figures, 20);
  EXPECT_TRUE(book.format(kSheet, kHeadingRow, 3).wrapText);  // the first member's name
}

// Instantiates the TEST_P cases of this fixture; without it they do not run.
KQ_INSTANTIATE_REPORT_DB_TEST(DemoWorksheetTest);

}  // namespace
}  // namespace kq::demo
