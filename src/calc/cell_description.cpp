/*
 * Describes cells of the report face in words. A numeric cell is named by the nearest non-empty
 * label to its left and the nearest one above it. Other kinds get a fixed bracketed tag. Ranges
 * and id ranges are expanded cell by cell and joined with " + ". ServiceSet changes only the text
 * for a place outside the face.
 */
#include <QStringList>
#include <optional>

#include "calc/cell_attribute.h"
#include "calc/descriptions.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

QString Unknown() { return QStringLiteral("[未知项]"); }

bool InsideFrame(const Workbook& book, int row, int column) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  // The face sheet's used extent bounds the frame. The empty place (0, 0) always falls outside it.
  return row >= 1 && column >= 1 && row <= face.MaxRow() && column <= face.MaxCol();
}

// A cell with no record or with an unknown code gives no kind, which DescribeCell treats as Unset.
std::optional<CellKind> KindAt(const Workbook& book, int row, int column) {
  return CellKindOf(CellAttributeAt(book, row, column));
}

// The text of a label cell with something in it, else nothing.
std::optional<QString> HeadingAt(const Workbook& book, int row, int column) {
  // Only label cells with text count as headings, so empty labels are passed over.
  if (KindAt(book, row, column) != CellKind::Label) return std::nullopt;
  const QString text = book.value(kFaceSheet, row, column).toString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString RowHeading(const Workbook& book, int row, int column) {
  // Searches leftward in the same row, nearest column first.
  for (int c = column - 1; c >= 1; --c)
    if (const auto heading = HeadingAt(book, row, c)) return *heading;
  return {};
}

QString ColumnHeading(const Workbook& book, int row, int column) {
  // Searches upward in the same column, nearest row first.
  for (int r = row - 1; r >= 1; --r)
    if (const auto heading = HeadingAt(book, r, column)) return *heading;
  return {};
}

QString DescribeRectangle(const Workbook& book, CellPlace first, CellPlace last, ServiceSet set) {
  // If either corner fails to parse, place (0, 0) is described, which gives the outside-frame
  // text.
  if (first == CellPlace{} || last == CellPlace{}) return DescribeCell(book, 0, 0, set);
  QStringList parts;
  // The corners may come in either order. For example, "B3:A1" covers A1 to B3, row by row.
  for (int row = std::min(first.row, last.row); row <= std::max(first.row, last.row); ++row)
    for (int column = std::min(first.column, last.column); column <= std::max(first.column, last.column); ++column)
      parts << DescribeCell(book, row, column, set);
  return parts.join(QStringLiteral(" + "));
}

}  // namespace

QString DescribeCell(const Workbook& book, int row, int column, ServiceSet set) {
  if (!InsideFrame(book, row, column))
    return set == ServiceSet::Dialogs ? QStringLiteral("[不存在的报表单元]") : Unknown();
  // The numeric kinds fall through to the heading lookup.
  switch (KindAt(book, row, column).value_or(CellKind::Unset)) {
    case CellKind::Unset: return Unknown();
    case CellKind::Label: return QStringLiteral("[表样类型单元格]");
    case CellKind::RowNumber: return QStringLiteral("[行次类型单元格]");
    case CellKind::TextFormula: return QStringLiteral("[文字公式类型单元格]");
    case CellKind::TextInput: return QStringLiteral("[文字输入类型单元格]");
    default: break;
  }
  const QString rowHeading = RowHeading(book, row, column);
  const QString columnHeading = ColumnHeading(book, row, column);
  if (rowHeading.isEmpty() && columnHeading.isEmpty()) return Unknown();
  QString text;
  if (!rowHeading.isEmpty()) text += u'[' + rowHeading + u']';
  if (!columnHeading.isEmpty()) text += u'[' + columnHeading + u']';
  // Spaces are removed from the whole text. For example, row heading "A B" and column heading "C"
  // give "[AB][C]".
  return text.remove(u' ');
}

QString DescribeRange(const Workbook& book, const QString& range, ServiceSet set) {
  // Text without a colon is treated as a single address.
  const qsizetype colon = range.indexOf(u':');
  if (colon < 0) {
    const CellPlace place = AddressToPosition(range);
    return DescribeCell(book, place.row, place.column, set);
  }
  return DescribeRectangle(book, AddressToPosition(range.left(colon)), AddressToPosition(range.mid(colon + 1)), set);
}

QString DescribeCellById(const Workbook& book, const QString& cells, const QString& report, ReportSide side,
                         ServiceSet set) {
  // "~" separates two cell ids, and each is resolved to a place by CellPosition for that report
  // and side.
  const qsizetype tilde = cells.indexOf(u'~');
  if (tilde < 0) {
    const CellPlace place = CellPosition(cells, report, side);
    return DescribeCell(book, place.row, place.column, set);
  }
  return DescribeRectangle(book, CellPosition(cells.left(tilde), report, side),
                           CellPosition(cells.mid(tilde + 1), report, side), set);
}

}  // namespace kq
