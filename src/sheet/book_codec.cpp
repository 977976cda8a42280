/*
 * Turns a workbook's BookContents into a byte payload and back. Each Write function has a Read
 * twin that must consume the same fields in the same order. DecodeBookContents checks every count,
 * enum code, index and grid position, and refuses the first bad value through ThrowDamagedImage.
 * Cells are not kept when decoding: ReadSheet only validates them and records their count and
 * offset. The payload stays in BookContents::encoded, and ForEachStoredCell decodes the cells from
 * there on each walk.
 */
#include "sheet/internal/book_contents.h"

#include "sheet/internal/byte_stream.h"

#include <algorithm>

namespace kq {
namespace {

// Every count is checked against the bytes left, and lists grow item by item as their
// bytes are read, so a crafted count cannot allocate wildly.

quint32 ReadCount(ByteReader& in) {
  // The count is compared with the bytes that follow it, which bounds it to one item per remaining
  // byte. With 12 bytes left, a count of 13 is refused before any item is read.
  quint32 count = 0;
  in >> count;
  if (count > quint64(in.remaining()))
    ThrowDamagedImage(QStringLiteral("count out of range"));
  return count;
}

template <typename Enum>
void ReadEnum(ByteReader& in, Enum& value, int last) {
  // Every code from 0 through `last` is accepted as a member, and a byte above it is refused.
  // Callers pass their enum's final member as `last`.
  quint8 raw = 0;
  in >> raw;
  if (raw > last) ThrowDamagedImage(QStringLiteral("unknown code %1").arg(raw));
  value = Enum(raw);
}

template <typename Enum>
void WriteEnum(ByteWriter& out, Enum value) {
  out << quint8(value);
}

ByteWriter& operator<<(ByteWriter& out, const CellRange& r) {
  // Each coordinate is written as 32 bits in top, left, bottom, right order, and the reader
  // follows that order field by field.
  return out << qint32(r.top) << qint32(r.left) << qint32(r.bottom) << qint32(r.right);
}
ByteReader& operator>>(ByteReader& in, CellRange& r) { return in >> r.top >> r.left >> r.bottom >> r.right; }
ByteWriter& operator<<(ByteWriter& out, const CellPos& p) { return out << qint32(p.row) << qint32(p.col); }
ByteReader& operator>>(ByteReader& in, CellPos& p) { return in >> p.row >> p.col; }

// Only a chart stores its source range: images without charts read as they always did.
ByteWriter& operator<<(ByteWriter& out, const DrawingObject& d) {
  WriteEnum(out, d.kind);
  out << d.x1 << d.y1 << d.x2 << d.y2 << d.lineColor << qint32(d.lineWidth) << qint32(d.lineStyle) << d.fillColor;
  // The source range follows the fill colour only for a chart. The reader decides from the kind it
  // has already read, so the kind must stay first.
  if (d.kind == DrawingKind::Chart) out << d.source;
  return out;
}
ByteReader& operator>>(ByteReader& in, DrawingObject& d) {
  ReadEnum(in, d.kind, int(DrawingKind::Chart));
  in >> d.x1 >> d.y1 >> d.x2 >> d.y2 >> d.lineColor >> d.lineWidth >> d.lineStyle >> d.fillColor;
  if (d.kind == DrawingKind::Chart) in >> d.source;
  return in;
}

template <typename T>
void WriteList(ByteWriter& out, const T& list) {
  out << quint32(list.size());
  for (const auto& item : list) out << item;
}
template <typename T>
void ReadList(ByteReader& in, std::vector<T>& list) {
  const quint32 count = ReadCount(in);
  list.clear();
  for (quint32 i = 0; i < count; ++i) in >> list.emplace_back();
}
void ReadSet(ByteReader& in, std::set<int>& set) {
  const quint32 count = ReadCount(in);
  for (quint32 i = 0; i < count; ++i) {
    qint32 value = 0;
    in >> value;
    set.insert(value);
  }
}
void WriteMap(ByteWriter& out, const std::map<int, int>& map) {
  out << quint32(map.size());
  for (const auto& [key, value] : map) out << qint32(key) << qint32(value);
}
void ReadMap(ByteReader& in, std::map<int, int>& map) {
  const quint32 count = ReadCount(in);
  for (quint32 i = 0; i < count; ++i) {
    qint32 key = 0, value = 0;
    in >> key >> value;
    map[key] = value;
  }
}

// The field order here is the image layout and must match ReadView exactly. The integer settings
// are fixed at 32 bits.
void WriteView(ByteWriter& out, const BookView& v) {
  out << v.ShowGridLines << v.ShowRowHeading << v.ShowColHeading << v.ShowEditBar << v.ShowTabs
      << v.ShowZeroValues << v.ShowHScrollBar << v.ShowVScrollBar << qint32(v.ViewScale)
      << v.AllowResize << v.AllowInCellEditing << v.AllowDelete << v.AllowEditHeaders
      << v.EnableProtection << v.AllowFillRange << v.AllowMoveRange << v.AllowDesigner
      << qint32(v.RowHeadingWidth) << qint32(v.ColHeadingHeight);
}
void ReadView(ByteReader& in, BookView& v) {
  in >> v.ShowGridLines >> v.ShowRowHeading >> v.ShowColHeading >> v.ShowEditBar >> v.ShowTabs >>
      v.ShowZeroValues >> v.ShowHScrollBar >> v.ShowVScrollBar >> v.ViewScale >> v.AllowResize >>
      v.AllowInCellEditing >> v.AllowDelete >> v.AllowEditHeaders >> v.EnableProtection >>
      v.AllowFillRange >> v.AllowMoveRange >> v.AllowDesigner >> v.RowHeadingWidth >> v.ColHeadingHeight;
}

void WriteFormat(ByteWriter& out, const CellFormat& f) {
  out << f.numberFormat << f.font.name << f.font.size << f.font.bold << f.font.italic
      << f.font.underline << f.font.strikeout << f.font.color;
  WriteEnum(out, f.hAlign);
  WriteEnum(out, f.vAlign);
  out << f.wrapText;
  // Borders go left, top, right, bottom in both WriteFormat and ReadFormat.
  for (const BorderLine* line : {&f.borders.left, &f.borders.top, &f.borders.right, &f.borders.bottom}) {
    WriteEnum(out, line->style);
    out << line->color;
  }
  out << qint32(f.fill.pattern) << f.fill.color << f.fill.backgroundColor << f.locked << f.hidden;
}
void ReadFormat(ByteReader& in, CellFormat& f) {
  in >> f.numberFormat >> f.font.name >> f.font.size >> f.font.bold >> f.font.italic >>
      f.font.underline >> f.font.strikeout >> f.font.color;
  // Each bound is the enum's final member, and a byte beyond it fails the whole decode.
  ReadEnum(in, f.hAlign, int(HAlign::CenterAcross));
  ReadEnum(in, f.vAlign, int(VAlign::Bottom));
  in >> f.wrapText;
  for (BorderLine* line : {&f.borders.left, &f.borders.top, &f.borders.right, &f.borders.bottom}) {
    ReadEnum(in, line->style, int(BorderStyle::Hair));
    in >> line->color;
  }
  in >> f.fill.pattern >> f.fill.color >> f.fill.backgroundColor >> f.locked >> f.hidden;
}

void WritePrint(ByteWriter& out, const PrintSettings& p) {
  const PageSetup& g = p.page;
  out << p.printTitles << p.printArea << g.header << g.footer << g.leftMargin << g.rightMargin
      << g.topMargin << g.bottomMargin << g.headerMargin << g.footerMargin;
  WriteEnum(out, g.orientation);
  out << qint32(g.paperSize) << qint32(g.scale) << g.fitToPages << qint32(g.fitPagesWide)
      << qint32(g.fitPagesTall) << g.centerHorizontally << g.centerVertically << g.printGridLines
      << g.printHeadings << g.blackAndWhite << g.leftToRight << qint32(g.firstPageNumber);
  // Page breaks are plain lists; CheckSheetLimits later confirms that each one lies on a row or
  // column of the grid.
  WriteList(out, p.rowBreaks);
  WriteList(out, p.colBreaks);
}
void ReadPrint(ByteReader& in, PrintSettings& p) {
  PageSetup& g = p.page;
  in >> p.printTitles >> p.printArea >> g.header >> g.footer >> g.leftMargin >> g.rightMargin >>
      g.topMargin >> g.bottomMargin >> g.headerMargin >> g.footerMargin;
  ReadEnum(in, g.orientation, int(PageOrientation::Landscape));
  in >> g.paperSize >> g.scale >> g.fitToPages >> g.fitPagesWide >> g.fitPagesTall >>
      g.centerHorizontally >> g.centerVertically >> g.printGridLines >> g.printHeadings >>
      g.blackAndWhite >> g.leftToRight >> g.firstPageNumber;
  ReadList(in, p.rowBreaks);
  ReadList(in, p.colBreaks);
}

void WriteCell(ByteWriter& out, const StoredCell& cell) {
  // Row, column, kind and format index come first for every kind. Empty carries nothing after
  // them, and an error value is a single byte.
  out << cell.row << cell.col << quint8(cell.kind) << cell.format;
  switch (cell.kind) {
    case StoredKind::Empty: break;
    case StoredKind::Number: out << cell.value.asNumber(); break;
    case StoredKind::Text: out << cell.value.asText(); break;
    case StoredKind::Logical: out << cell.value.asLogical(); break;
    case StoredKind::Error: out << quint8(cell.value.asError()); break;
    case StoredKind::Formula: out << cell.formula; break;
  }
}

// With `decode` false, texts are checked and passed over: the cell is only validated.
void ReadCell(ByteReader& in, StoredCell& cell, size_t formatCount, bool decode) {
  in >> cell.row >> cell.col;
  ReadEnum(in, cell.kind, int(StoredKind::Formula));
  in >> cell.format;
  // Position and format index are checked before the payload is read. formatCount is the number of
  // formats already decoded, which is why formats precede sheets in the image. With 5 formats,
  // index 5 is refused.
  if (cell.row < 1 || cell.row > kMaxSheetRows || cell.col < 1 || cell.col > kMaxSheetCols)
    ThrowDamagedImage(QStringLiteral("cell position out of range"));
  if (cell.format >= formatCount) ThrowDamagedImage(QStringLiteral("format index out of range"));
  switch (cell.kind) {
    case StoredKind::Empty: break;
    case StoredKind::Number: {
      double number = 0;
      in >> number;
      cell.value = CellValue::number(number);
      break;
    }
    case StoredKind::Text: {
      // A validation pass skips the string without building a QString; ForEachStoredCell decodes
      // it later.
      if (!decode) {
        in.skipString();
        break;
      }
      QString text;
      in >> text;
      cell.value = CellValue::text(text);
      break;
    }
    case StoredKind::Logical: {
      bool logical = false;
      in >> logical;
      cell.value = CellValue::logical(logical);
      break;
    }
    case StoredKind::Error: {
      ErrorCode code{};
      ReadEnum(in, code, int(ErrorCode::Circular));
      // ReadEnum bounds the byte only from above, so codes below ErrorCode::Null are refused here.
      if (code < ErrorCode::Null) ThrowDamagedImage(QStringLiteral("unknown error value"));
      cell.value = CellValue::error(code);
      break;
    }
    case StoredKind::Formula:
      if (decode)
        in >> cell.formula;
      else
        in.skipString();
      break;
  }
}

void WriteSheet(ByteWriter& out, const StoredSheet& s) {
  // The layout is shared with ReadSheet: header, row and column settings, frozen panes, selection,
  // print settings and drawings, with the cell count and cells last. This lets the cells be
  // skipped and found again by offset.
  out << s.name << s.maxRow << s.maxCol << s.defaultRowHeight << s.defaultColWidth;
  WriteMap(out, s.rowHeights);
  WriteMap(out, s.colWidths);
  WriteList(out, s.hiddenRows);
  WriteList(out, s.hiddenCols);
  out << qint32(s.frozen.firstRow) << qint32(s.frozen.rows) << qint32(s.frozen.firstCol)
      << qint32(s.frozen.cols);
  WriteList(out, s.selection);
  out << s.activeCell << s.topLeftCell;
  WritePrint(out, s.print);
  WriteList(out, s.drawings);
  out << quint32(s.cells.size());
  for (const StoredCell& cell : s.cells) WriteCell(out, cell);
}

bool IsRow(int row) { return row >= 1 && row <= kMaxSheetRows; }
bool IsColumn(int col) { return col >= 1 && col <= kMaxSheetCols; }

// Everything a sheet stores about rows and columns lies within the sheet's grid.
void CheckSheetLimits(const StoredSheet& s) {
  const auto refuse = [&](const char* what) {
    ThrowDamagedImage(QStringLiteral("%1 of sheet \"%2\" beyond the sheet's %3 rows and %4 columns")
                          .arg(QLatin1String(what), s.name)
                          .arg(kMaxSheetRows)
                          .arg(kMaxSheetCols));
  };
  if (!IsRow(s.maxRow) || !IsColumn(s.maxCol)) refuse("report area");
  const auto allOf = [](const auto& keys, auto key) {
    return std::all_of(keys.begin(), keys.end(), [&](const auto& entry) { return key(entry); });
  };
  if (!allOf(s.rowHeights, [](const auto& e) { return IsRow(e.first); }) ||
      !allOf(s.hiddenRows, [](int row) { return IsRow(row); }) ||
      !allOf(s.print.rowBreaks, [](int row) { return IsRow(row); }))
    refuse("a row setting");
  if (!allOf(s.colWidths, [](const auto& e) { return IsColumn(e.first); }) ||
      !allOf(s.hiddenCols, [](int col) { return IsColumn(col); }) ||
      !allOf(s.print.colBreaks, [](int col) { return IsColumn(col); }))
    refuse("a column setting");
  const FrozenPanes& f = s.frozen;
  // firstRow plus rows may reach one past the last row. Panes starting at row 1 may cover all
  // kMaxSheetRows rows, and panes starting at row 3 may cover kMaxSheetRows - 2 rows, but not one
  // more.
  if (f.rows < 0 || f.cols < 0 || f.firstRow < 0 || f.firstCol < 0 || f.firstRow + f.rows > kMaxSheetRows + 1 ||
      f.firstCol + f.cols > kMaxSheetCols + 1)
    refuse("the frozen panes");
  // Apart from the range's own isValid test, only bottom and right are compared with the grid. The
  // active and top-left cells are tested as one-cell ranges.
  const auto inGrid = [](const CellRange& r) { return r.isValid() && IsRow(r.bottom) && IsColumn(r.right); };
  if (!allOf(s.selection, inGrid) || !inGrid(CellRange::cell(s.activeCell.row, s.activeCell.col)) ||
      !inGrid(CellRange::cell(s.topLeftCell.row, s.topLeftCell.col)))
    refuse("the selection");
}

void ReadSheet(ByteReader& in, const QByteArray& bytes, StoredSheet& s, size_t formatCount) {
  in >> s.name >> s.maxRow >> s.maxCol >> s.defaultRowHeight >> s.defaultColWidth;
  ReadMap(in, s.rowHeights);
  ReadMap(in, s.colWidths);
  ReadSet(in, s.hiddenRows);
  ReadSet(in, s.hiddenCols);
  in >> s.frozen.firstRow >> s.frozen.rows >> s.frozen.firstCol >> s.frozen.cols;
  ReadList(in, s.selection);
  in >> s.activeCell >> s.topLeftCell;
  ReadPrint(in, s.print);
  ReadList(in, s.drawings);
  // Cells are not kept. The count and the offset of the first cell in the payload are recorded,
  // and the loop reads each cell without decoding texts, only to validate it and move past it.
  s.encodedCells = ReadCount(in);
  s.encodedCellsAt = in.offsetIn(bytes);
  for (quint32 i = 0; i < s.encodedCells; ++i) {
    StoredCell cell;
    ReadCell(in, cell, formatCount, false);
  }
  if (s.name.isEmpty()) ThrowDamagedImage(QStringLiteral("sheet without a name"));
  CheckSheetLimits(s);
}

}  // namespace

// Writes the view, recalculation flag, current sheet, names, formats and sheets in the order
// DecodeBookContents reads them.
QByteArray EncodeBookContents(const BookContents& c) {
  QByteArray payload;
  ByteWriter out(payload);
  WriteView(out, c.view);
  out << c.autoRecalc << c.currentSheet << quint32(c.names.size());
  for (const auto& [name, definition] : c.names) out << name << definition;
  out << quint32(c.formats.size());
  for (const CellFormat& format : c.formats) WriteFormat(out, format);
  out << quint32(c.sheets.size());
  for (const StoredSheet& sheet : c.sheets) WriteSheet(out, sheet);
  return payload;
}

BookContents DecodeBookContents(const QByteArray& payload) {
  ByteReader in(payload);
  BookContents c;
  ReadView(in, c.view);
  in >> c.autoRecalc >> c.currentSheet;
  // Each name pair is appended before its strings are read, so the vector grows only as bytes are
  // consumed.
  for (quint32 names = ReadCount(in); names > 0; --names) {
    auto& [name, definition] = c.names.emplace_back();
    in >> name >> definition;
  }
  c.formats.clear();
  // Formats are decoded before any sheet so that each ReadSheet can check cell format indexes
  // against their count.
  for (quint32 formats = ReadCount(in); formats > 0; --formats) ReadFormat(in, c.formats.emplace_back());
  for (quint32 sheets = ReadCount(in); sheets > 0; --sheets)
    ReadSheet(in, payload, c.sheets.emplace_back(), c.formats.size());
  // Every byte must be consumed; leftover bytes mean the layout does not match.
  if (in.remaining() != 0) ThrowDamagedImage(QStringLiteral("unexpected bytes after the contents"));
  if (c.sheets.empty()) ThrowDamagedImage(QStringLiteral("no sheets"));
  // currentSheet counts from 1, so with 3 sheets only 1, 2 and 3 pass.
  if (c.currentSheet < 1 || c.currentSheet > qint32(c.sheets.size()))
    ThrowDamagedImage(QStringLiteral("current sheet out of range"));
  // The payload is kept whole because each sheet's encodedCellsAt is an offset into it.
  c.encoded = payload;
  return c;
}

void ForEachStoredCell(const BookContents& contents, const StoredSheet& sheet,
                       const std::function<void(const StoredCell&)>& fn) {
  // Cells held in memory are visited first, then the encoded ones. `sheet` must belong to
  // `contents`, since its offset and count index contents.encoded.
  for (const StoredCell& cell : sheet.cells) fn(cell);
  if (sheet.encodedCells == 0) return;
  ByteReader in(contents.encoded, sheet.encodedCellsAt, contents.encoded.size());
  // One StoredCell is reused for every encoded cell, so the next cell overwrites the reference fn
  // receives; fn must copy whatever it keeps.
  StoredCell cell;
  for (quint32 i = 0; i < sheet.encodedCells; ++i) {
    ReadCell(in, cell, contents.formats.size(), true);
    fn(cell);
  }
}

}  // namespace kq
