#pragma once
// The balance formulas of a consolidated frame as the balance dialog edits them: row i of
// "SHEET_BALANCE" holds formula i (left side in column 2, right side in column 3, both
// without blanks), the defined name "平衡公式" their number.

#include <QString>
#include <vector>

#include "items/formula_sheets.h"
#include "operate/balance_check.h"

namespace kq {

class Workbook;

// The sheet index of "SHEET_BALANCE"; a frame without it gets it as its last sheet.
int BalanceSheetOf(Workbook& book);

// The list entry of a formula the dialog stores: left "=" right.
QString BalanceEntryText(const QString& left, const QString& right);
// The list entry of a stored formula when the dialog opens: left " = " right.
QString StoredBalanceEntryText(const BalanceFormula& formula);

// Whether a stored formula has the same sides once blanks and line breaks are removed.
bool BalanceFormulaExists(const Workbook& book, const QString& left, const QString& right);

// Writes the sides (blanks removed) into `row`.
void WriteBalanceFormula(Workbook& book, int row, const QString& left, const QString& right);
// Writes the formula after the last one and counts it; returns its row.
int AppendBalanceFormula(Workbook& book, const QString& left, const QString& right);
// Deletes formula `row` (the rows below move up) and counts one less.
void DeleteBalanceFormula(Workbook& book, int row);

// A side in words: every "BLN(" id ")" (up to its matching parenthesis) becomes
// "抵消项目( " description " )", the text around the terms is kept.
QString ExplainBalanceSide(const Workbook& book, const QString& report, const QString& side);
// "平衡公式左子式: " left "\r\n\r\n 等于\r\n\r\n平衡公式右子式: " right, in words.
QString ExplainBalanceFormula(const Workbook& book, const QString& report, const BalanceFormula& formula);

// The printed and exported text: the title of the report and "平衡公式", then per formula
// its number padded to five characters, the left side and directly after it the right side.
FormulaListing BalanceListing(const QString& report, const QString& reportName,
                              const std::vector<BalanceFormula>& formulas);

}  // namespace kq
