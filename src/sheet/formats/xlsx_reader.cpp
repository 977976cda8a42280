/*
 * Reads an .xlsx zip package into a book. Package hands out named parts through minizip and keeps
 * a running total of their expanded sizes under kMaxExpandedBytes. The workbook part gives sheet
 * names, defined names and the active tab, and the relations part maps each sheet's relation id to
 * its part path. Shared strings and styles are read once and passed to one SheetReader per sheet.
 * ReadXlsxFile creates the named sheets, applies defined names, then reads each sheet part in
 * order, picks the active sheet and recalculates once. Every failure throws BookImageError through
 * Fail.
 */
#include "sheet/formats/xlsx_reader.h"

#include "sheet/book_image.h"
#include "sheet/expansion_limit.h"
#include "sheet/workbook.h"
#include "sheet/formats/xlsx_styles.h"
#include "sheet/formats/xlsx_units.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include <map>
#include <optional>
#include <vector>

namespace kq {
namespace {

[[noreturn]] void Fail(const QString& message) { throw BookImageError(message); }

// The parts of a zip package, read through minizip (the same zip code libxlsxwriter links:
// QuaZip exports a modified copy of those symbols and cannot share a process with it).
class Package {
 public:
  // unzOpen64 gives null for a file that is missing or not a zip; throwing from the constructor
  // means the destructor never runs on that null handle.
  explicit Package(const QString& path) : path_(path) {
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_) Fail(QStringLiteral("%1 is not an Excel workbook (not a zip package)").arg(path));
  }
  // Copying is deleted below, so each open handle is closed exactly once.
  ~Package() { unzClose(zip_); }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // The name match is case-sensitive. A successful lookup also makes that entry minizip's current
  // file, which read() relies on.
  bool has(const QString& entry) {
    return unzLocateFile(zip_, entry.toUtf8().constData(), 1) == UNZ_OK;
  }

  // The parts of one package expand to kMaxExpandedBytes together at most; a part that
  // announces more, or expands past what it announced, is refused before it is read on.
  QByteArray read(const QString& entry) {
    if (!has(entry)) Fail(QStringLiteral("%1: the part %2 is missing").arg(path_, entry));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip_) != UNZ_OK)
      Fail(QStringLiteral("%1: cannot read %2").arg(path_, entry));
    // The check uses the size the zip announces against what is left of the package's budget. With
    // 200 MiB already expanded, a part announcing 100 MiB is refused, since only 56 MiB of the 256
    // MiB budget remain.
    if (info.uncompressed_size > quint64(kMaxExpandedBytes - expanded_)) {
      unzCloseCurrentFile(zip_);
      Fail(QStringLiteral("%1: the part %2 expands past %3 bytes; the file is damaged")
               .arg(path_, entry)
               .arg(kMaxExpandedBytes));
    }
    const qsizetype announced = qsizetype(info.uncompressed_size);
    QByteArray bytes;
    // The reservation is safe to make because `announced` has just been bounded by the remaining
    // budget.
    bytes.reserve(announced);
    char buffer[65536];
    int count = 0;
    // The loop stops once more than `announced` bytes arrived, so a part that lies about its size
    // costs at most one extra 64 KiB buffer. `count` keeps the last result: 0 at the end, negative
    // on a read error.
    while (bytes.size() <= announced && (count = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, count);
    // Closing checks the CRC of what was read.
    const int closed = unzCloseCurrentFile(zip_);
    // A size other than the announced one fails in both directions, as does a read error or a
    // failed close, including a CRC mismatch.
    if (count < 0 || closed != UNZ_OK || bytes.size() != announced)
      Fail(QStringLiteral("%1: the part %2 is damaged").arg(path_, entry));
    // Only parts read whole count against the budget.
    expanded_ += announced;
    return bytes;
  }

 private:
  QString path_;
  unzFile zip_ = nullptr;
  // The total expanded by every read() of this package so far.
  qint64 expanded_ = 0;
};

void CheckXml(const QXmlStreamReader& xml, const QString& entry) {
  if (xml.hasError()) Fail(QStringLiteral("%1: %2").arg(entry, xml.errorString()));
}

// A missing attribute gives an empty view, so toInt() gives 0 and comparisons with "1" or "frozen"
// fail.
QStringView Attribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name));
}

struct SheetEntry {
  QString name;
  QString relationId;
};

struct DefinedNameEntry {
  QString name;
  // The file's localSheetId; -1 also when the attribute is missing or not a number.
  int localSheet = -1;  // 0-based index of the sheet it belongs to; -1 for the book
  QString definition;
};

struct WorkbookPart {
  std::vector<SheetEntry> sheets;
  std::vector<DefinedNameEntry> names;
  // The file's 0-based activeTab; 0 when it is missing or not a number.
  int activeTab = 0;
};

// Elements are matched by local name only, wherever they appear and whatever their namespace
// prefix.
WorkbookPart ReadWorkbookPart(const QByteArray& bytes) {
  WorkbookPart part;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (!xml.readNext() || !xml.isStartElement()) continue;
    const QStringView name = xml.name();
    if (name == QLatin1String("workbookView")) {
      part.activeTab = Attribute(xml, "activeTab").toInt();
    } else if (name == QLatin1String("sheet")) {
      SheetEntry sheet{Attribute(xml, "name").toString(), {}};
      // The relation id is taken from any attribute whose local name is "id", so the prefixed r:id
      // is found without resolving its namespace.
      for (const QXmlStreamAttribute& attribute : xml.attributes())
        if (attribute.name() == QLatin1String("id")) sheet.relationId = attribute.value().toString();
      part.sheets.push_back(sheet);
    } else if (name == QLatin1String("definedName")) {
      bool local = false;
      const int sheet = Attribute(xml, "localSheetId").toInt(&local);
      const QString text = Attribute(xml, "name").toString();
      // readElementText() moves the reader past the definedName's end tag, and its text is the
      // definition.
      part.names.push_back({text, local ? sheet : -1, xml.readElementText()});
    }
  }
  CheckXml(xml, QStringLiteral("xl/workbook.xml"));
  // A workbook part with no sheet elements is refused, because the book needs at least one sheet.
  if (part.sheets.empty()) Fail(QStringLiteral("xl/workbook.xml: the workbook has no sheets"));
  return part;
}

// Relation id -> part path inside the package.
QHash<QString, QString> ReadRelations(const QByteArray& bytes) {
  // Targets are relative to "xl/" unless they start with '/': "worksheets/sheet1.xml" becomes
  // "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" loses its slash. A repeated Id
  // keeps the later target.
  QHash<QString, QString> targets;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (!xml.readNext() || !xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
      continue;
    QString target = Attribute(xml, "Target").toString();
    target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    targets.insert(Attribute(xml, "Id").toString(), target);
  }
  CheckXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
  return targets;
}

// The text runs of a string item, without its phonetic guides.
QString ReadStringItem(QXmlStreamReader& xml) {
  // Called with the reader on an si or is start tag. `depth` counts elements entered other than t
  // and rPh, and reading stops after the item's own end tag. readElementText() consumes a t's end
  // tag, so it never lowers depth. For <si><r><t>a</t></r><r><t>b</t></r></si> the result is "ab":
  // each r raises depth to 2 and its end tag lowers it back to 1, and si's end tag takes it to 0.
  QString text;
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      --depth;
    } else if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("t")) text += xml.readElementText();
      else if (xml.name() == QLatin1String("rPh")) xml.skipCurrentElement();
      else ++depth;
    }
  }
  return text;
}

// The position of each si in this vector is the index a cell of type "s" refers to.
std::vector<QString> ReadSharedStrings(const QByteArray& bytes) {
  std::vector<QString> strings;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() && xml.isStartElement() && xml.name() == QLatin1String("si"))
      strings.push_back(ReadStringItem(xml));
  }
  CheckXml(xml, QStringLiteral("xl/sharedStrings.xml"));
  return strings;
}

// "$1:$3" (rows) and "$A:$B" (columns) become the full-width ranges the book keeps.
QString BookRangeText(QString reference) {
  reference = reference.section(QLatin1Char('!'), -1).trimmed();
  const QStringList ends = reference.split(QLatin1Char(':'));
  if (ends.size() != 2) return reference;
  auto strip = [](QString end) { return end.remove(QLatin1Char('$')); };
  const QString first = strip(ends[0]);
  const QString last = strip(ends[1]);
  bool rows = false;
  first.toInt(&rows);
  if (rows) return QStringLiteral("$A$%1:$IV$%2").arg(first, last);
  if (!first.isEmpty() && !first.at(first.size() - 1).isDigit())
    return QStringLiteral("$%1$1:$%2$65536").arg(first, last);
  return reference;
}

// The first cell of a shared-formula group and its text, used for later cells of the group that
// carry only the group index.
struct SharedFormula {
  CellPos origin;
  QString formula;
};

// Reads one sheet part into one sheet. Every start element of the part is handled on its own, by
// name, with no regard to nesting. Print settings are collected in a copy and stored once at the
// end. row_, lastRow_ and col_ supply positions for rows and cells that give none.
class SheetReader {
 public:
  SheetReader(Workbook& book, int sheet, const std::vector<QString>& strings,
              const std::vector<CellFormat>& formats, const QString& entry)
      : book_(book), sheet_(sheet), strings_(strings), formats_(formats), entry_(entry),
        ws_(book.worksheet(sheet)), print_(ws_.printSettings()) {}

  void read(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
      if (!xml.readNext() || !xml.isStartElement()) continue;
      element(xml);
    }
    CheckXml(xml, entry_);
    // Print settings are stored only after the whole part, because margins, setup, options,
    // headers and breaks arrive in separate elements.
    ws_.setPrintSettings(print_);
    // The sheet's extent grows to cover the last cell used; it never shrinks.
    if (ws_.LastRow() > ws_.MaxRow()) ws_.setMaxRow(ws_.LastRow());
    if (ws_.LastCol() > ws_.MaxCol()) ws_.setMaxCol(ws_.LastCol());
  }

 private:
  void element(QXmlStreamReader& xml) {
    const QStringView name = xml.name();
    // A brk counts only after a rowBreaks or colBreaks element has chosen which list it goes to.
    if (name == QLatin1String("c")) readCell(xml);
    else if (name == QLatin1String("row")) readRow(xml);
    else if (name == QLatin1String("col")) readColumns(xml);
    else if (name == QLatin1String("sheetFormatPr")) readDefaults(xml);
    else if (name == QLatin1String("pane")) readPane(xml);
    else if (name == QLatin1String("pageMargins")) readMargins(xml);
    else if (name == QLatin1String("pageSetup")) readPageSetup(xml);
    else if (name == QLatin1String("pageSetUpPr"))
      print_.page.fitToPages = Attribute(xml, "fitToPage") == QLatin1String("1");
    else if (name == QLatin1String("printOptions")) readPrintOptions(xml);
    else if (name == QLatin1String("oddHeader")) print_.page.header = xml.readElementText();
    else if (name == QLatin1String("oddFooter")) print_.page.footer = xml.readElementText();
    else if (name == QLatin1String("rowBreaks")) breaks_ = &print_.rowBreaks;
    else if (name == QLatin1String("colBreaks")) breaks_ = &print_.colBreaks;
    else if (name == QLatin1String("brk") && breaks_) readBreak(xml);
  }

  // A break "after" the sheet's last row or column is no break at all.
  void readBreak(const QXmlStreamReader& xml) {
    // The id is the row or column after which the page breaks, and the book keeps the first one on
    // the new page: id="10" in rowBreaks stores 11. Ids below 1, or at or past the limit, are
    // dropped.
    const qint64 after = Attribute(xml, "id").toLongLong();
    const int limit = breaks_ == &print_.rowBreaks ? kMaxSheetRows : kMaxSheetCols;
    if (after >= 1 && after < limit) breaks_->push_back(int(after) + 1);
  }

  void readDefaults(const QXmlStreamReader& xml) {
    bool ok = false;
    const double height = Attribute(xml, "defaultRowHeight").toDouble(&ok);
    if (ok && height > 0) ws_.setDefaultRowHeight(PointsToTwips(height));
    const double width = Attribute(xml, "defaultColWidth").toDouble(&ok);
    // A sheet part without a usable defaultColWidth still resets the default, to
    // kExcelDefaultColumnTwips.
    ws_.setDefaultColWidth(ok && width > 0 ? FileColumnWidthToTwips(width) : kExcelDefaultColumnTwips);
  }

  void readColumns(const QXmlStreamReader& xml) {
    const int first = Attribute(xml, "min").toInt();
    // Only a min beyond the sheet fails; a min below 1 is raised to 1 in the loop.
    if (first > kMaxSheetCols) FailBeyondSheet(QStringLiteral("column %1").arg(first));
    // Styles often span every column to the sheet's end: keep to the book's columns.
    const int last = std::min(Attribute(xml, "max").toInt(), std::max(first, ws_.MaxCol()));
    bool ok = false;
    const double width = Attribute(xml, "width").toDouble(&ok);
    const bool hidden = Attribute(xml, "hidden") == QLatin1String("1") ||
                        Attribute(xml, "hidden") == QLatin1String("true");
    for (int col = std::max(1, first); col <= last; ++col) {
      if (ok) ws_.setColWidth(col, FileColumnWidthToTwips(width));
      if (hidden) ws_.setColHidden(col, true);
    }
  }

  void readRow(const QXmlStreamReader& xml) {
    const qint64 number = Attribute(xml, "r").toLongLong();
    // A missing or out-of-range r takes the row after the previous one, so rows without r after
    // r="5" become 6, 7 and so on; an r beyond the sheet fails on the next line.
    row_ = number > 0 && number <= kMaxSheetRows ? int(number) : lastRow_ + 1;
    if (number > kMaxSheetRows || row_ > kMaxSheetRows) FailBeyondSheet(QStringLiteral("row %1").arg(qMax(number, qint64(row_))));
    lastRow_ = row_;
    // Cells without r in this row then count from column 1.
    col_ = 0;
    bool ok = false;
    const double height = Attribute(xml, "ht").toDouble(&ok);
    // The height, in points, is applied only when marked custom; an ht alone changes nothing.
    if (ok && Attribute(xml, "customHeight") == QLatin1String("1"))
      ws_.setRowHeight(row_, PointsToTwips(height));
    const QStringView hidden = Attribute(xml, "hidden");
    if (hidden == QLatin1String("1") || hidden == QLatin1String("true"))
      ws_.setRowHidden(row_, true);
  }

  void readPane(const QXmlStreamReader& xml) {
    const QStringView state = Attribute(xml, "state");
    if (state != QLatin1String("frozen") && state != QLatin1String("frozenSplit")) return;
    // Excel writes whole numbers; anything else (negative, huge, not a number) freezes nothing.
    const auto split = [&](const char* name, int limit) {
      const double value = Attribute(xml, name).toDouble();
      // ySplit="3" freezes three rows; "0.5", "-2" or a count at or past the limit freezes none in
      // that direction.
      return value >= 1 && value < limit ? static_cast<int>(value) : 0;
    };
    FrozenPanes panes;
    panes.rows = split("ySplit", kMaxSheetRows);
    panes.cols = split("xSplit", kMaxSheetCols);
    panes.firstRow = panes.rows > 0 ? 1 : 0;
    panes.firstCol = panes.cols > 0 ? 1 : 0;
    ws_.setFrozenPanes(panes);
  }

  void readMargins(const QXmlStreamReader& xml) {
    PageSetup& page = print_.page;
    // Missing margins read as 0.
    page.leftMargin = Attribute(xml, "left").toDouble();
    page.rightMargin = Attribute(xml, "right").toDouble();
    page.topMargin = Attribute(xml, "top").toDouble();
    page.bottomMargin = Attribute(xml, "bottom").toDouble();
    page.headerMargin = Attribute(xml, "header").toDouble();
    page.footerMargin = Attribute(xml, "footer").toDouble();
  }

  void readPageSetup(const QXmlStreamReader& xml) {
    PageSetup& page = print_.page;
    bool ok = false;
    // Only attributes present and numeric overwrite the settings already held.
    if (const int paper = Attribute(xml, "paperSize").toInt(&ok); ok) page.paperSize = paper;
    if (const int scale = Attribute(xml, "scale").toInt(&ok); ok) page.scale = scale;
    if (const int wide = Attribute(xml, "fitToWidth").toInt(&ok); ok) page.fitPagesWide = wide;
    if (const int tall = Attribute(xml, "fitToHeight").toInt(&ok); ok) page.fitPagesTall = tall;
    if (const int first = Attribute(xml, "firstPageNumber").toInt(&ok); ok)
      page.firstPageNumber = first;
    // Orientation and page order are always set: portrait, and not leftToRight, when the
    // attributes are missing.
    page.orientation = Attribute(xml, "orientation") == QLatin1String("landscape")
                           ? PageOrientation::Landscape
                           : PageOrientation::Portrait;
    page.leftToRight = Attribute(xml, "pageOrder") == QLatin1String("overThenDown");
  }

  void readPrintOptions(const QXmlStreamReader& xml) {
    // An option missing from the element is switched off.
    auto on = [&](const char* name) { return Attribute(xml, name) == QLatin1String("1"); };
    print_.page.printGridLines = on("gridLines");
    print_.page.printHeadings = on("headings");
    print_.page.centerHorizontally = on("horizontalCentered");
    print_.page.centerVertically = on("verticalCentered");
  }

  void readCell(QXmlStreamReader& xml) {
    const QStringView address = Attribute(xml, "r");
    const std::optional<CellPos> parsed = ParseCellAddress(address);
    // An address that cannot be parsed is reported as lying beyond the sheet; a missing one takes
    // the next column of the current row.
    if (!parsed && !address.isEmpty()) FailBeyondSheet(QStringLiteral("cell %1").arg(address));
    const CellPos pos = parsed ? *parsed : CellPos{row_, col_ + 1};
    if (pos.col > kMaxSheetCols) FailBeyondSheet(QStringLiteral("column %1").arg(pos.col));
    col_ = pos.col;
    const QString type = Attribute(xml, "t").toString();
    bool styled = false;
    const int style = Attribute(xml, "s").toInt(&styled);
    QString raw;
    QString formula;
    QString formulaType;
    std::optional<int> sharedIndex;
    bool hasFormula = false;
    // Reads the cell's children up to its end tag, so the reader moves past the cell even when the
    // cell is then dropped. Children other than v, is and f are skipped whole.
    while (xml.readNextStartElement()) {
      const QStringView name = xml.name();
      if (name == QLatin1String("v")) {
        raw = xml.readElementText();
      } else if (name == QLatin1String("is")) {
        raw = ReadStringItem(xml);
      } else if (name == QLatin1String("f")) {
        hasFormula = true;
        formulaType = Attribute(xml, "t").toString();
        bool ok = false;
        const int si = Attribute(xml, "si").toInt(&ok);
        if (ok) sharedIndex = si;
        formula = xml.readElementText();
      } else {
        xml.skipCurrentElement();
      }
    }
    // Cells at a non-positive row or column are dropped, with no value or format set.
    if (pos.row <= 0 || pos.col <= 0) return;
    const CellValue value = CachedValue(type, raw);
    if (hasFormula) writeFormula(pos, formula, formulaType, sharedIndex, value);
    else if (!value.isEmpty()) book_.setValue(sheet_, pos.row, pos.col, value);
    // A cell without s takes format 0; an index outside the styles read sets no format at all.
    const int index = styled ? style : 0;
    if (index >= 0 && index < static_cast<int>(formats_.size()))
      book_.setFormat(sheet_, pos.row, pos.col, formats_[index]);
  }

  [[noreturn]] void FailBeyondSheet(const QString& what) const {
    Fail(QStringLiteral("%1: %2 lies beyond the sheet's %3 rows and %4 columns")
             .arg(entry_, what)
             .arg(kMaxSheetRows)
             .arg(kMaxSheetCols));
  }

  CellValue CachedValue(const QString& type, const QString& raw) const {
    // Type "s" means the raw text is an index into the shared strings; a bad index fails the whole
    // file.
    if (type == QLatin1String("s")) {
      bool ok = false;
      const int index = raw.toInt(&ok);
      if (!ok || index < 0 || index >= static_cast<int>(strings_.size()))
        Fail(QStringLiteral("%1: a shared string index is out of range").arg(entry_));
      return CellValue::text(strings_[index]);
    }
    // Inline and formula strings stay texts even when empty.
    if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
      return CellValue::text(raw);
    if (raw.isEmpty()) return {};
    // A logical is true only for "1".
    if (type == QLatin1String("b")) return CellValue::logical(raw.trimmed() == QLatin1String("1"));
    if (type == QLatin1String("e")) {
      const std::optional<ErrorCode> code = ErrorFromText(raw.trimmed());
      // Error texts the engine does not know are kept as plain text.
      return code ? CellValue::error(*code) : CellValue::text(raw);
    }
    bool ok = false;
    // Without a type the value is a number when it parses: "3.5" gives 3.5, while "abc" stays
    // text.
    const double number = raw.toDouble(&ok);
    return ok ? CellValue::number(number) : CellValue::text(raw);
  }

  void writeFormula(CellPos pos, QString formula, const QString& formulaType,
                    std::optional<int> sharedIndex, const CellValue& value) {
    // Every "_xlfn." prefix is removed, so the engine sees the bare function names.
    formula.remove(QStringLiteral("_xlfn."));
    const bool shared = formulaType == QLatin1String("shared") && sharedIndex;
    try {
      if (!formula.isEmpty()) {
        book_.setFormula(sheet_, pos.row, pos.col, formula);
        // A shared formula written out in full starts its group, and later cells with the same si
        // are built from it.
        if (shared) shared_[*sharedIndex] = {pos, formula};
        return;
      }
      // A cell of a shared group carries no text of its own: a one-cell block holding the origin's
      // formula and this cell's cached value is recorded at the origin's position and pasted here.
      if (shared && shared_.count(*sharedIndex)) {
        const SharedFormula& origin = shared_.at(*sharedIndex);
        CellBlock block{origin.origin.row, origin.origin.col, 1, 1,
                        {CopiedCell{0, 0, QLatin1Char('=') + origin.formula, value, {}}}};
        book_.paste(sheet_, pos.row, pos.col, block);
        return;
      }
    } catch (const FormulaError&) {
      // A formula the engine cannot read keeps the value Excel computed for it.
    }
    // Reached when the formula failed to parse, when a shared cell's group is unknown, or when the
    // formula is empty and not shared; the cached value is kept, if any.
    if (!value.isEmpty()) book_.setValue(sheet_, pos.row, pos.col, value);
  }

  Workbook& book_;
  int sheet_;
  // Points to the shared strings and styles owned by ReadXlsxFile, which outlive every reader.
  const std::vector<QString>& strings_;
  const std::vector<CellFormat>& formats_;
  QString entry_;
  Worksheet& ws_;
  PrintSettings print_;
  // Points into print_, at the break list chosen by the last rowBreaks or colBreaks element.
  std::vector<int>* breaks_ = nullptr;
  // Keyed by the formula's si attribute; a later origin with the same si replaces the earlier one.
  std::map<int, SharedFormula> shared_;
  // Starts at 1, so cells before any row element without an address land on row 1.
  int row_ = 1;
  int lastRow_ = 0;
  int col_ = 0;
};

void CreateSheets(Workbook& book, const std::vector<SheetEntry>& sheets) {
  const int count = static_cast<int>(sheets.size());
  // The book starts with one sheet: three sheet entries insert two more at position 2.
  if (count > 1) book.insertSheets(2, count - 1);
  // Through unique interim names, so that a wanted name held by a default name is free.
  for (int index = 1; index <= count; ++index)
    book.setSheetName(index, QStringLiteral("\x01%1").arg(index));
  for (int index = 1; index <= count; ++index)
    if (!book.setSheetName(index, sheets[index - 1].name))
      Fail(QStringLiteral("xl/workbook.xml: the sheet name \"%1\" is empty or repeated")
               .arg(sheets[index - 1].name));
}

void ApplyDefinedNames(Workbook& book, const std::vector<DefinedNameEntry>& names) {
  for (const DefinedNameEntry& entry : names) {
    const int sheet = entry.localSheet + 1;
    // A name without localSheetId gives sheet 0, so print titles and areas that belong to no sheet
    // are skipped.
    const bool onSheet = sheet >= 1 && sheet <= book.NumSheets();
    if (entry.name.compare(QLatin1String("_xlnm.Print_Titles"), Qt::CaseInsensitive) == 0) {
      if (!onSheet) continue;
      QStringList parts;
      // Print titles may hold a row range and a column range, and each is converted on its own.
      for (const QString& part : entry.definition.split(QLatin1Char(','), Qt::SkipEmptyParts))
        parts << BookRangeText(part);
      PrintSettings print = book.worksheet(sheet).printSettings();
      print.printTitles = parts.join(QLatin1Char(','));
      book.worksheet(sheet).setPrintSettings(print);
    } else if (entry.name.compare(QLatin1String("_xlnm.Print_Area"), Qt::CaseInsensitive) == 0) {
      if (!onSheet) continue;
      PrintSettings print = book.worksheet(sheet).printSettings();
      // Only the first range of a print area is kept.
      print.printArea = BookRangeText(entry.definition.section(QLatin1Char(','), 0, 0));
      book.worksheet(sheet).setPrintSettings(print);
    } else if (!entry.name.startsWith(QLatin1String("_xlnm."), Qt::CaseInsensitive) &&
               !book.hasDefinedName(entry.name)) {
      book.setDefinedName(entry.name, entry.definition);
    }
  }
}

}  // namespace

void ReadXlsxFile(Workbook& book, const QString& path) {
  Package package(path);
  // The workbook and relations parts must exist; shared strings and styles are optional, and
  // without styles no cell gets a format.
  const WorkbookPart workbook = ReadWorkbookPart(package.read(QStringLiteral("xl/workbook.xml")));
  const QHash<QString, QString> relations =
      ReadRelations(package.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
  const QString stringsEntry = QStringLiteral("xl/sharedStrings.xml");
  const std::vector<QString> strings =
      package.has(stringsEntry) ? ReadSharedStrings(package.read(stringsEntry)) : std::vector<QString>{};
  const QString stylesEntry = QStringLiteral("xl/styles.xml");
  const std::vector<CellFormat> formats =
      package.has(stylesEntry) ? ReadXlsxStyles(package.read(stylesEntry)) : std::vector<CellFormat>{};

  const bool autoRecalc = book.AutoRecalc();
  // Recalculation is off while cells are set, then done once over the whole book.
  book.setAutoRecalc(false);
  CreateSheets(book, workbook.sheets);
  // Names first, so that formulas using them find them.
  ApplyDefinedNames(book, workbook.names);
  for (int index = 1; index <= static_cast<int>(workbook.sheets.size()); ++index) {
    const QString entry = relations.value(workbook.sheets[index - 1].relationId);
    // A sheet whose relation id has no target fails the whole file.
    if (entry.isEmpty())
      Fail(QStringLiteral("%1: sheet \"%2\" has no part").arg(path, workbook.sheets[index - 1].name));
    SheetReader(book, index, strings, formats, entry).read(package.read(entry));
  }
  // The 0-based tab is clamped to the sheets that exist: activeTab 5 in a three-sheet book selects
  // sheet 3, and a negative one selects sheet 1.
  book.setSheet(std::clamp(workbook.activeTab + 1, 1, book.NumSheets()));
  // Cached values read from the file are replaced by what the engine computes for the formulas it
  // accepted.
  book.recalc();
  book.setAutoRecalc(autoRecalc);
  book.setModified(false);
}

}  // namespace kq
