#include "sheet/formats/xls_reader.h"

#include "sheet/book_image.h"
#include "sheet/workbook.h"

#include <QFile>
#include <freexl.h>

#include <memory>

namespace kq {
namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

CellValue ToCellValue(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT: return CellValue::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return CellValue::number(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return CellValue::text(QString::fromUtf8(cell.value.text_value));
    default: return {};
  }
}

void Check(int status, const QString& path, const char* what) {
  if (status != FREEXL_OK)
    throw BookImageError(QStringLiteral("%1: %2 (error %3)").arg(path, QLatin1String(what)).arg(status));
}

}  // namespace

void ReadXlsFile(Workbook& book, const QString& path) {
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
  XlsHandle handle(raw);
  if (opened != FREEXL_OK)
    throw BookImageError(QStringLiteral("%1 is not a readable Excel 97 or 5/95 workbook (error %2)")
                             .arg(path).arg(opened));
  unsigned int password = 0;
  Check(freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password), path, "cannot read the workbook");
  if (password == FREEXL_BIFF_OBFUSCATED) throw BookImageError(QStringLiteral("%1 is protected by a password").arg(path));
  unsigned int count = 0;
  Check(freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count), path, "cannot count the sheets");
  if (count == 0) throw BookImageError(QStringLiteral("%1 has no sheets").arg(path));

  const bool autoRecalc = book.AutoRecalc();
  book.setAutoRecalc(false);
  if (count > 1) book.insertSheets(2, static_cast<int>(count) - 1);
  for (unsigned short index = 0; index < count; ++index)
    book.setSheetName(index + 1, QStringLiteral("\x01%1").arg(index + 1));
  for (unsigned short index = 0; index < count; ++index) {
    const int sheet = index + 1;
    const char* name = nullptr;
    Check(freexl_get_worksheet_name(raw, index, &name), path, "cannot read a sheet name");
    if (!book.setSheetName(sheet, QString::fromUtf8(name)))
      throw BookImageError(QStringLiteral("%1: the sheet name \"%2\" is empty or repeated")
                               .arg(path, QString::fromUtf8(name)));
    Check(freexl_select_active_worksheet(raw, index), path, "cannot select a sheet");
    unsigned int rows = 0;
    unsigned short cols = 0;
    Check(freexl_worksheet_dimensions(raw, &rows, &cols), path, "cannot read a sheet's size");
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short col = 0; col < cols; ++col) {
        FreeXL_CellValue cell;
        Check(freexl_get_cell_value(raw, row, col, &cell), path, "cannot read a cell");
        const CellValue value = ToCellValue(cell);
        if (!value.isEmpty()) book.setValue(sheet, static_cast<int>(row) + 1, col + 1, value);
      }
    }
  }
  book.setSheet(1);
  book.setAutoRecalc(autoRecalc);
  book.setModified(false);
}

}  // namespace kq
