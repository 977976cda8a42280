#pragma once
// The workbook: sheets, cells (entry, formula, value, format), defined names, view
// settings, selection, structural edits, copy and paste, calculation. Headless; the grid
// widget, printing and the file formats work on it. Rows, columns and sheets count from 1.

#include "sheet/cell_format.h"
#include "sheet/cell_range.h"
#include "sheet/cell_value.h"
#include "sheet/sheet_settings.h"
#include "sheet/worksheet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kq {

// A formula text that does not parse. Thrown by the formula writers; the cell is unchanged.
class FormulaError : public std::runtime_error {
 public:
  FormulaError(const QString& message, int position)
      : std::runtime_error(message.toStdString()), position_(position) {}
  QString text() const { return QString::fromStdString(what()); }
  int position() const { return position_; }  // 0-based offset in the formula text
 private:
  int position_;
};

enum class ClearMode { Contents, Formats, All };
enum class ShiftDirection { Down, Right, Up, Left };

// A copied rectangle, independent of its source book. Formulas keep their text and the
// position they were written at, so pasting moves relative references by the offset.
struct CopiedCell {
  int rowOffset = 0;  // from the block's top-left, 0-based
  int colOffset = 0;
  QString entry;      // entry text ("=" + formula for a formula cell)
  CellValue value;
  CellFormat format;
};
struct CellBlock {
  int sourceTop = 0;   // position of the copied range, for relative references
  int sourceLeft = 0;
  int rows = 0;
  int cols = 0;
  std::vector<CopiedCell> cells;  // only cells with contents or a format
  // Tab-separated rows of the values as displayed, for the system clipboard.
  QString toText() const;
};

struct BookEngine;  // formulas, dependencies, names: private to the engine

class Workbook : public QObject {
  Q_OBJECT

 public:
  Workbook();  // one sheet named "Sheet1"
  ~Workbook() override;

  // Sheets -----------------------------------------------------------------------------
  int NumSheets() const;
  int Sheet() const { return currentSheet_; }  // the current sheet
  void setSheet(int sheet);
  // Inserts `count` sheets before `position` (NumSheets()+1 appends), named "Sheet<n>".
  void insertSheets(int position, int count = 1);
  // Deletes sheets; references into them become #REF!. The last sheet cannot be deleted.
  void deleteSheets(int position, int count = 1);
  QString sheetName(int sheet) const;
  // False (and nothing changes) for an empty name or one another sheet already has.
  bool setSheetName(int sheet, const QString& name);
  int findSheet(const QString& name) const;  // without regard to case; 0 when absent
  Worksheet& worksheet(int sheet);
  const Worksheet& worksheet(int sheet) const;

  // Cells ------------------------------------------------------------------------------
  CellValue value(int sheet, int row, int col) const;
  // The computed number; a logical as 1/0; 0 for texts, errors and empty cells.
  double number(int sheet, int row, int col) const;
  void setNumber(int sheet, int row, int col, double value);
  void setText(int sheet, int row, int col, const QString& text);  // always a text constant
  void setValue(int sheet, int row, int col, const CellValue& value);  // a constant
  // Entry: "=..." a formula (throws FormulaError), a number, TRUE/FALSE, an error text, or
  // else a text kept exactly; "" clears the contents. Reading gives "=" + formula for
  // formula cells, the shortest number text for numbers, the text itself for texts.
  QString entry(int sheet, int row, int col) const;
  void setEntry(int sheet, int row, int col, const QString& entry);
  // Formula without the leading "=" ("" for cells without a formula). Writing accepts it
  // with or without "="; an empty formula clears the contents. Throws FormulaError when the
  // text does not parse; unknown function names are accepted and give #NAME?.
  QString formula(int sheet, int row, int col) const;
  void setFormula(int sheet, int row, int col, const QString& formula);
  bool hasFormula(int sheet, int row, int col) const;
  // The value as the grid shows it, through the cell's number format.
  QString formattedText(int sheet, int row, int col) const;

  CellFormat format(int sheet, int row, int col) const;
  void setFormat(int sheet, int row, int col, const CellFormat& format);
  void setRangeFormat(int sheet, const CellRange& range, const CellFormat& format);
  // Changes part of the format of every cell of the range (e.g. only the font).
  void modifyFormat(int sheet, const CellRange& range,
                    const std::function<void(CellFormat&)>& change);

  void clearRange(int sheet, const CellRange& range, ClearMode mode = ClearMode::Contents);
  // Cells holding a value, a formula or a non-default format, row by row.
  std::vector<CellPos> usedCells(int sheet) const;

  // Current sheet: active cell and selection --------------------------------------------
  int Row() const;
  int Col() const;
  void setActiveCell(int row, int col);
  // Replaces the selection by one range and makes its top-left cell active.
  void selectRange(int top, int left, int bottom, int right);
  void addSelection(const CellRange& range);
  int SelectionCount() const;
  CellRange selection(int index) const;  // 0-based
  // Number format of the active cell; writing sets it on every selected cell.
  QString NumberFormat() const;
  void setNumberFormat(const QString& numberFormat);
  void clearSelection(ClearMode mode = ClearMode::Contents);
  CellBlock copySelection() const;  // the first selected range
  void pasteAtSelection(const CellBlock& block);

  // Copy and paste (within a book and between books) ----------------------------------
  CellBlock copyRange(int sheet, const CellRange& range) const;
  // Writes the block with its top-left at (row, col); relative references move by the
  // offset from the source, absolute ones stay; references that fall off the sheet or to
  // sheets the book lacks become #REF!.
  void paste(int sheet, int row, int col, const CellBlock& block);

  // The block's formats laid over `target`, repeated across and down as often as it fits
  // (the format painter); contents stay.
  void pasteFormats(int sheet, const CellRange& target, const CellBlock& block);
  // The first row (column) of the range copied into the rest of it: values, formulas with
  // their relative references moved, and formats.
  void fillDown(int sheet, const CellRange& range);
  void fillRight(int sheet, const CellRange& range);

  // Structural edits: formulas on every sheet and defined names follow the moved cells;
  // references into a deleted band become #REF!. Formats, sizes and hidden flags move.
  void insertRows(int sheet, int row, int count = 1);
  void deleteRows(int sheet, int row, int count = 1);
  void insertCols(int sheet, int col, int count = 1);
  void deleteCols(int sheet, int col, int count = 1);
  // Inserts blank cells at `range`, pushing the cells below down (Down) or right (Right).
  void insertCells(int sheet, const CellRange& range, ShiftDirection direction);
  // Deletes the cells of `range`, pulling the cells below up (Up) or right of it left (Left).
  void deleteCells(int sheet, const CellRange& range, ShiftDirection direction);

  // Defined names (matched without regard to case) -------------------------------------
  // The definition is a formula expression without "=": 1, "text", Sheet1!$A$1:$B$2, ...
  // A definition that does not parse is kept as a text constant. "" defines an empty name.
  QStringList definedNames() const;  // in the order they were first defined
  bool hasDefinedName(const QString& name) const;
  QString definedName(const QString& name) const;  // the definition; "" when absent
  void setDefinedName(const QString& name, const QString& definition);
  void deleteDefinedName(const QString& name);
  CellValue definedNameValue(const QString& name) const;  // #NAME? when absent

  // Calculation ------------------------------------------------------------------------
  bool AutoRecalc() const;
  void setAutoRecalc(bool on);
  void recalc();  // computes every formula
  // Evaluates a formula (with or without "=") as if written at (sheet, row, col), without
  // storing it. Throws FormulaError when it does not parse.
  CellValue evaluate(const QString& formula, int sheet = 1, int row = 1, int col = 1);
  // Formulas computed so far: what the recalculations of the book's changes cost.
  std::uint64_t formulasComputed() const;

  // Book state -------------------------------------------------------------------------
  bool Modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  const QString& FileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }
  const BookView& view() const { return view_; }
  void setView(const BookView& view);  // ViewScale is held to 10..400

  // Engine access (not for callers).
  BookEngine& engine() { return *engine_; }

 signals:
  // Something shown changed (cells, layout, sheets); sheet 0 for the whole book.
  void changed(int sheet);

 private:
  friend struct BookEngine;
  Worksheet& sheetAt(int sheet) const;
  void touch(int sheet);

  std::unique_ptr<BookEngine> engine_;
  int currentSheet_ = 1;
  bool modified_ = false;
  QString fileName_;
  BookView view_;
};

}  // namespace kq
