// A minority mark moved in the stored frame of the demo group's H001 moves the line's
// elimination into the worksheet's minority-interest column, and the unmarked line back into
// the debit and credit columns.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "demo/demo_faces.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "items/formula_sheets.h"
#include "items/item_context.h"
#include "items/minority_marks.h"
#include "operate/report_operation.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "worksheet/consolidation_worksheet.h"

namespace kq {
namespace {

namespace bs = demo::bs;

// Sheet 1 of the built book, its heading row 4, and December as the period that SetUp
// consolidates.
constexpr int kSheet = 1;
constexpr int kHeadingRow = 4;
constexpr int kMonth = 12;

// The eliminations of one worksheet line: debit, credit and minority-interest columns.
struct Eliminations {
  QString debit, credit, minority;
};

class MinorityWorksheetTest : public ReportDbTest {
 protected:
  // The demo group is created, opened for its parent unit in December of the demo year,
  // consolidated and saved. This gives the worksheet stored figures to build from.
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    ReportOperation operation(db());
    ASSERT_EQ(operation.Open(demo::kDemoConsolidatedReport, demo::kParentUnit,
                             {.year = demo::kDemoYear, .month = kMonth}),
              QString());
    ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
    ASSERT_EQ(operation.SaveReportData(), QString());
  }

  QString IdAt(const QString& label) const {
    QSqlQuery query(db());
    query.prepare("SELECT FHCELL_ID FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_RNO = ? AND FHCELL_CNO = ?");
    query.addBindValue(face_.valueCell(label).row);
    query.addBindValue(face_.valueCell(label).col);
    return query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
  }

  // The eliminations of every line of the worksheet, by label.
  QHash<QString, Eliminations> BuildWorksheet() const {
    Workbook book;
    const ConsolidationWorksheet worksheet(db(), demo::kDemoConsolidatedReport, demo::kParentUnit,
                                           QDate(demo::kDemoYear, kMonth, 1));
    EXPECT_EQ(worksheet.Build(book, kSheet), QString());
    const Worksheet& sheet = book.worksheet(kSheet);
    int total = 0;
    for (int col = 1; col <= sheet.MaxCol() && total == 0; ++col) {
      if (book.value(kSheet, kHeadingRow, col).toString() == QStringLiteral("合计")) total = col;
    }
    EXPECT_GT(total, 0);
    const int width = total + 4;  // label, code, members, total, three eliminations, consolidated
    QHash<QString, Eliminations> lines;
    for (int left = 1; left <= sheet.MaxCol(); left += width) {
      const int sum = left + total - 1;
      for (int row = kHeadingRow + 2; row <= sheet.MaxRow(); ++row) {
        const QString label = book.value(kSheet, row, left).toString();
        // Rows whose label is not a balance sheet line (headings, blanks) are skipped.
        if (!face_.valueCells.contains(label)) continue;
        lines.insert(label, {book.value(kSheet, row, sum + 1).toString(), book.value(kSheet, row, sum + 2).toString(),
                             book.value(kSheet, row, sum + 3).toString()});
      }
    }
    return lines;
  }

  ScriptedMessages messages_;
  const demo::ReportFace face_ = demo::BalanceSheetFace(QStringLiteral("合并资产负债表"));
};

// Before the change, capital's elimination is in the debit column and the minority-interest line's
// is in the minority column. Moving the mark from the minority line to capital should move those
// amounts to the minority and credit columns respectively, while cash stays put.
TEST_P(MinorityWorksheetTest, MovedMarkMovesTheEliminationColumn) {
  const QHash<QString, Eliminations> before = BuildWorksheet();
  ASSERT_TRUE(before.contains(bs::kCapital));
  ASSERT_TRUE(before.contains(bs::kMinorityInterest));
  const Eliminations capital = before[bs::kCapital];
  const Eliminations minority = before[bs::kMinorityInterest];
  ASSERT_FALSE(capital.debit.isEmpty());
  ASSERT_TRUE(capital.minority.isEmpty());
  ASSERT_FALSE(minority.minority.isEmpty());

  Workbook frame;
  ASSERT_EQ(LoadStoredFrame(db(), frame, "H001", ReportSide::Consolidated), FrameLoad::Loaded);
  StoreMinorityMarks(db(), "H001", frame, {IdAt(bs::kCapital)}, {IdAt(bs::kMinorityInterest)});
  // The worksheet reads the stored frame, so the remarked frame must be written back before
  // rebuilding.
  ASSERT_EQ(StoreFrameBlob(db(), "H001", ReportSide::Consolidated, frame).error(), QString());

  const QHash<QString, Eliminations> after = BuildWorksheet();
  EXPECT_EQ(after[bs::kCapital].minority, capital.debit);
  EXPECT_TRUE(after[bs::kCapital].debit.isEmpty());
  EXPECT_TRUE(after[bs::kCapital].credit.isEmpty());
  EXPECT_TRUE(after[bs::kMinorityInterest].minority.isEmpty());
  EXPECT_EQ(after[bs::kMinorityInterest].credit, minority.minority);
  EXPECT_EQ(after[bs::kCash].debit, before[bs::kCash].debit);
}

KQ_INSTANTIATE_REPORT_DB_TEST(MinorityWorksheetTest);

}  // namespace
}  // namespace kq
