#pragma once
// The cell-name dialog "单元格名称": names the cells of the frame one by one, moving with the
// arrow buttons; names are unique over the report area.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {

class Workbook;

class CellNameDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts on the book's current cell; a saved name is shown in `status` (may be null).
  CellNameDialog(Workbook& book, QLabel* status, QWidget* parent = nullptr);

  int row() const { return row_; }
  int column() const { return column_; }
  QLabel* addressLabel() const { return address_; }
  QLineEdit* nameEdit() const { return name_; }
  QCheckBox* askBox() const { return ask_; }
  QPushButton* upButton() const { return up_; }
  QPushButton* downButton() const { return down_; }
  QPushButton* leftButton() const { return left_; }
  QPushButton* rightButton() const { return right_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* exitButton() const { return exit_; }

 private:
  // false: stay on the cell (a duplicate name the user wants to change).
  bool SaveName();
  void Move(int rowStep, int columnStep);
  void LoadCell();

  Workbook& book_;
  QLabel* status_;
  int row_ = 1;
  int column_ = 1;
  QString loaded_;
  QLabel* address_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* ask_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* left_ = nullptr;
  QPushButton* right_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
};

}  // namespace kq
