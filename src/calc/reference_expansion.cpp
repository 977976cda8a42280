/*
 * Walks every formula cell on the operated report's face sheet and evaluates each pseudo-call
 * through EvaluateReportReference. It splices each value into the formula, stores the result in
 * the book, and then scans the stored formula for fetch calls. The first reference that fails as a
 * whole stops the walk with its error, while failed queries are only collected.
 */
#include "calc/reference_expansion.h"

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "calc/report_reference.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

bool IsFormulaCell(const Workbook& book, int row, int col) {
  // A cell without an attribute or with an unknown kind is skipped.
  const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, col));
  return kind && IsFormulaKind(*kind);
}

void CollectFetchCalls(const QString& formula, int row, int col, ReferenceExpansion& expansion) {
  for (const BBFormula& call : ScanFormulaCalls(formula, row, col, CallScanMode::Fetch)) {
    // A fetch call without a literal registers an empty expression.
    expansion.requests.Register(FirstLiteral(call.text).value_or(QString()));
    expansion.fetchCalls.push_back(call);
  }
}

}  // namespace

QString ExpandFormula(const OperationContext& context, const QString& formula, QString& error,
                      QStringList& queryErrors) {
  QString expanded;
  int copied = 0;  // characters of `formula` already handled
  for (const BBFormula& call : ScanFormulaCalls(formula, 0, 0, CallScanMode::Pseudo)) {
    const ReferenceValue value = EvaluateReportReference(context, call.text);
    if (!value.error.isEmpty()) {
      error = value.error;
      // The original formula is returned unchanged, and the calls after the failing one are not
      // evaluated.
      return formula;
    }
    if (!value.queryError.isEmpty()) queryErrors << value.queryError;
    // Copies the text from the end of the previous call up to the call: start counts from 1, so
    // start − 1 is the index of its first character, and end is the index just past it.
    expanded += formula.mid(copied, call.start - 1 - copied);
    // Numbers go in bare and texts quoted: a value of 12.5 becomes "(12.5)".
    expanded += u'(' + (value.numeric ? value.value : QuoteLiteral(value.value)) + u')';
    copied = call.end;
  }
  return expanded + formula.mid(copied);
}

ReferenceExpansion ExpandReportReferences(const OperationContext& context) {
  ReferenceExpansion expansion;
  Workbook& book = *context.book;
  for (int row = 1; row <= context.rowCount; ++row) {
    for (int col = 1; col <= context.colCount; ++col) {
      if (!IsFormulaCell(book, row, col)) continue;
      const QString formula = book.formula(kFaceSheet, row, col);
      if (formula.isEmpty()) continue;
      const QString expanded = ExpandFormula(context, formula, expansion.error, expansion.queryErrors);
      // Cells already rewritten keep their new formulas when a later cell fails.
      if (!expansion.error.isEmpty()) return expansion;
      if (expanded != formula) {
        try {
          book.setFormula(kFaceSheet, row, col, expanded);
          ++expansion.rewrittenCells;
        } catch (const FormulaError&) {
          // The cell keeps its previous formula.
        }
      }
      // Read back from the book so the fetch calls come from the formula it holds, which is the
      // previous one when setFormula threw.
      CollectFetchCalls(book.formula(kFaceSheet, row, col), row, col, expansion);
    }
  }
  return expansion;
}

}  // namespace kq
