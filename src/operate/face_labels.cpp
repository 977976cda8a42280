/*
 * Walks left along each data cell's row on the face sheet and takes the first cell whose trimmed
 * text is non-empty and not a number as that cell's label.
 */
#include "operate/face_labels.h"

#include "operate/consolidation_queries.h"
#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq {

QHash<QString, QString> FaceLabels(const Workbook& book, const std::vector<DataCell>& cells) {
  QHash<QString, QString> labels;
  for (const DataCell& cell : cells) {
    if (cell.id.isEmpty()) continue;
    for (int col = cell.col - 1; col >= 1; --col) {
      const CellValue value = book.value(kFaceSheet, cell.row, col);
      if (value.isEmpty() || value.isNumber()) continue;
      const QString text = value.toString().trimmed();
      bool number = false;
      // Text that parses as a number, such as a row number "12", is skipped like a numeric cell.
      text.toDouble(&number);
      if (text.isEmpty() || number) continue;
      labels.insert(CellIdKey(cell.id), text);
      break;
    }
  }
  return labels;
}

}  // namespace kq
