#pragma once
// The check formulas of a frame as the check list edits them: row i of sheet 3 holds formula
// i (name, left expression, relation, right expression), the defined name "审核公式" their
// number. A formula typed as one line is split at its relation and refused with the list's
// messages when incomplete.

#include <QString>
#include <optional>
#include <vector>

#include "items/formula_sheets.h"
#include "schema/frame_book.h"

namespace kq {

class Workbook;

inline constexpr const char* kCheckCountName = "审核公式";

struct CheckFormula {
  QString name;
  QString left;
  QString relation;
  QString right;
  friend bool operator==(const CheckFormula&, const CheckFormula&) = default;
};

// Rows 1 to "审核公式" as stored.
std::vector<CheckFormula> ReadCheckFormulas(const Workbook& book);

// "[ " name " ]" left relation right.
QString CheckEntryText(const CheckFormula& formula);
// "等于", "大于", ... for the six relations (trimmed); empty for anything else.
QString RelationName(const QString& relation);

enum class CheckEntryMode { New, Edit };

struct TypedCheck {
  std::optional<CheckFormula> formula;  // the name trimmed, the expressions without blanks
  QString refusal;                      // the message when the text is refused
};

// The name field and the one-line formula field, checked in the list's order: the name, a
// name already used (new formulas only), the formula, its relation, its sides, and a formula
// already stored (new formulas only).
TypedCheck ReadTypedCheck(const Workbook& book, const QString& name, const QString& text, CheckEntryMode mode);

// Whether a stored formula reads as `text` once blanks and line breaks are removed.
bool CheckFormulaStored(const Workbook& book, const QString& text);

void WriteCheckFormula(Workbook& book, int row, const CheckFormula& formula);
// Writes the formula after the last one and counts it; returns its row.
int AppendCheckFormula(Workbook& book, const CheckFormula& formula);
// Deletes the rows (any order; the rows below move up) and counts them off.
void DeleteCheckFormulas(Workbook& book, std::vector<int> rows);

// The printed and exported text: the title of the report and "审核公式", then per formula
// its name, three blanks and the formula.
FormulaListing CheckListing(const QString& report, const QString& reportName, const std::vector<CheckFormula>& formulas);

// The export file: ".Txt" appended when the upper-cased name lacks ".TXT".
QString CheckExportFileName(const QString& chosen);

}  // namespace kq
