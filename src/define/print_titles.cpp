/*
 * Reads and writes the print-title rows of the face sheet, and checks and stores the manual
 * page-break lists kept as defined names. Print titles live in the face's PrintSettings as an
 * address text. The break lists are checked only against the row and column counts held in 报表行数
 * and 报表列数, so PageBreakRefusal must run before SetPageBreaks, which stores whatever it is given.
 */
#include "define/print_titles.h"

#include <QStringList>
#include <algorithm>

#include "calc/formula_syntax.h"
#include "schema/frame_book.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// A number is truncated to int; text is trimmed and parsed. A missing name, unparsable text or a
// count of zero or less gives the fallback, so " 30 " reads as 30 and "0" as the fallback.
int CountOr(const Workbook& book, const QString& name, int fallback) {
  if (!book.hasDefinedName(name)) return fallback;
  const CellValue value = book.definedNameValue(name);
  bool ok = false;
  const int count =
      value.type() == ValueType::Number ? static_cast<int>(value.asNumber()) : value.asText().trimmed().toInt(&ok);
  if (value.type() == ValueType::Number) ok = true;
  return ok && count > 0 ? count : fallback;
}

// An empty list sets no breaks.
bool ListIsValid(const QString& list, int maximum) {
  if (list.trimmed().isEmpty()) return true;
  // Every comma-separated piece must be a whole number from 1 to maximum; with maximum 20, "3, 10"
  // passes, while "3,,5" or a trailing comma fails on the empty piece.
  for (const QString& piece : list.split(u',')) {
    bool ok = false;
    const int number = piece.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > maximum) return false;
  }
  return true;
}

}  // namespace

std::optional<int> PrintTitleEndRow(const Workbook& book) {
  // Dollar signs are dropped and the part after the last colon is read, so $A$1:$IV$8 gives row 8.
  // When that end does not parse as a cell address, it is taken as a bare row number.
  QString titles = book.worksheet(kFaceSheet).printSettings().printTitles;
  titles.remove(u'$');
  if (titles.isEmpty()) return std::nullopt;
  const QString end = titles.section(u':', -1);
  if (const auto cell = ParseCellAddress(end)) return cell->row;
  bool ok = false;
  const int row = end.toInt(&ok);  // a rows-only title "1:8"
  return ok ? std::optional<int>(row) : std::nullopt;
}

int BoundedTitleEndRow(const QString& typed) {
  // Text that is not a number reads as 0 and so becomes 1, as do zero and negative rows; 35
  // becomes 20.
  if (typed.trimmed().isEmpty()) return 1;
  return std::clamp(typed.trimmed().toInt(), 1, kMaxTitleRows);
}

void SetPrintTitleRows(Workbook& book, int endRow) {
  Worksheet& face = book.worksheet(kFaceSheet);
  PrintSettings settings = face.printSettings();
  // Covers columns A to IV, so endRow 3 gives $A$1:$IV$3; the book is then marked modified.
  settings.printTitles = u"$A$1:$IV$"_s + QString::number(endRow);
  face.setPrintSettings(settings);
  book.setModified(true);
}

QString DefinedText(const Workbook& book, const QString& name) {
  if (!book.hasDefinedName(name)) return {};
  const CellValue value = book.definedNameValue(name);
  // An error value reads as empty; any other value is turned into text.
  return value.type() == ValueType::Error ? QString() : value.toString();
}

int ReportRowCount(const Workbook& book) { return CountOr(book, u"报表行数"_s, 65536); }
int ReportColumnCount(const Workbook& book) { return CountOr(book, u"报表列数"_s, 256); }

// Rows are checked first, so only the row message shows when both lists are bad.
std::optional<QString> PageBreakRefusal(const QString& rows, const QString& columns, int rowCount, int columnCount) {
  if (!ListIsValid(rows, rowCount)) return u"行分页参数中包含非法参数，请输入1~最大行之间的数值。"_s;
  if (!ListIsValid(columns, columnCount)) return u"列分页参数中包含非法参数，请输入1~最大行之间的数值。"_s;
  return std::nullopt;
}

void SetPageBreaks(Workbook& book, const QString& rows, const QString& columns) {
  // The lists are trimmed and quoted as literals, with no check of their own.
  book.setDefinedName(u"行分页"_s, QuoteLiteral(rows.trimmed()));
  book.setDefinedName(u"列分页"_s, QuoteLiteral(columns.trimmed()));
}

}  // namespace kq
