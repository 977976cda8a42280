#pragma once
// A book's contents as plain data (engine internal): what the native file stores, taken from
// a book, put into a book, and turned into bytes and back.

#include "sheet/book_image.h"
#include "sheet/cell_format.h"
#include "sheet/cell_value.h"
#include "sheet/sheet_settings.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kq {

class Workbook;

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
  // Cells read from bytes are checked there and decoded only as they go into a book, so that
  // reading a file never holds every cell twice: where they start in BookContents::encoded,
  // and how many there are.
  qsizetype encodedCellsAt = 0;
  quint32 encodedCells = 0;
};

struct BookContents {
  BookView view;
  bool autoRecalc = true;
  qint32 currentSheet = 1;
  std::vector<std::pair<QString, QString>> names;
  std::vector<CellFormat> formats{CellFormat()};
  std::vector<StoredSheet> sheets;
  QByteArray encoded;  // the bytes the contents were read from (shared, not copied)
};

[[noreturn]] void ThrowDamagedImage(const QString& what);

BookContents CaptureBook(const Workbook& book);
// Replaces everything the book holds. Throws FormulaError when a stored formula is refused,
// BookImageError when a sheet name is; the book is then partly replaced.
void ApplyBook(const BookContents& contents, Workbook& book);

// Writes the held cells: contents captured from a book hold all of theirs.
QByteArray EncodeBookContents(const BookContents& contents);
// Throws BookImageError when the bytes do not hold well-formed contents.
BookContents DecodeBookContents(const QByteArray& bytes);
// fn(cell) for every cell of a sheet of `contents`, those held and those still encoded.
void ForEachStoredCell(const BookContents& contents, const StoredSheet& sheet,
                       const std::function<void(const StoredCell&)>& fn);

}  // namespace kq
