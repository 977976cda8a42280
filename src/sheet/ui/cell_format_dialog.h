#pragma once
// The cell format dialogs: one page (font, alignment, number format, border, fill) or all of
// them on tabs. The dialog edits a CellFormat; applying writes only the parts the user changed
// to every selected cell, so a multi-cell selection keeps what differs between its cells.

#include "sheet/cell_format.h"
#include "sheet/cell_range.h"

#include <QDialog>

namespace kq {

class AlignmentPage;
class BorderPage;
class FillPage;
class FontPage;
class NumberFormatPage;
class Workbook;

class CellFormatDialog : public QDialog {
  Q_OBJECT
 public:
  enum Page { Number = 1, Alignment = 2, Font = 4, Border = 8, Fill = 16, All = 31 };
  Q_DECLARE_FLAGS(Pages, Page)

  explicit CellFormatDialog(Pages pages = All, QWidget* parent = nullptr);

  void setFormat(const CellFormat& format);
  // The format set, with the parts of the shown pages as edited.
  CellFormat format() const;
  // Writes the changed parts to the selection of the book's current sheet.
  void applyToSelection(Workbook& book) const;

  // Reads the active cell's format, shows the dialog and applies it on OK.
  static bool EditSelection(QWidget* parent, Workbook& book, Pages pages);

  FontPage* fontPage() const { return font_; }
  AlignmentPage* alignmentPage() const { return alignment_; }
  NumberFormatPage* numberPage() const { return number_; }
  BorderPage* borderPage() const { return border_; }
  FillPage* fillPage() const { return fill_; }

 private:
  CellFormat initial_;
  FontPage* font_ = nullptr;
  AlignmentPage* alignment_ = nullptr;
  NumberFormatPage* number_ = nullptr;
  BorderPage* border_ = nullptr;
  FillPage* fill_ = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CellFormatDialog::Pages)

// Borders for a range: on every cell, or (outline) only the range's outer edges.
void ApplyBorders(Workbook& book, int sheet, const CellRange& range, const CellBorders& borders,
                  bool outlineOnly);

}  // namespace kq
