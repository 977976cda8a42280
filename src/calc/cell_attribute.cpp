/*
 * Reads and builds the fixed-width attribute records of the attribute sheet. One table maps each
 * kind to its code and caption. Field getters cut 1-based positions and trim them. New records
 * take their id from the defined-name counter, and NewCellAttribute advances that counter on every
 * call.
 */
#include "calc/cell_attribute.h"

#include <array>
#include <set>

#include "calc/formula_syntax.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

struct KindInfo {
  CellKind kind;
  char16_t code;
  const char16_t* caption;
};

// InfoOf indexes this table by the enum's value, so entries must stay in enum order.
constexpr std::array<KindInfo, 9> kKinds{{
    {CellKind::Unset, u' ', u" 单元格类型: 未设置"},
    {CellKind::Label, u'1', u" 单元格类型: 表样"},
    {CellKind::RowNumber, u'2', u" 单元格类型: 行次"},
    {CellKind::TextFormula, u'A', u" 单元格类型: 文字计算公式"},
    {CellKind::NumberFormula, u'B', u" 单元格类型: 数字计算公式"},
    {CellKind::NumberInput, u'C', u" 单元格类型: 数字输入"},
    {CellKind::TextInput, u'D', u" 单元格类型: 文字输入"},
    {CellKind::TextFetch, u'E', u" 单元格类型: 文字取数公式"},
    {CellKind::NumberFetch, u'F', u" 单元格类型: 数字取数公式"},
}};

const KindInfo& InfoOf(CellKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// Positions are 1-based as in the record layout.
QString Field(const QString& record, int first, int width) { return record.mid(first - 1, width).trimmed(); }

// Pads with blanks and cuts longer text to `width`. For example, an address of 40 characters keeps
// its first 32.
QString Padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

const QString kIndexName = QStringLiteral("索引号");

// An id fills the record's first 8 characters.
constexpr qint64 kLargestCellId = 99'999'999;

// The id after the counter "索引号". A counter that is damaged or used up (a frame from
// elsewhere) gives the id after the largest in use, or else the smallest one free.
qint64 NextCellId(const Workbook& book) {
  bool ok = false;
  // The counter is read as trimmed text. A missing or non-numeric value leaves ok false.
  const qint64 counter = book.definedNameValue(kIndexName).toString().trimmed().toLongLong(&ok);
  // Example: a counter of "41" gives 42. A counter that is negative or already at the largest id
  // falls through to scanning the records.
  if (ok && counter >= 0 && counter < kLargestCellId) return counter + 1;
  std::set<qint64> used;
  // Scans only when the book has the attribute sheet. Ids that fail to parse, or are 0 or below,
  // are ignored.
  if (book.NumSheets() >= kAttributeSheet) {
    for (const CellPos& cell : book.usedCells(kAttributeSheet)) {
      const qint64 id = CellIdOf(book.value(kAttributeSheet, cell.row, cell.col).asText()).toLongLong(&ok);
      if (ok && id > 0) used.insert(id);
    }
  }
  // With no ids in use this gives 1; otherwise it gives the largest id plus 1 while that still
  // fits.
  if (used.empty() || *used.rbegin() < kLargestCellId) return used.empty() ? 1 : *used.rbegin() + 1;
  qint64 free = 1;
  // Walks the ids in ascending order up to the first gap. For example, the set {1, 2, 4, ...,
  // 99999999} gives 3.
  for (auto id = used.begin(); id != used.end() && *id == free; ++id) ++free;
  return free;
}

}  // namespace

std::optional<CellKind> CellKindFromCode(QChar code) {
  for (const KindInfo& info : kKinds) {
    // The first entry whose code matches wins. An unknown code gives no kind.
    if (info.code == code.unicode()) return info.kind;
  }
  return std::nullopt;
}

QChar CellKindCode(CellKind kind) { return QChar(InfoOf(kind).code); }
QString CellKindCaption(CellKind kind) { return QString::fromUtf16(InfoOf(kind).caption); }

bool IsFormulaKind(CellKind kind) {
  return kind == CellKind::TextFormula || kind == CellKind::NumberFormula || kind == CellKind::TextFetch ||
         kind == CellKind::NumberFetch;
}

bool IsNumericKind(CellKind kind) {
  return kind == CellKind::NumberFormula || kind == CellKind::NumberInput || kind == CellKind::NumberFetch;
}

bool IsTextKind(CellKind kind) {
  return kind == CellKind::TextFormula || kind == CellKind::TextInput || kind == CellKind::TextFetch;
}

QString CellIdOf(const QString& record) { return Field(record, 1, 8); }

std::optional<CellKind> CellKindOf(const QString& record) {
  // Position 9 of the layout is index 8.
  if (record.size() < 9) return std::nullopt;
  return CellKindFromCode(record[8]);
}

QString CellAddressOf(const QString& record) { return Field(record, 10, 32); }
QString CellNameOf(const QString& record) { return Field(record, 42, 32); }
QString CellCodeOf(const QString& record) { return Field(record, 74, 32); }

bool HasMinorityMark(const QString& record) {
  // The mark is position 114, index 113, and is set only when it is '1'.
  return record.size() >= kMarkedAttributeLength && record[kMarkedAttributeLength - 1] == u'1';
}

QString WithCellAddress(const QString& record, const QString& address) {
  // A short record is padded to 105 first so the replacement has room. A longer record, including
  // any mark, is kept as it is.
  QString result = record.size() < kAttributeLength ? Padded(record, kAttributeLength) : record;
  // Index 9 is position 10, the start of the 32-character address field.
  result.replace(9, 32, Padded(address, 32));
  return result;
}

QString WithCellKind(const QString& record, CellKind kind) {
  QString result = record.size() < kAttributeLength ? Padded(record, kAttributeLength) : record;
  result[8] = CellKindCode(kind);
  return result;
}

QString CellAttributeAt(const Workbook& book, int row, int col) {
  // A book with fewer sheets than the attribute sheet gives an empty record.
  if (book.NumSheets() < kAttributeSheet) return {};
  return book.value(kAttributeSheet, row, col).asText();
}

QString NewCellAttribute(Workbook& book, const QString& address) {
  const qint64 id = NextCellId(book);
  // The counter is stored before the record is returned, so each call uses up one id.
  book.setDefinedName(kIndexName, QuoteLiteral(QString::number(id)));
  // Padding the id to 9 characters leaves a blank at position 9, the Unset kind code, and the
  // address begins at position 10.
  return Padded(Padded(QString::number(id), 9) + address, kAttributeLength);
}

}  // namespace kq
