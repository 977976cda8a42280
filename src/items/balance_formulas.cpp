/*
 * Keeps a consolidated frame's balance formulas in the workbook. The sides are stored in rows of
 * the balance sheet, and a count kept under a defined name tells how many rows hold formulas.
 * Appending and deleting update that count together with the rows, and the existence check reads
 * the stored formulas through ReadBalanceFormulas. ExplainBalanceSide, ExplainBalanceFormula and
 * BalanceListing turn stored formulas into text for display and printing.
 */
#include "items/balance_formulas.h"

#include <algorithm>

#include "define/formula_services.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

constexpr int kLeftColumn = 2;
constexpr int kRightColumn = 3;

// The name under which ReadFormulaCount and WriteFormulaCount keep the number of formulas.
QString BalanceCountName() { return QString::fromUtf8(kBalanceCountName); }

// The end of the term whose "(" is at `open`: its matching ")", or the end of the text.
qsizetype MatchingClose(const QString& text, qsizetype open) {
  // Counts nesting from open, which must hold '('. For example, in "BLN(F(1))+x" with open 3 it
  // returns 8. Unbalanced text gives text.size().
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    if (text[i] == u'(') ++depth;
    if (text[i] == u')' && --depth == 0) return i;
  }
  return text.size();
}

}  // namespace

int BalanceSheetOf(Workbook& book) {
  const QString name = QString::fromUtf8(kBalanceSheetName);
  // Only an index above 0 counts as found. Otherwise the sheet is inserted after the last one and
  // named.
  if (const int sheet = book.findSheet(name); sheet > 0) return sheet;
  const int sheet = book.NumSheets() + 1;
  book.insertSheets(sheet);
  book.setSheetName(sheet, name);
  return sheet;
}

QString BalanceEntryText(const QString& left, const QString& right) { return left + u'=' + right; }

QString StoredBalanceEntryText(const BalanceFormula& formula) {
  return formula.left + QStringLiteral(" = ") + formula.right;
}

bool BalanceFormulaExists(const Workbook& book, const QString& left, const QString& right) {
  // Side by side: "A" = "BC" and "AB" = "C" are different formulas.
  const QString leftKey = RemoveBlanks(left);
  const QString rightKey = RemoveBlanks(right);
  return std::ranges::any_of(ReadBalanceFormulas(book), [&](const BalanceFormula& formula) {
    return formula.left == leftKey && formula.right == rightKey;
  });
}

void WriteBalanceFormula(Workbook& book, int row, const QString& left, const QString& right) {
  const int sheet = BalanceSheetOf(book);
  book.setText(sheet, row, kLeftColumn, RemoveBlanks(left));
  book.setText(sheet, row, kRightColumn, RemoveBlanks(right));
}

int AppendBalanceFormula(Workbook& book, const QString& left, const QString& right) {
  // The new formula goes to row count + 1. This relies on rows 1..count holding exactly the stored
  // formulas.
  const int row = ReadFormulaCount(book, BalanceCountName()) + 1;
  WriteFormulaCount(book, BalanceCountName(), row);
  WriteBalanceFormula(book, row, left, right);
  return row;
}

void DeleteBalanceFormula(Workbook& book, int row) {
  const int count = ReadFormulaCount(book, BalanceCountName());
  // A row outside 1..count is ignored and the count stays unchanged.
  if (row < 1 || row > count) return;
  // Removing the sheet row moves later formulas up one row, so row i keeps holding formula i after
  // the count drops.
  book.deleteRows(BalanceSheetOf(book), row);
  WriteFormulaCount(book, BalanceCountName(), count - 1);
}

QString ExplainBalanceSide(const Workbook& book, const QString& report, const QString& side) {
  static const QString kTerm = QStringLiteral("BLN(");
  QString words;
  qsizetype copied = 0;
  // Each search resumes at copied, and the text between terms is kept as it is. For example,
  // "BLN(12)+5" becomes the description of id "12" in its wrapper, followed by "+5". The clamp on
  // copied lets a term without ")" end the loop.
  for (qsizetype start = side.indexOf(kTerm); start >= 0; start = side.indexOf(kTerm, copied)) {
    const qsizetype open = start + kTerm.size() - 1;
    const qsizetype close = MatchingClose(side, open);
    const QString id = side.mid(open + 1, close - open - 1).trimmed();
    words += side.mid(copied, start - copied) + QStringLiteral("抵消项目( ") +
             DescribeCellById(book, id, report, ReportSide::Consolidated, ServiceSet::Dialogs) + QStringLiteral(" )");
    copied = std::min(close + 1, side.size());
  }
  return words + side.mid(copied);
}

QString ExplainBalanceFormula(const Workbook& book, const QString& report, const BalanceFormula& formula) {
  return QStringLiteral("平衡公式左子式: ") + ExplainBalanceSide(book, report, formula.left) +
         QStringLiteral("\r\n\r\n 等于\r\n\r\n平衡公式右子式: ") + ExplainBalanceSide(book, report, formula.right);
}

FormulaListing BalanceListing(const QString& report, const QString& reportName,
                              const std::vector<BalanceFormula>& formulas) {
  FormulaListing listing{QStringLiteral("       ") + report + QStringLiteral("    ") + reportName +
                         QStringLiteral("平衡公式"),
                         {}};
  int number = 0;
  for (const BalanceFormula& formula : formulas) {
    // Padded to five characters and cut there, so 1 gives "1" plus four blanks. The left and right
    // sides are then joined with no "=" between them.
    const QString numberText = (QString::number(++number) + QStringLiteral("    ")).left(5);
    listing.lines << numberText + formula.left + formula.right;
  }
  return listing;
}

}  // namespace kq
