#pragma once
// Row height (in points) and column width (in characters) of the selected rows or columns.

#include <QDialog>

class QDoubleSpinBox;

namespace kq {

class Workbook;

class SizeDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { RowHeight, ColumnWidth };
  // A character of column width: the width of a digit of the default font, in twips.
  static constexpr int kTwipsPerCharacter = 120;

  explicit SizeDialog(Kind kind, QWidget* parent = nullptr);

  int twips() const;
  void setTwips(int twips);
  // Sets the size of every row (or column) the selection of the current sheet touches.
  void applyToSelection(Workbook& book) const;
  // Reads the active cell's row (column) size, shows the dialog and applies it on OK.
  static bool EditSelection(QWidget* parent, Workbook& book, Kind kind);

 private:
  Kind kind_;
  QDoubleSpinBox* size_;
};

}  // namespace kq
