/*
 * Writes a Workbook to an .xlsx file through libxlsxwriter. WriteXlsxFile has WriteWorkbook build
 * the file beside the target, then moves it into place. WriteWorkbook creates the library workbook
 * and, for each sheet in order, writes layout, page setup and then every used cell. Cell formats
 * come from one FormatCache shared by all sheets, and the book's defined names are written last.
 * Throughout, the book's 1-based rows and columns become the library's 0-based ones, and twips
 * become points or character widths. Library errors become BookImageError through Check, naming
 * the cell or name being written.
 */
#include "sheet/formats/xlsx_writer.h"

#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "sheet/formats/xlsx_units.h"

#include <QFile>
#include <QHash>
#include <xlsxwriter.h>

#include <memory>
#include <vector>

namespace kq {
namespace {

// Deleter that closes the library workbook when a WorkbookPtr is destroyed, which happens only
// when WriteWorkbook leaves by an exception; the normal path releases the pointer and closes it
// explicitly so it can read the error.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// QColor::rgb() gives 0xAARRGGBB and the mask keeps 0xRRGGBB, the form lxw_color_t takes, so
// opaque red 0xFFFF0000 becomes 0xFF0000 and alpha is dropped.
lxw_color_t ToLxwColor(const QColor& color) { return color.rgb() & 0xFFFFFF; }

// Maps each BorderStyle to the library's border constant; a value outside the enumerators falls
// through to no border.
uint8_t ToLxwBorder(BorderStyle style) {
  switch (style) {
    case BorderStyle::None: return LXW_BORDER_NONE;
    case BorderStyle::Thin: return LXW_BORDER_THIN;
    case BorderStyle::Medium: return LXW_BORDER_MEDIUM;
    case BorderStyle::Dashed: return LXW_BORDER_DASHED;
    case BorderStyle::Dotted: return LXW_BORDER_DOTTED;
    case BorderStyle::Thick: return LXW_BORDER_THICK;
    case BorderStyle::Double: return LXW_BORDER_DOUBLE;
    case BorderStyle::Hair: return LXW_BORDER_HAIR;
  }
  return LXW_BORDER_NONE;
}

// General maps to LXW_ALIGN_NONE, so no horizontal alignment is set; an out-of-range value does
// the same.
uint8_t ToLxwAlign(HAlign align) {
  switch (align) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross: return LXW_ALIGN_CENTER_ACROSS;
  }
  return LXW_ALIGN_NONE;
}

// An out-of-range vertical alignment is written as bottom.
uint8_t ToLxwVAlign(VAlign align) {
  switch (align) {
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom: return LXW_ALIGN_VERTICAL_BOTTOM;
  }
  return LXW_ALIGN_VERTICAL_BOTTOM;
}

// One Excel format per distinct cell format; the workbook owns them.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  // Returns the format made earlier for an equal CellFormat, so cells sharing a format share one
  // workbook entry; otherwise it adds and fills a new one. Lookup needs CellFormat to be hashable
  // and comparable, and the returned pointers stay valid only while the workbook is open.
  lxw_format* get(const CellFormat& cell) {
    if (const auto found = formats_.constFind(cell); found != formats_.constEnd())
      return found.value();
    lxw_format* format = workbook_add_format(workbook_);
    fill(format, cell);
    formats_.insert(cell, format);
    return format;
  }

 private:
  // Writes one edge, with the two setter pointers picking which edge. A None style writes neither
  // style nor color, and an invalid color leaves the library's default color for that edge.
  static void setBorder(lxw_format* format, const BorderLine& line,
                        void (*setStyle)(lxw_format*, uint8_t),
                        void (*setColor)(lxw_format*, lxw_color_t)) {
    if (line.style == BorderStyle::None) return;
    setStyle(format, ToLxwBorder(line.style));
    if (line.color.isValid()) setColor(format, ToLxwColor(line.color));
  }

  // Copies each CellFormat attribute into a fresh format: font name and size always, the number
  // format only when non-empty, and flags such as bold, wrap or hidden only when set.
  static void fill(lxw_format* format, const CellFormat& cell) {
    if (!cell.numberFormat.isEmpty())
      format_set_num_format(format, cell.numberFormat.toUtf8().constData());
    format_set_font_name(format, cell.font.name.toUtf8().constData());
    format_set_font_size(format, cell.font.size);
    if (cell.font.bold) format_set_bold(format);
    if (cell.font.italic) format_set_italic(format);
    if (cell.font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (cell.font.strikeout) format_set_font_strikeout(format);
    if (cell.font.color.isValid()) format_set_font_color(format, ToLxwColor(cell.font.color));
    format_set_align(format, ToLxwAlign(cell.hAlign));
    // format_set_align takes horizontal and vertical constants alike, so this second call adds the
    // vertical alignment beside the horizontal one.
    format_set_align(format, ToLxwVAlign(cell.vAlign));
    if (cell.wrapText) format_set_text_wrap(format);
    setBorder(format, cell.borders.left, format_set_left, format_set_left_color);
    setBorder(format, cell.borders.top, format_set_top, format_set_top_color);
    setBorder(format, cell.borders.right, format_set_right, format_set_right_color);
    setBorder(format, cell.borders.bottom, format_set_bottom, format_set_bottom_color);
    // Only patterns from 1 through LXW_PATTERN_GRAY_0625 are written; 0 or any larger value leaves
    // the cell unfilled, and then both fill colors are ignored as well.
    if (cell.fill.pattern > 0 && cell.fill.pattern <= LXW_PATTERN_GRAY_0625) {
      format_set_pattern(format, static_cast<uint8_t>(cell.fill.pattern));
      if (cell.fill.color.isValid()) format_set_fg_color(format, ToLxwColor(cell.fill.color));
      if (cell.fill.backgroundColor.isValid())
        format_set_bg_color(format, ToLxwColor(cell.fill.backgroundColor));
    }
    // Only departures from a locked, visible cell are written.
    if (!cell.locked) format_set_unlocked(format);
    if (cell.hidden) format_set_hidden(format);
  }

  lxw_workbook* workbook_;
  QHash<CellFormat, lxw_format*> formats_;
};

// Turns a library error into BookImageError, prefixed with what was being written, such as a
// cell's sheet and address.
void Check(lxw_error error, const QString& what) {
  if (error != LXW_NO_ERROR)
    throw BookImageError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// Writes one cell at its 1-based pos, converted to the library's 0-based row and column (row 3,
// col 2 becomes 2, 1). A formula takes precedence over the value's type; the value then becomes
// the formula's cached result.
void WriteCell(lxw_worksheet* sheet, const Workbook& book, int index, CellPos pos,
               lxw_format* format) {
  const lxw_row_t row = pos.row - 1;
  const lxw_col_t col = pos.col - 1;
  const CellValue value = book.value(index, pos.row, pos.col);
  const QString where = book.sheetName(index) + QLatin1Char('!') + CellAddress(pos.row, pos.col);
  if (book.hasFormula(index, pos.row, pos.col)) {
    // The book stores formula text without the leading '=', which the library expects.
    const QByteArray formula = (QLatin1Char('=') + book.formula(index, pos.row, pos.col)).toUtf8();
    // Number and logical results are cached as numbers through asNumber; any other result is
    // cached as its text.
    if (value.isNumber() || value.isLogical()) {
      Check(worksheet_write_formula_num(sheet, row, col, formula.constData(), format,
                                        value.asNumber()), where);
    } else {
      Check(worksheet_write_formula_str(sheet, row, col, formula.constData(), format,
                                        value.toString().toUtf8().constData()), where);
    }
    return;
  }
  switch (value.type()) {
    case ValueType::Empty:
      Check(worksheet_write_blank(sheet, row, col, format), where);
      return;
    case ValueType::Number:
      Check(worksheet_write_number(sheet, row, col, value.asNumber(), format), where);
      return;
    case ValueType::Text:
      Check(worksheet_write_string(sheet, row, col, value.asText().toUtf8().constData(), format),
            where);
      return;
    case ValueType::Logical:
      Check(worksheet_write_boolean(sheet, row, col, value.asLogical(), format), where);
      return;
    // An error value is written as a formula made of the error's text alone, cached with that same
    // text.
    case ValueType::Error: {
      const QByteArray text = value.toString().toUtf8();
      Check(worksheet_write_formula_str(sheet, row, col, ("=" + text).constData(), format,
                                        text.constData()), where);
      return;
    }
  }
}

// Writes the default and explicit row heights, column widths, hidden rows and columns, and frozen
// panes, converting twips to points or character widths and 1-based positions to 0-based.
void WriteLayout(lxw_worksheet* sheet, const Worksheet& ws) {
  worksheet_set_default_row(sheet, TwipsToPoints(ws.defaultRowHeight()), LXW_FALSE);
  for (const auto& [row, twips] : ws.rowHeights()) {
    lxw_row_col_options options{};
    options.hidden = ws.isRowHidden(row);
    worksheet_set_row_opt(sheet, row - 1, TwipsToPoints(twips), nullptr, &options);
  }
  // A hidden row with no explicit height still needs a row record, written at the default height;
  // rows already written with their own height are skipped.
  for (const int row : ws.hiddenRows()) {
    if (ws.rowHeights().count(row)) continue;
    lxw_row_col_options options{};
    options.hidden = 1;
    worksheet_set_row_opt(sheet, row - 1, TwipsToPoints(ws.defaultRowHeight()), nullptr, &options);
  }
  // Excel has no default column width in twips: write every column of the used area.
  int lastCol = ws.LastCol();
  // The last column grows to the highest column with an explicit width or a hidden flag (rbegin is
  // the largest key): used area to column 3, a width on column 7 and column 5 hidden writes
  // columns 1 to 7.
  if (!ws.colWidths().empty()) lastCol = std::max(lastCol, ws.colWidths().rbegin()->first);
  if (!ws.hiddenCols().empty()) lastCol = std::max(lastCol, *ws.hiddenCols().rbegin());
  for (int col = 1; col <= lastCol; ++col) {
    lxw_row_col_options options{};
    options.hidden = ws.isColHidden(col);
    worksheet_set_column_opt(sheet, col - 1, col - 1, TwipsToCharacterWidth(ws.colWidth(col)), nullptr,
                             &options);
  }
  const FrozenPanes& frozen = ws.frozenPanes();
  // The split falls after the last frozen row or column: firstRow 1 with rows 2 splits at 0-based
  // row 2, freezing rows 1 and 2. A zero count means no split in that direction.
  if (frozen.rows > 0 || frozen.cols > 0)
    worksheet_freeze_panes(sheet, frozen.rows > 0 ? frozen.firstRow - 1 + frozen.rows : 0,
                           frozen.cols > 0 ? frozen.firstCol - 1 + frozen.cols : 0);
}

// Converts 1-based break positions to the library's 0-based, 0-terminated list. A break at 1 or
// below is dropped, since its 0 would read as the terminator; {1, 10, 25} gives {9, 24, 0}.
std::vector<lxw_row_t> ZeroBasedBreaks(const std::vector<int>& breaks) {
  std::vector<lxw_row_t> result;
  for (const int at : breaks)
    if (at > 1) result.push_back(at - 1);
  result.push_back(0);  // the list ends with 0
  return result;
}

// Copies print settings onto the sheet; options left at their defaults are mostly not written.
void WritePageSetup(lxw_worksheet* sheet, const PrintSettings& print) {
  const PageSetup& page = print.page;
  worksheet_set_margins(sheet, page.leftMargin, page.rightMargin, page.topMargin,
                        page.bottomMargin);
  if (page.orientation == PageOrientation::Landscape) worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, static_cast<uint8_t>(page.paperSize));
  // Fitting to pages takes precedence: the scale is written only when fitting is off and the scale
  // differs from 100.
  if (page.fitToPages) {
    worksheet_fit_to_pages(sheet, page.fitPagesWide, page.fitPagesTall);
  } else if (page.scale != 100) {
    worksheet_set_print_scale(sheet, page.scale);
  }
  if (page.centerHorizontally) worksheet_center_horizontally(sheet);
  if (page.centerVertically) worksheet_center_vertically(sheet);
  if (page.printGridLines) worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
  if (page.printHeadings) worksheet_print_row_col_headers(sheet);
  if (page.leftToRight) worksheet_print_across(sheet);
  if (page.firstPageNumber != 1) worksheet_set_start_page(sheet, page.firstPageNumber);
  // Only the header and footer margins go through the options; the other option fields stay null.
  lxw_header_footer_options header{page.headerMargin, nullptr, nullptr, nullptr};
  lxw_header_footer_options footer{page.footerMargin, nullptr, nullptr, nullptr};
  worksheet_set_header_opt(sheet, page.header.toUtf8().constData(), &header);
  worksheet_set_footer_opt(sheet, page.footer.toUtf8().constData(), &footer);
  if (!print.rowBreaks.empty()) {
    std::vector<lxw_row_t> breaks = ZeroBasedBreaks(print.rowBreaks);
    worksheet_set_h_pagebreaks(sheet, breaks.data());
  }
  if (!print.colBreaks.empty()) {
    // Column breaks reuse the row conversion, and the results are then copied into lxw_col_t
    // values.
    std::vector<lxw_row_t> rows = ZeroBasedBreaks(print.colBreaks);
    std::vector<lxw_col_t> breaks(rows.begin(), rows.end());
    worksheet_set_v_pagebreaks(sheet, breaks.data());
  }
  // Title rows are a band spanning every column ("$A$1:$IV$8"), title columns one spanning
  // every row.
  for (const QString& part : print.printTitles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // Each comma-separated part loses any sheet prefix before its last '!'; a part that does not
    // parse is skipped, and a range that is neither a full-width band nor a full-height band is
    // ignored.
    const std::optional<CellRange> range = ParseRangeAddress(part.section(QLatin1Char('!'), -1).trimmed());
    if (!range) continue;
    if (range->left == 1 && range->right >= 256)
      worksheet_repeat_rows(sheet, range->top - 1, range->bottom - 1);
    else if (range->top == 1 && range->bottom >= 65536)
      worksheet_repeat_columns(sheet, range->left - 1, range->right - 1);
  }
  // The print area is set only when it parses as a range; its 1-based corners become 0-based.
  if (const std::optional<CellRange> area = ParseRangeAddress(print.printArea))
    worksheet_print_area(sheet, area->top - 1, area->left - 1, area->bottom - 1, area->right - 1);
}

// Builds the whole file at path. constant_memory is off, so the library holds cells in memory and
// they need not arrive in row order.
void WriteWorkbook(const Workbook& book, const QString& path) {
  const QByteArray target = QFile::encodeName(path);
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  WorkbookPtr workbook(workbook_new_opt(target.constData(), &options));
  if (!workbook) throw BookImageError(QStringLiteral("cannot create %1").arg(path));
  FormatCache formats(workbook.get());

  // Sheets are numbered from 1; each gets its layout and page setup before its cells.
  for (int index = 1; index <= book.NumSheets(); ++index) {
    const QByteArray name = book.sheetName(index).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), name.constData());
    // A null sheet means the library refused the name.
    if (!sheet)
      throw BookImageError(QStringLiteral("%1: Excel does not accept the sheet name \"%2\"")
                               .arg(path, book.sheetName(index)));
    const Worksheet& ws = book.worksheet(index);
    WriteLayout(sheet, ws);
    WritePageSetup(sheet, ws.printSettings());
    for (const CellPos pos : book.usedCells(index))
      WriteCell(sheet, book, index, pos, formats.get(book.format(index, pos.row, pos.col)));
    // The book's current sheet becomes the active sheet in the file.
    if (index == book.Sheet()) worksheet_activate(sheet);
  }

  for (const QString& name : book.definedNames()) {
    QString definition = book.definedName(name);
    // An empty definition is written as the empty text literal, giving the formula ="".
    if (definition.isEmpty()) definition = QStringLiteral("\"\"");
    const QByteArray formula = (QLatin1Char('=') + definition).toUtf8();
    Check(workbook_define_name(workbook.get(), name.toUtf8().constData(), formula.constData()),
          QStringLiteral("name %1").arg(name));
  }

  // Releasing first keeps the deleter from closing the workbook a second time; closing is what
  // writes the file, so its error is the final check.
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR)
    throw BookImageError(QStringLiteral("cannot write %1: %2")
                             .arg(path, QString::fromUtf8(lxw_strerror(closed))));
}

}  // namespace

// The workbook is written beside the target and moved over it once complete, so a failure
// leaves no half-written file behind.
void WriteXlsxFile(const Workbook& book, const QString& path) {
  const QString partial = path + QStringLiteral(".part");
  try {
    // Any exception from writing removes the partial file and is rethrown unchanged.
    WriteWorkbook(book, partial);
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  // QFile::rename does not replace an existing file, so the target is removed first; if the rename
  // still fails, the partial file is removed and the failure is reported.
  QFile::remove(path);
  if (!QFile::rename(partial, path)) {
    QFile::remove(partial);
    throw BookImageError(QStringLiteral("cannot write %1").arg(path));
  }
}

}  // namespace kq
