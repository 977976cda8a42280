/*
 * Sets the kind of face cells in the definition editor and keeps everything tied to that kind
 * consistent: the kind stored in the attribute record, face contents the new kind cannot keep,
 * formulas on the per-unit sheets, the fill colour and number format. It also checks what may be
 * typed into a cell. WriteCellFormula classifies a formula, writes it, and then sets the matching
 * kind and look through the same record and look helpers.
 */
#include "define/definition_cells.h"

#include <algorithm>

#include "calc/formula_kind.h"
#include "calc/formula_test.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The value packs red in the low byte, then green, then blue: 0xC5DCFE gives red 0xFE, green 0xDC
// and blue 0xC5.
QColor WindowsColour(unsigned rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

bool IsOneOf(std::optional<CellKind> kind, std::initializer_list<CellKind> kinds) {
  return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
}

// What the cell held under its old kind that the new kind cannot keep.
bool ContentsGo(std::optional<CellKind> from, CellKind to) {
  // A cell without a kind, or one keeping its kind, loses nothing. Among the other changes, only
  // label and text input keep their text when switching to each other.
  if (!from || *from == to) return false;
  using enum CellKind;
  if (IsOneOf(from, {RowNumber, NumberInput, TextFormula, NumberFormula, TextFetch, NumberFetch})) return true;
  if (*from == Label) return to != TextInput;
  if (*from == TextInput) return to != Label;
  return false;
}

bool IsDigitText(const QString& text, const QString& allowed) {
  for (const QChar c : text)
    if (!c.isDigit() && !allowed.contains(c)) return false;
  return true;
}

}  // namespace

QColor KindColour(std::optional<CellKind> kind) {
  // Kinds not named below, such as the fetch kinds, fall to the default colour.
  if (!kind || *kind == CellKind::Unset) return WindowsColour(0xFFFFFF);
  switch (*kind) {
    case CellKind::Label:
      return {};
    case CellKind::RowNumber:
      return WindowsColour(0xC5DCFE);
    case CellKind::TextFormula:
    case CellKind::NumberFormula:
      return WindowsColour(0xE0FFE0);
    case CellKind::NumberInput:
    case CellKind::TextInput:
      return WindowsColour(0xF9E6C1);
    default:
      return WindowsColour(0xDCD87E);
  }
}

void ApplyKindLook(Workbook& book, int row, int column, std::optional<CellKind> kind) {
  const QColor colour = KindColour(kind);
  const bool formula = book.hasFormula(kFaceSheet, row, column);
  book.modifyFormat(kFaceSheet, {row, column, row, column}, [&](CellFormat& format) {
    // A label gets the invalid colour and so no fill at all, while an unset cell gets a solid
    // white fill.
    format.fill = colour.isValid() ? CellFill{1, colour, {}} : CellFill{};
    using enum CellKind;
    if (IsOneOf(kind, {RowNumber})) format.numberFormat = u"GENERAL"_s;
    // Formula cells of formula kinds show "**", and those of fetch kinds show "*", in all four
    // format sections whatever their value. Cells without a formula, and other kinds, keep their
    // number format.
    if (formula && IsOneOf(kind, {TextFormula, NumberFormula})) format.numberFormat = uR"("**";"**";"**";"**")"_s;
    if (formula && IsOneOf(kind, {TextFetch, NumberFetch})) format.numberFormat = uR"("*";"*";"*";"*")"_s;
  });
}

void ClearUnitFormulas(Workbook& book, int row, int column) {
  // The sheet range is 1-based and inclusive, and only cells that hold a formula are cleared.
  for (int sheet = kFirstUnitSheet; sheet <= book.NumSheets(); ++sheet) {
    const QString name = book.sheetName(sheet).toUpper();
    if (!name.startsWith(u"SHEET_"_s) || name == u"SHEET_BALANCE"_s) continue;
    if (book.hasFormula(sheet, row, column)) book.clearRange(sheet, {row, column, row, column});
  }
}

int SetCellKind(Workbook& book, const CellRange& range, CellKind kind) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  int changed = 0;
  // The range is clipped to the face's extent on each pass, so cells outside the report area are
  // never touched.
  for (int row = range.top; row <= std::min(range.bottom, face.MaxRow()); ++row) {
    for (int column = range.left; column <= std::min(range.right, face.MaxCol()); ++column) {
      QString record = CellAttributeAt(book, row, column);
      if (record.trimmed().isEmpty()) record = NewCellAttribute(book, CellAddress(row, column));
      const std::optional<CellKind> from = CellKindOf(record);
      if (ContentsGo(from, kind)) book.clearRange(kFaceSheet, {row, column, row, column});
      // Leaving a fetch kind also drops the cell's formulas on the per-unit sheets.
      if (IsOneOf(from, {CellKind::TextFetch, CellKind::NumberFetch}) && from != kind)
        ClearUnitFormulas(book, row, column);
      // A numeric input keeps only a numeric value; text and other values are cleared.
      if (kind == CellKind::NumberInput && book.value(kFaceSheet, row, column).type() != ValueType::Number)
        book.clearRange(kFaceSheet, {row, column, row, column});
      book.setText(kAttributeSheet, row, column, WithCellKind(record, kind));
      ApplyKindLook(book, row, column, kind);
      // A cell whose record had no kind counts as changed.
      if (from != kind) ++changed;
    }
  }
  return changed;
}

bool IsAcceptedDefinitionEntry(std::optional<CellKind> kind, const QString& text) {
  if (IsOneOf(kind, {CellKind::RowNumber})) return IsDigitText(text, u"-_"_s);
  if (!IsOneOf(kind, {CellKind::NumberInput})) return true;
  if (!IsDigitText(text, u"+-."_s)) return false;
  if (text.count(u'+') > 1 || text.count(u'-') > 1 || text.count(u'.') > 1) return false;
  const qsizetype plus = text.indexOf(u'+');
  const qsizetype minus = text.indexOf(u'-');
  // The sign may only stand first, and never both signs together. So "-12.5" passes, while "1-2"
  // and "+-1" fail.
  if (plus > 0 || minus > 0 || (plus == 0 && minus >= 0)) return false;
  return true;
}

bool IsAcceptedDefinitionKey(std::optional<CellKind> kind, const QString& typed, const QString& sofar) {
  if (IsOneOf(kind, {CellKind::RowNumber})) return IsDigitText(typed, u"-_"_s);
  if (!IsOneOf(kind, {CellKind::NumberInput})) return true;
  // For numeric inputs, a sign or dot is accepted only as the first character; once the cell holds
  // text, only digits pass.
  return IsDigitText(typed, sofar.isEmpty() ? u"+-."_s : QString());
}

FormulaWrite WriteCellFormula(Workbook& book, int row, int column, const QString& formula) {
  const QString text = formula.trimmed();
  if (text.isEmpty()) {
    book.clearRange(kFaceSheet, {row, column, row, column});
    // Clearing also resets the number format, so no "*" or "**" format from a former formula is
    // left on the cell.
    book.modifyFormat(kFaceSheet, {row, column, row, column},
                      [](CellFormat& format) { format.numberFormat = u"General"_s; });
    return FormulaWrite::Cleared;
  }
  const FormulaCheck check = TestFormula(book, text);
  if (!check.ok()) return FormulaWrite::TypeMismatch;
  const QChar result = FormulaKindOf(book, check.testText);
  // Only result kinds 'A' (text) and 'B' (number) are accepted. A formula the workbook rejects
  // while writing is reported as a mismatch as well, before the record is touched.
  if (result != u'A' && result != u'B') return FormulaWrite::TypeMismatch;
  try {
    book.setFormula(kFaceSheet, row, column, text);
  } catch (const FormulaError&) {
    return FormulaWrite::TypeMismatch;
  }
  const CellKind kind = result == u'B' ? CellKind::NumberFormula : CellKind::TextFormula;
  QString record = CellAttributeAt(book, row, column);
  if (record.trimmed().isEmpty()) record = NewCellAttribute(book, CellAddress(row, column));
  book.setText(kAttributeSheet, row, column, WithCellKind(record, kind));
  // The formula is written before the look is applied, so ApplyKindLook sees it and sets the
  // masking number format.
  ApplyKindLook(book, row, column, kind);
  return FormulaWrite::Written;
}

}  // namespace kq
