#include "sheet/native_file.h"

#include "sheet/byte_stream.h"
#include "sheet/f1book.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace kq {
namespace {

constexpr char kMagic[] = "KQVTS\r\n\x1A";
constexpr int kMagicSize = 8;
constexpr int kHeaderSize = kMagicSize + 2 + 2 + 4;  // magic, version, flags, payload size
constexpr int kHashSize = 16;
constexpr quint16 kCompressedFlag = 0x0001;
constexpr int kCompressionLevel = 1;  // frames are written often; speed over the last bytes

// Cell kinds as stored; a formula cell stores its formula only and is recomputed on reading.
enum class StoredKind : quint8 { Empty, Number, Text, Logical, Error, Formula };

struct StoredCell {
  qint32 row = 0;
  qint32 col = 0;
  StoredKind kind = StoredKind::Empty;
  CellValue value;
  QString formula;
  quint32 format = 0;  // index into the book's format table; 0 is the default format
};

struct StoredSheet {
  QString name;
  qint32 maxRow = 0, maxCol = 0;
  qint32 defaultRowHeight = 0, defaultColWidth = 0;
  std::map<int, int> rowHeights, colWidths;
  std::set<int> hiddenRows, hiddenCols;
  FrozenPanes frozen;
  std::vector<CellRange> selection;
  CellPos activeCell, topLeftCell;
  PrintSettings print;
  std::vector<DrawingObject> drawings;
  std::vector<StoredCell> cells;
};

struct BookContents {
  BookView view;
  bool autoRecalc = true;
  qint32 currentSheet = 1;
  std::vector<std::pair<QString, QString>> names;
  std::vector<CellFormat> formats{CellFormat()};
  std::vector<StoredSheet> sheets;
};

[[noreturn]] void Damaged(const QString& what) {
  throw BookImageError(QStringLiteral("book image damaged: %1").arg(what));
}

// ---- capture and apply -------------------------------------------------------------------

StoredSheet CaptureSheet(const TF1Book& book, int sheet, QHash<CellFormat, quint32>& formatIndex,
                         std::vector<CellFormat>& formats) {
  const Worksheet& ws = book.worksheet(sheet);
  StoredSheet stored{.name = book.sheetName(sheet),
                     .maxRow = ws.MaxRow(),
                     .maxCol = ws.MaxCol(),
                     .defaultRowHeight = ws.defaultRowHeight(),
                     .defaultColWidth = ws.defaultColWidth(),
                     .rowHeights = ws.rowHeights(),
                     .colWidths = ws.colWidths(),
                     .hiddenRows = ws.hiddenRows(),
                     .hiddenCols = ws.hiddenCols(),
                     .frozen = ws.frozenPanes(),
                     .selection = ws.selection(),
                     .activeCell = ws.activeCell(),
                     .topLeftCell = ws.topLeftCell(),
                     .print = ws.printSettings(),
                     .drawings = ws.drawings(),
                     .cells = {}};
  const std::vector<CellPos> used = book.usedCells(sheet);
  stored.cells.reserve(used.size());
  std::vector<quint32> columnFormat;  // by column: index of the format last seen there
  for (const CellPos& pos : used) {
    StoredCell cell;
    cell.row = pos.row;
    cell.col = pos.col;
    if (book.hasFormula(sheet, pos.row, pos.col)) {
      cell.kind = StoredKind::Formula;
      cell.formula = book.formula(sheet, pos.row, pos.col);
    } else {
      cell.value = book.value(sheet, pos.row, pos.col);
      cell.kind = StoredKind(quint8(cell.value.type()));
    }
    // A column mostly keeps one format: try the one last seen there before hashing.
    if (size_t(pos.col) >= columnFormat.size()) columnFormat.resize(pos.col + 1, 0);
    quint32& known = columnFormat[pos.col];
    CellFormat format = book.format(sheet, pos.row, pos.col);
    if (format != formats[known]) {
      auto found = formatIndex.constFind(format);
      if (found == formatIndex.constEnd()) {
        found = formatIndex.insert(format, quint32(formats.size()));
        formats.push_back(std::move(format));
      }
      known = *found;
    }
    cell.format = known;
    stored.cells.push_back(std::move(cell));
  }
  return stored;
}

BookContents Capture(const TF1Book& book) {
  BookContents contents;
  contents.view = book.view();
  contents.autoRecalc = book.AutoRecalc();
  contents.currentSheet = book.Sheet();
  for (const QString& name : book.definedNames()) contents.names.emplace_back(name, book.definedName(name));
  QHash<CellFormat, quint32> formatIndex{{CellFormat(), 0}};
  for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
    contents.sheets.push_back(CaptureSheet(book, sheet, formatIndex, contents.formats));
  return contents;
}

// Formats go in runs down a column (a column mostly keeps one format): one engine call per
// run instead of one per cell.
void ApplyFormats(const StoredSheet& stored, const std::vector<CellFormat>& formats, TF1Book& book,
                  int sheet) {
  std::vector<const StoredCell*> formatted;
  for (const StoredCell& cell : stored.cells)
    if (cell.format != 0) formatted.push_back(&cell);
  std::sort(formatted.begin(), formatted.end(), [](const StoredCell* a, const StoredCell* b) {
    return std::tie(a->col, a->row) < std::tie(b->col, b->row);
  });
  for (size_t first = 0; first < formatted.size();) {
    const StoredCell& top = *formatted[first];
    size_t last = first;
    while (last + 1 < formatted.size() && formatted[last + 1]->col == top.col &&
           formatted[last + 1]->row == formatted[last]->row + 1 && formatted[last + 1]->format == top.format)
      ++last;
    book.setRangeFormat(sheet, {top.row, top.col, formatted[last]->row, top.col}, formats[top.format]);
    first = last + 1;
  }
}

void ApplySheet(const StoredSheet& stored, const std::vector<CellFormat>& formats, TF1Book& book,
                int sheet) {
  Worksheet& ws = book.worksheet(sheet);
  // Formats are clipped to the report area; a cell outside it (kept when the area shrank)
  // must come back too, so the stored area is set after the cells.
  ws.setMaxRow(kMaxSheetRows);
  ws.setMaxCol(kMaxSheetCols);
  for (const StoredCell& cell : stored.cells) {
    if (cell.kind == StoredKind::Formula)
      book.setFormula(sheet, cell.row, cell.col, cell.formula);
    else if (cell.kind != StoredKind::Empty)
      book.setValue(sheet, cell.row, cell.col, cell.value);
  }
  ApplyFormats(stored, formats, book, sheet);
  ws.setMaxRow(stored.maxRow);
  ws.setMaxCol(stored.maxCol);
  ws.setDefaultRowHeight(stored.defaultRowHeight);
  ws.setDefaultColWidth(stored.defaultColWidth);
  for (const auto& [row, height] : stored.rowHeights) ws.setRowHeight(row, height);
  for (const auto& [col, width] : stored.colWidths) ws.setColWidth(col, width);
  for (int row : stored.hiddenRows) ws.setRowHidden(row, true);
  for (int col : stored.hiddenCols) ws.setColHidden(col, true);
  ws.setFrozenPanes(stored.frozen);
  ws.setSelection(stored.selection);
  ws.setActiveCell(stored.activeCell);
  ws.setTopLeftCell(stored.topLeftCell);
  ws.setPrintSettings(stored.print);
  ws.setDrawings(stored.drawings);
}

// Replaces everything the book holds. Throws FormulaError when a stored formula is refused.
void Apply(const BookContents& contents, TF1Book& book) {
  book.setAutoRecalc(false);
  for (const QString& name : book.definedNames()) book.deleteDefinedName(name);
  const int oldSheets = book.NumSheets();
  const int newSheets = int(contents.sheets.size());
  book.insertSheets(oldSheets + 1, newSheets);
  book.deleteSheets(1, oldSheets);
  // Through names no book uses, so that a stored name never meets a generated one.
  for (int sheet = 1; sheet <= newSheets; ++sheet)
    book.setSheetName(sheet, QStringLiteral("\x01%1").arg(sheet));
  for (int sheet = 1; sheet <= newSheets; ++sheet)
    if (!book.setSheetName(sheet, contents.sheets[sheet - 1].name))
      Damaged(QStringLiteral("sheet name \"%1\" refused").arg(contents.sheets[sheet - 1].name));
  for (const auto& [name, definition] : contents.names) book.setDefinedName(name, definition);
  for (int sheet = 1; sheet <= newSheets; ++sheet)
    ApplySheet(contents.sheets[sheet - 1], contents.formats, book, sheet);
  book.setView(contents.view);
  book.setSheet(contents.currentSheet);
  book.recalc();
  book.setAutoRecalc(contents.autoRecalc);
  book.setModified(false);
}

// ---- payload stream ----------------------------------------------------------------------
// Every count is checked against the bytes left, so a crafted count cannot allocate wildly.

quint32 ReadCount(ByteReader& in) {
  quint32 count = 0;
  in >> count;
  if (count > quint64(in.remaining()))
    Damaged(QStringLiteral("count out of range"));
  return count;
}

template <typename Enum>
void ReadEnum(ByteReader& in, Enum& value, int last) {
  quint8 raw = 0;
  in >> raw;
  if (raw > last) Damaged(QStringLiteral("unknown code %1").arg(raw));
  value = Enum(raw);
}

template <typename Enum>
void WriteEnum(ByteWriter& out, Enum value) {
  out << quint8(value);
}

ByteWriter& operator<<(ByteWriter& out, const CellRange& r) {
  return out << qint32(r.top) << qint32(r.left) << qint32(r.bottom) << qint32(r.right);
}
ByteReader& operator>>(ByteReader& in, CellRange& r) { return in >> r.top >> r.left >> r.bottom >> r.right; }
ByteWriter& operator<<(ByteWriter& out, const CellPos& p) { return out << qint32(p.row) << qint32(p.col); }
ByteReader& operator>>(ByteReader& in, CellPos& p) { return in >> p.row >> p.col; }

ByteWriter& operator<<(ByteWriter& out, const DrawingObject& d) {
  WriteEnum(out, d.kind);
  return out << d.x1 << d.y1 << d.x2 << d.y2 << d.lineColor << qint32(d.lineWidth)
             << qint32(d.lineStyle) << d.fillColor;
}
ByteReader& operator>>(ByteReader& in, DrawingObject& d) {
  ReadEnum(in, d.kind, int(DrawingKind::Arc));
  return in >> d.x1 >> d.y1 >> d.x2 >> d.y2 >> d.lineColor >> d.lineWidth >> d.lineStyle >> d.fillColor;
}

template <typename T>
void WriteList(ByteWriter& out, const T& list) {
  out << quint32(list.size());
  for (const auto& item : list) out << item;
}
template <typename T>
void ReadList(ByteReader& in, std::vector<T>& list) {
  const quint32 count = ReadCount(in);
  list.resize(count);
  for (T& item : list) in >> item;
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
  for (const BorderLine* line : {&f.borders.left, &f.borders.top, &f.borders.right, &f.borders.bottom}) {
    WriteEnum(out, line->style);
    out << line->color;
  }
  out << qint32(f.fill.pattern) << f.fill.color << f.fill.backgroundColor << f.locked << f.hidden;
}
void ReadFormat(ByteReader& in, CellFormat& f) {
  in >> f.numberFormat >> f.font.name >> f.font.size >> f.font.bold >> f.font.italic >>
      f.font.underline >> f.font.strikeout >> f.font.color;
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

void ReadCell(ByteReader& in, StoredCell& cell, size_t formatCount) {
  in >> cell.row >> cell.col;
  ReadEnum(in, cell.kind, int(StoredKind::Formula));
  in >> cell.format;
  if (cell.row < 1 || cell.row > kMaxSheetRows || cell.col < 1 || cell.col > kMaxSheetCols)
    Damaged(QStringLiteral("cell position out of range"));
  if (cell.format >= formatCount) Damaged(QStringLiteral("format index out of range"));
  switch (cell.kind) {
    case StoredKind::Empty: break;
    case StoredKind::Number: {
      double number = 0;
      in >> number;
      cell.value = CellValue::number(number);
      break;
    }
    case StoredKind::Text: {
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
      if (code < ErrorCode::Null) Damaged(QStringLiteral("unknown error value"));
      cell.value = CellValue::error(code);
      break;
    }
    case StoredKind::Formula: in >> cell.formula; break;
  }
}

void WriteSheet(ByteWriter& out, const StoredSheet& s) {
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

void ReadSheet(ByteReader& in, StoredSheet& s, size_t formatCount) {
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
  s.cells.resize(ReadCount(in));
  for (StoredCell& cell : s.cells) ReadCell(in, cell, formatCount);
  if (s.name.isEmpty()) Damaged(QStringLiteral("sheet without a name"));
}

QByteArray EncodePayload(const BookContents& c) {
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

BookContents DecodePayload(const QByteArray& payload) {
  ByteReader in(payload);
  BookContents c;
  ReadView(in, c.view);
  in >> c.autoRecalc >> c.currentSheet;
  c.names.resize(ReadCount(in));
  for (auto& [name, definition] : c.names) in >> name >> definition;
  c.formats.resize(ReadCount(in));
  for (CellFormat& format : c.formats) ReadFormat(in, format);
  c.sheets.resize(ReadCount(in));
  for (StoredSheet& sheet : c.sheets) ReadSheet(in, sheet, c.formats.size());
  if (in.remaining() != 0) Damaged(QStringLiteral("unexpected bytes after the contents"));
  if (c.sheets.empty()) Damaged(QStringLiteral("no sheets"));
  if (c.currentSheet < 1 || c.currentSheet > qint32(c.sheets.size()))
    Damaged(QStringLiteral("current sheet out of range"));
  return c;
}

// ---- envelope ----------------------------------------------------------------------------

QByteArray Header(quint16 flags, quint32 payloadSize) {
  QByteArray header(kHeaderSize, Qt::Uninitialized);
  char* p = header.data();
  std::copy_n(kMagic, kMagicSize, p);
  qToLittleEndian<quint16>(kNativeFormatVersion, p + kMagicSize);
  qToLittleEndian<quint16>(flags, p + kMagicSize + 2);
  qToLittleEndian<quint32>(payloadSize, p + kMagicSize + 4);
  return header;
}

QByteArray Hash(const QByteArray& header, const QByteArray& payload) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(header);
  hash.addData(payload);
  return hash.result();
}

QByteArray OpenEnvelope(const QByteArray& image) {
  if (image.isEmpty()) throw BookImageError(QStringLiteral("book image is empty"));
  if (!image.startsWith(QByteArray(kMagic, kMagicSize)))
    throw BookImageError(QStringLiteral("not a book image (unknown signature)"));
  if (image.size() < kHeaderSize + kHashSize) Damaged(QStringLiteral("header cut short"));
  const char* p = image.constData();
  const quint16 version = qFromLittleEndian<quint16>(p + kMagicSize);
  const quint16 flags = qFromLittleEndian<quint16>(p + kMagicSize + 2);
  const quint32 size = qFromLittleEndian<quint32>(p + kMagicSize + 4);
  if (version > kNativeFormatVersion)
    throw BookImageError(QStringLiteral("book image of format version %1; this program reads up to %2")
                             .arg(version)
                             .arg(kNativeFormatVersion));
  if (quint64(image.size()) != quint64(kHeaderSize) + kHashSize + size)
    Damaged(QStringLiteral("%1 bytes instead of %2").arg(image.size()).arg(quint64(kHeaderSize) + kHashSize + size));
  const QByteArray header = image.left(kHeaderSize);
  const QByteArray payload = image.mid(kHeaderSize + kHashSize);
  if (Hash(header, payload) != image.mid(kHeaderSize, kHashSize)) Damaged(QStringLiteral("checksum mismatch"));
  if (version == 0 || (flags & ~kCompressedFlag) != 0) Damaged(QStringLiteral("unknown header values"));
  if (!(flags & kCompressedFlag)) return payload;
  const QByteArray expanded = qUncompress(payload);
  if (expanded.isEmpty()) Damaged(QStringLiteral("compressed contents cannot be expanded"));
  return expanded;
}

}  // namespace

QByteArray WriteNativeImage(const TF1Book& book) {
  QByteArray payload = EncodePayload(Capture(book));
  quint16 flags = 0;
  if (QByteArray packed = qCompress(payload, kCompressionLevel); packed.size() < payload.size()) {
    payload = std::move(packed);
    flags |= kCompressedFlag;
  }
  const QByteArray header = Header(flags, quint32(payload.size()));
  return header + Hash(header, payload) + payload;
}

void ReadNativeImage(TF1Book& book, const QByteArray& image) {
  const BookContents contents = DecodePayload(OpenEnvelope(image));
  const BookContents previous = Capture(book);
  try {
    Apply(contents, book);
  } catch (const FormulaError& error) {
    Apply(previous, book);
    Damaged(QStringLiteral("stored formula refused: %1").arg(error.text()));
  } catch (const BookImageError&) {
    Apply(previous, book);
    throw;
  }
}

void WriteNativeFile(const TF1Book& book, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(WriteNativeImage(book)) < 0 || !file.commit())
    throw BookImageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void ReadNativeFile(TF1Book& book, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw BookImageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  try {
    ReadNativeImage(book, file.readAll());
  } catch (const BookImageError& error) {
    throw BookImageError(QStringLiteral("%1: %2").arg(path, error.text()));
  }
}

QByteArray WriteMemoryImage(const TF1Book& book) { return MemoryBlock(WriteNativeImage(book)); }

void ReadMemoryImage(TF1Book& book, const QByteArray& block) { ReadNativeImage(book, MemoryBlockBytes(block)); }

std::unique_ptr<TF1Book> ReadBookFile(const QString& path, QString* error) {
  auto book = std::make_unique<TF1Book>();
  try {
    ReadNativeFile(*book, path);
  } catch (const BookImageError& failure) {
    if (error) *error = failure.text();
    return nullptr;
  }
  book->setFileName(path);
  return book;
}

}  // namespace kq
