/*
 * Builds two demo report layouts as ReportFace values: a balance sheet and an income statement.
 * Each face gets a list of cells (row, column, kind character, text). It also gets a map from each
 * line's label to the positions of that line's value cells, which valueCell looks up. A total
 * line's formula uses "#" for the value column's letter and is expanded once per value column.
 */
#include "demo/demo_faces.h"

#include <stdexcept>

namespace kq::demo {
namespace {

// Kind characters written into each cell: labels, row numbers, computed totals and input cells.
constexpr QChar kLabel = u'1';
constexpr QChar kRowNumber = u'2';
constexpr QChar kTotal = u'B';
constexpr QChar kInput = u'C';

void AddLabel(ReportFace& face, int row, int col, const QString& text) { face.cells.push_back({row, col, kLabel, text}); }

// A line: its label, its row number and one value cell per value column. `formula` is empty
// for an input line; otherwise "#" in it stands for the value column's letter.
void AddLine(ReportFace& face, int row, int labelCol, const QString& label, int rowNumber,
             const std::vector<int>& valueCols, const QString& formula = {}) {
  AddLabel(face, row, labelCol, label);
  face.cells.push_back({row, labelCol + 1, kRowNumber, QString::number(rowNumber)});
  // operator[] creates the entry on first use. A label added twice gets its new positions
  // appended, and valueCell still returns the first one.
  std::vector<CellPos>& cells = face.valueCells[label];
  for (int col : valueCols) {
    // Every "#" is replaced by ColumnName(col) and "=" is put in front. For column 3, "#9+#13"
    // becomes "=" + ColumnName(3) + "9+" + ColumnName(3) + "13". Input cells get empty text.
    const QString entry = formula.isEmpty() ? QString() : "=" + QString(formula).replace(u'#', ColumnName(col));
    face.cells.push_back({row, col, formula.isEmpty() ? kInput : kTotal, entry});
    cells.push_back({row, col});
  }
}

}  // namespace

CellPos ReportFace::valueCell(const QString& label) const {
  const auto found = valueCells.find(label);
  // Throws std::out_of_range naming the label when there is no such line or it has no value cells.
  if (found == valueCells.end() || found->empty()) {
    throw std::out_of_range("no line " + label.toStdString());
  }
  return found->front();
}

ReportFace BalanceSheetFace(const QString& title) {
  ReportFace face;
  face.title = title;
  face.rowCount = 16;
  face.colCount = 6;
  // One width per column in order: six widths for the six columns.
  face.columnWidths = {2600, 600, 2200, 3000, 600, 2200};
  AddLabel(face, 1, 1, title);
  AddLabel(face, 2, 1, QStringLiteral("编制单位：DW"));
  AddLabel(face, 2, 3, QStringLiteral("YYYY年MM月"));
  AddLabel(face, 2, 6, QStringLiteral("单位：元"));
  const QStringList headings = {QStringLiteral("资产"), QStringLiteral("行次"), QStringLiteral("期末余额"),
                                QStringLiteral("负债和所有者权益"), QStringLiteral("行次"),
                                QStringLiteral("期末余额")};
  // Headings go in row 3, columns 1 through 6, in list order.
  for (int col = 1; col <= headings.size(); ++col) AddLabel(face, 3, col, headings[col - 1]);

  const std::vector<int> left = {3};
  AddLabel(face, 4, 1, QStringLiteral("流动资产："));
  // Assets use column 3 for values and row numbers 1 to 9; liabilities and equity below use column
  // 6 and row numbers 10 to 20.
  AddLine(face, 5, 1, bs::kCash, 1, left);
  AddLine(face, 6, 1, bs::kReceivables, 2, left);
  AddLine(face, 7, 1, bs::kOtherReceivables, 3, left);
  AddLine(face, 8, 1, bs::kInventory, 4, left);
  // Sums column 3 over rows 5 to 8, the four current-asset lines above it.
  AddLine(face, 9, 1, QStringLiteral("流动资产合计"), 5, left, QStringLiteral("SUM(#5:#8)"));
  AddLabel(face, 10, 1, QStringLiteral("非流动资产："));
  AddLine(face, 11, 1, bs::kInvestments, 6, left);
  AddLine(face, 12, 1, bs::kFixedAssets, 7, left);
  AddLine(face, 13, 1, QStringLiteral("非流动资产合计"), 8, left, QStringLiteral("SUM(#11:#12)"));
  // Sits on row 16, level with the total of liabilities and equity, and adds the two subtotals on
  // rows 9 and 13; rows 14 and 15 on the left stay empty.
  AddLine(face, 16, 1, bs::kTotalAssets, 9, left, QStringLiteral("#9+#13"));

  const std::vector<int> right = {6};
  AddLabel(face, 4, 4, QStringLiteral("流动负债："));
  AddLine(face, 5, 4, bs::kShortLoans, 10, right);
  AddLine(face, 6, 4, bs::kPayables, 11, right);
  AddLine(face, 7, 4, bs::kOtherPayables, 12, right);
  AddLine(face, 8, 4, QStringLiteral("流动负债合计"), 13, right, QStringLiteral("SUM(#5:#7)"));
  AddLabel(face, 9, 4, QStringLiteral("所有者权益："));
  AddLine(face, 10, 4, bs::kCapital, 14, right);
  AddLine(face, 11, 4, bs::kCapitalReserve, 15, right);
  AddLine(face, 12, 4, bs::kSurplusReserve, 16, right);
  AddLine(face, 13, 4, bs::kRetainedEarnings, 17, right);
  AddLine(face, 14, 4, bs::kMinorityInterest, 18, right);
  AddLine(face, 15, 4, bs::kTotalEquity, 19, right, QStringLiteral("SUM(#10:#14)"));
  // Adds the current-liabilities total on row 8 to the equity total on row 15.
  AddLine(face, 16, 4, bs::kTotalLiabilitiesAndEquity, 20, right, QStringLiteral("#8+#15"));
  return face;
}

ReportFace IncomeStatementFace(const QString& title) {
  ReportFace face;
  face.title = title;
  face.rowCount = 15;
  face.colCount = 4;
  face.columnWidths = {3200, 600, 2200, 2200};
  AddLabel(face, 1, 1, title);
  AddLabel(face, 2, 1, QStringLiteral("编制单位：DW"));
  AddLabel(face, 2, 3, QStringLiteral("YYYY年MM月"));
  AddLabel(face, 2, 4, QStringLiteral("单位：元"));
  AddLabel(face, 3, 1, QStringLiteral("项目"));
  AddLabel(face, 3, 2, QStringLiteral("行次"));
  AddLabel(face, 3, 3, QStringLiteral("本月数"));
  AddLabel(face, 3, 4, QStringLiteral("本年累计数"));

  // Two value columns, so each line gets two value cells and each total formula is expanded once
  // for column 3 and once for column 4.
  const std::vector<int> values = {3, 4};
  AddLine(face, 4, 1, is::kRevenue, 1, values);
  AddLine(face, 5, 1, is::kCost, 2, values);
  AddLine(face, 6, 1, is::kTaxes, 3, values);
  AddLine(face, 7, 1, is::kSelling, 4, values);
  AddLine(face, 8, 1, is::kAdministration, 5, values);
  AddLine(face, 9, 1, is::kFinance, 6, values);
  // Row 4 (revenue) minus the sum of rows 5 to 9 (the cost and expense lines).
  AddLine(face, 10, 1, QStringLiteral("二、营业利润"), 7, values, QStringLiteral("#4-SUM(#5:#9)"));
  AddLine(face, 11, 1, is::kOtherIncome, 8, values);
  AddLine(face, 12, 1, is::kOtherExpense, 9, values);
  // Operating profit on row 10, plus row 11, minus row 12.
  AddLine(face, 13, 1, is::kProfitBeforeTax, 10, values, QStringLiteral("#10+#11-#12"));
  AddLine(face, 14, 1, is::kIncomeTax, 11, values);
  AddLine(face, 15, 1, is::kNetProfit, 12, values, QStringLiteral("#13-#14"));
  return face;
}

}  // namespace kq::demo
