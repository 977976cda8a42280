/*
 * Puts check formulas and frame cells into words for the check list. FrameReportSide reads the
 * frame's "报表种类" name. The explainer's constructor turns the side into an audit mode for its
 * CheckData and hands the open frame and the report's kind code to the CheckExplainer, so sides
 * are explained against the frame being edited. ExplainCheckSide screens unbalanced calls first.
 * ExplainCellMeaning validates an address against sheet 1 and builds its meaning from the nearest
 * labels.
 */
#include "items/check_explanation_text.h"

#include <QRegularExpression>

#include "calc/cell_attribute.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

AuditMode ModeOf(ReportSide side) {
  return side == ReportSide::Consolidated ? AuditMode::Consolidated : AuditMode::Base;
}

// One letter A to Z or two from AA to CU, then a row number not starting with 0.
std::optional<CellPlace> CheckAddress(const QString& address) {
  // The string comparison below drops two-letter columns after CU, such as "CV3" or "DA1", because
  // equal-length uppercase letters compare in column order. A row 0 from AddressToPosition is also
  // refused. "A0" and "A01" already fail the pattern.
  static const QRegularExpression pattern(QStringLiteral("^([A-Z]{1,2})([1-9][0-9]*)$"));
  const QRegularExpressionMatch match = pattern.match(address);
  if (!match.hasMatch()) return std::nullopt;
  const QString letters = match.captured(1);
  if (letters.size() == 2 && letters > QStringLiteral("CU")) return std::nullopt;
  const CellPlace place = AddressToPosition(address);
  if (place.row == 0) return std::nullopt;
  return place;
}

QString LabelText(const Workbook& book, int row, int column) {
  // Only Label cells count as headings, so a number or input cell in the way is skipped rather
  // than taken as text.
  if (CellKindOf(CellAttributeAt(book, row, column)) != CellKind::Label) return QString();
  return book.value(1, row, column).toString().trimmed();
}

// The nearest non-empty label to the left in the row, or above in the column.
QString Heading(const Workbook& book, int row, int column, bool inRow) {
  // Starts next to the cell and walks toward column 1 or row 1, so the closest label wins: for C5
  // in its row, B5 is tried before A5.
  for (int i = (inRow ? column : row) - 1; i >= 1; --i) {
    const QString text = inRow ? LabelText(book, row, i) : LabelText(book, i, column);
    if (!text.isEmpty()) return text;
  }
  return QString();
}

// A JH(, DZJH( or XS( call whose "(" is never closed.
bool HasUnclosedCheckCall(const QString& side) {
  // The pattern also matches the "JH(" inside "DZJH(". The scan starts at the call's own "(", so
  // depth first becomes 1. Reaching the end without depth returning to 0 means the call is
  // unclosed, e.g. "JH(1,A1" or "XS(2*(3)".
  static const QRegularExpression call(QStringLiteral("(JH|XS)\\("), QRegularExpression::CaseInsensitiveOption);
  for (QRegularExpressionMatchIterator it = call.globalMatch(side); it.hasNext();) {
    int depth = 0;
    qsizetype i = it.next().capturedEnd() - 1;
    for (; i < side.size(); ++i) {
      if (side[i] == u'(') ++depth;
      if (side[i] == u')' && --depth == 0) break;
    }
    if (i == side.size()) return true;
  }
  return false;
}

}  // namespace

ReportSide FrameReportSide(const Workbook& book) {
  const QString name = QStringLiteral("报表种类");
  // A frame without the defined name counts as base; only the trimmed value "A" makes it
  // consolidated.
  if (!book.hasDefinedName(name)) return ReportSide::Base;
  return book.definedNameValue(name).toString().trimmed() == u"A" ? ReportSide::Consolidated : ReportSide::Base;
}

CheckFormulaExplainer::CheckFormulaExplainer(QSqlDatabase db, const Workbook& book, const OwnReport& own)
    : data_(db, ModeOf(own.side)), explainer_(data_, ServiceSet::Dialogs) {
  QString kind;
  try {
    kind = data_.KindCode(own.number);
  } catch (const AuditQueryError&) {
    // Without the row the explainer falls back to the monthly kind.
  }
  explainer_.UseOpenFrame(own.number, own.name, kind, book);
}

QString CheckFormulaExplainer::ExplainCheckSide(const QString& side) {
  // An unbalanced side never reaches the explainer; it comes back with ",括号不对称" appended.
  if (HasUnclosedCheckCall(side)) return side + QStringLiteral(",括号不对称");
  try {
    return explainer_.Explain(side);
  } catch (const AuditQueryError&) {
    return QStringLiteral("未知项");
  }
}

QString CheckFormulaExplainer::ExplainCheckFormula(const CheckFormula& formula) {
  return QStringLiteral("审核公式左子式：") + ExplainCheckSide(formula.left) + QStringLiteral("\r\n\r\n") +
         QStringLiteral("审核关系      ：") + RelationName(formula.relation) + QStringLiteral("\r\n\r\n") +
         QStringLiteral("审核公式右子式：") + ExplainCheckSide(formula.right);
}

QString ExplainCellMeaning(const Workbook& book, const QString& address) {
  // Blanks and case are ignored, so " c5" reads as C5; the place must also lie within sheet 1's
  // MaxRow and MaxCol.
  const std::optional<CellPlace> place = CheckAddress(address.trimmed().toUpper());
  const Worksheet& face = book.worksheet(1);
  if (!place || place->row > face.MaxRow() || place->column > face.MaxCol()) return QStringLiteral(" 无效的输入项!");
  // An unreadable kind counts as Unset; kinds not listed fall through to the heading lookup.
  switch (CellKindOf(CellAttributeAt(book, place->row, place->column)).value_or(CellKind::Unset)) {
    case CellKind::Unset: return QStringLiteral("未设置类型单元格!");
    case CellKind::Label: return QStringLiteral("表样类型单元格!");
    case CellKind::RowNumber: return QStringLiteral("行次类型单元格!");
    case CellKind::TextFormula: return QStringLiteral("文字公式类型单元格!");
    case CellKind::TextInput: return QStringLiteral("文字输入类型单元格!");
    default: break;
  }
  const QString rowHeading = Heading(book, place->row, place->column, true);
  const QString columnHeading = Heading(book, place->row, place->column, false);
  if (rowHeading.isEmpty() && columnHeading.isEmpty()) return QStringLiteral("未知含义的数据项!");
  QString meaning;
  if (!rowHeading.isEmpty()) meaning += u'[' + rowHeading + u']';
  // The line break is always written, so a cell with only a column heading gives a text that
  // starts with "\r\n".
  meaning += QStringLiteral("\r\n");
  if (!columnHeading.isEmpty()) meaning += u'[' + columnHeading + u']';
  return meaning;
}

}  // namespace kq
