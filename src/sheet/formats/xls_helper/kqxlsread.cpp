// Reads a legacy Excel workbook with libfreexl in a process of its own and writes its sheets
// and values to standard output (xls_stream.h). The module runs it with a time and memory
// limit: libfreexl reads out of bounds on some damaged files, and such a file must end this
// process only, never the window that imports it.
//
// Usage: kqxlsread FILE. Exit 0 with the sheets on standard output; 1 with the reason on
// standard error.

#include "sheet/formats/xls_stream.h"

#include <freexl.h>

#include <cstdio>
#include <memory>

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

int Refuse(const char* reason, int status) {
  std::fprintf(stderr, "%s (error %d)\n", reason, status);
  return 1;
}

std::optional<kq::XlsCell> CellOf(const FreeXL_CellValue& value, unsigned int row, unsigned short col) {
  kq::XlsCell cell;
  cell.row = qint32(row) + 1;
  cell.col = qint32(col) + 1;
  switch (value.type) {
    case FREEXL_CELL_INT: cell.number = value.value.int_value; return cell;
    case FREEXL_CELL_DOUBLE: cell.number = value.value.double_value; return cell;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      cell.kind = kq::XlsCellKind::Text;
      cell.text = QString::fromUtf8(value.value.text_value);
      return cell;
    default: return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kqxlsread FILE\n");
    return 1;
  }
  const void* raw = nullptr;
  const int opened = freexl_open(argv[1], &raw);
  const std::unique_ptr<const void, XlsCloser> handle(raw);
  if (opened != FREEXL_OK) return Refuse("not a readable Excel 97 or 5/95 workbook", opened);
  unsigned int password = 0;
  if (const int status = freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password); status != FREEXL_OK)
    return Refuse("cannot read the workbook", status);
  if (password == FREEXL_BIFF_OBFUSCATED) return Refuse("protected by a password", 0);
  unsigned int count = 0;
  if (const int status = freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count); status != FREEXL_OK)
    return Refuse("cannot count the sheets", status);

  std::vector<kq::XlsSheet> sheets;
  for (unsigned short index = 0; index < count; ++index) {
    kq::XlsSheet& sheet = sheets.emplace_back();
    const char* name = nullptr;
    if (const int status = freexl_get_worksheet_name(raw, index, &name); status != FREEXL_OK)
      return Refuse("cannot read a sheet name", status);
    sheet.name = QString::fromUtf8(name);
    if (const int status = freexl_select_active_worksheet(raw, index); status != FREEXL_OK)
      return Refuse("cannot select a sheet", status);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (const int status = freexl_worksheet_dimensions(raw, &rows, &cols); status != FREEXL_OK)
      return Refuse("cannot read a sheet's size", status);
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short col = 0; col < cols; ++col) {
        FreeXL_CellValue value;
        if (const int status = freexl_get_cell_value(raw, row, col, &value); status != FREEXL_OK)
          return Refuse("cannot read a cell", status);
        if (std::optional<kq::XlsCell> cell = CellOf(value, row, col)) sheet.cells.push_back(std::move(*cell));
      }
    }
  }
  const QByteArray bytes = kq::EncodeXlsSheets(sheets);
  return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) ? 0 : 1;
}
