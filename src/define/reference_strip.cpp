/*
 * Removes references to deleted face cells from the formulas that remain. StripReferences scans
 * the face's report area and skips cells inside the deleted rectangle. For each formula-kind cell
 * it rewrites the formula on the face and, for fetch kinds, on each sheet from kFirstUnitSheet on
 * whose name starts with SHEET_. Each formula is split at operators: plain cell operands and SUMs
 * lying wholly inside the deletion are dropped together with the operator before them, while fetch
 * calls, CHOOSE calls, quoted text and numbers stay. CleanRemains then tidies the leftover
 * brackets and operators, and the count returned is the number of formulas written back.
 */
#include <vector>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "define/formula_operands.h"
#include "define/formula_services.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The deleted cells: a band of whole rows or columns is a rectangle open to the sheet's edges.
struct Deleted {
  CellRange cells;

  bool holds(int row, int column) const { return cells.contains(row, column); }
  // A place equal to the default CellPlace is never held, so an address that yields it does not
  // count as deleted.
  bool holds(CellPlace place) const { return place != CellPlace{} && holds(place.row, place.column); }
};

// Dollar signs are removed first, so $B$3 and B3 give the same place.
CellPlace PlaceOf(const QString& address) { return AddressToPosition(QString(address).remove(u'$')); }

// A SUM over a range (or one cell) that lies wholly inside the deleted cells.
bool SumInside(const QString& operand, const CallSpan& call, const Deleted& deleted) {
  const QStringList arguments = CallArguments(operand, call);
  // A SUM with more or fewer than one argument is kept as it is.
  if (arguments.size() != 1) return false;
  const QString range = arguments.front().trimmed();
  const qsizetype colon = range.indexOf(u':');
  if (colon < 0) return deleted.holds(PlaceOf(range));
  const CellPlace first = PlaceOf(range.left(colon));
  const CellPlace last = PlaceOf(range.mid(colon + 1));
  // The deleted cells form a rectangle, so holding all four corners of the range means holding all
  // of it.
  return deleted.holds(first) && deleted.holds(last) && deleted.holds(first.row, last.column) &&
         deleted.holds(last.row, first.column);
}

QString StripOperand(const QString& operand, const Deleted& deleted) {
  // Operands holding fetch calls or CHOOSE calls are returned unchanged, so references to other
  // reports or periods are not stripped here.
  if (ContainsFetchCall(operand) || operand.contains(u"CHOOSE("_s, Qt::CaseInsensitive)) return operand;
  if (operand.contains(u"SUM("_s, Qt::CaseInsensitive)) {
    // Each SUM call lying wholly inside the deletion is replaced by nothing; any other SUM keeps
    // its text from name to closing bracket.
    return ReplaceCalls(operand, QStringLiteral("SUM"), [&](const CallSpan& call) {
      return SumInside(operand, call, deleted) ? QString() : operand.mid(call.nameStart, call.close - call.nameStart + 1);
    });
  }
  const BareOperand bare = StripGrouping(operand);
  // Quoted text and numbers are kept; otherwise the core is read as an address, and when that cell
  // is deleted only the grouping around it remains, for CleanRemains to remove.
  if (bare.core.contains(u'"') || IsNumberText(bare.core)) return operand;
  return deleted.holds(PlaceOf(bare.core)) ? bare.before + bare.after : operand;
}


// Spaces, empty groups and the operators they leave dangling are removed; a leading minus
// stays, since it still gives the remaining operand its sign.
QString CleanRemains(QString text) {
  // Repeats until nothing changes. First an empty () not preceded by a name character is removed,
  // together with an operator just before it; then an operator just after ( (except -) or just
  // before ) is removed. Taking + and - as operators, A1+()-C3 becomes A1-C3, and (+B1) becomes
  // (B1).
  text.remove(u' ');
  for (bool changed = true; changed;) {
    changed = false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'(' || text[i + 1] != u')') continue;
      if (i > 0 && IsNameChar(text[i - 1])) continue;  // a call without arguments
      const qsizetype from = i > 0 && IsOperator(text[i - 1]) ? i - 1 : i;
      text.remove(from, i + 2 - from);
      changed = true;
      break;
    }
    for (qsizetype i = 0; i + 1 < text.size() && !changed; ++i) {
      const bool openThenOperator = text[i] == u'(' && IsOperator(text[i + 1]) && text[i + 1] != u'-';
      const bool operatorThenClose = IsOperator(text[i]) && text[i + 1] == u')';
      if (!openThenOperator && !operatorThenClose) continue;
      text.remove(openThenOperator ? i + 1 : i, 1);
      changed = true;
    }
  }
  while (!text.isEmpty() && IsOperator(text.front()) && text.front() != u'-') text.remove(0, 1);
  while (!text.isEmpty() && IsOperator(text.back())) text.chop(1);
  // A lone minus left over means nothing remains.
  if (text == u"-"_s) text.clear();
  return text;
}

// An operand dropped whole takes its operator with it: with B2 deleted, pieces A1, +B2 and +C3
// rebuild as A1+C3.
QString StripFormula(const QString& formula, const Deleted& deleted) {
  QString text;
  for (const FormulaPiece& piece : SplitAtOperators(formula)) {
    const QString operand = StripOperand(piece.operand, deleted);
    // An operand dropped whole goes with the operator in front of it.
    if (operand.trimmed().isEmpty() && !piece.operand.trimmed().isEmpty()) continue;
    if (!piece.op.isNull()) text += piece.op;
    text += operand;
  }
  return CleanRemains(text);
}

// The face comes first; fetch-kind cells also carry their formula on every sheet from
// kFirstUnitSheet on whose name starts with SHEET_, in any case.
std::vector<int> FormulaSheets(const Workbook& book, CellKind kind) {
  std::vector<int> sheets{kFaceSheet};
  if (kind != CellKind::TextFetch && kind != CellKind::NumberFetch) return sheets;
  for (int sheet = kFirstUnitSheet; sheet <= book.NumSheets(); ++sheet)
    if (book.sheetName(sheet).startsWith(u"SHEET_"_s, Qt::CaseInsensitive)) sheets.push_back(sheet);
  return sheets;
}

// Writes the rewritten formula; one the book rejects leaves the cell as it was.
bool WriteFormula(Workbook& book, int sheet, int row, int column, const QString& formula) {
  // An empty result clears the cell and still counts as rewritten.
  if (formula.isEmpty()) {
    book.clearRange(sheet, {row, column, row, column});
    return true;
  }
  // A formula rejected with FormulaError is not written and not counted.
  try {
    book.setFormula(sheet, row, column, formula);
    return true;
  } catch (const FormulaError&) {
    return false;
  }
}

}  // namespace

// Turns a band of deleted rows or columns into a rectangle that reaches the sheet's far edge: rows
// 4 to 6 give rows 4 to 6 over columns 1 to kMaxSheetCols.
int StripReferences(Workbook& book, DeletedBand band, int first, int last) {
  const CellRange cells = band == DeletedBand::Rows ? CellRange{first, 1, last, kMaxSheetCols}
                                                    : CellRange{1, first, kMaxSheetRows, last};
  return StripReferences(book, cells);
}

int StripReferences(Workbook& book, const CellRange& cells) {
  const Deleted deleted{cells};
  // Only the face's report area is scanned, and its bounds are read once, before any rewriting.
  const int maxRow = book.worksheet(kFaceSheet).MaxRow();
  const int maxColumn = book.worksheet(kFaceSheet).MaxCol();
  int rewritten = 0;
  for (int row = 1; row <= maxRow; ++row) {
    for (int column = 1; column <= maxColumn; ++column) {
      // Cells inside the deletion are skipped, since their formulas go with them.
      if (deleted.holds(row, column)) continue;
      const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, column));
      if (!kind || !IsFormulaKind(*kind)) continue;
      for (const int sheet : FormulaSheets(book, *kind)) {
        const QString formula = book.formula(sheet, row, column);
        if (formula.isEmpty()) continue;
        const QString stripped = StripFormula(formula, deleted);
        // Only a formula that changed and was accepted counts, once for each sheet written.
        if (stripped != formula && WriteFormula(book, sheet, row, column, stripped)) ++rewritten;
      }
    }
  }
  return rewritten;
}

}  // namespace kq
