#pragma once
// The print-title dialog "设置打印标题": the rows repeated on every page and, for reports of
// category "Q", the manual page breaks.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kq {

class Workbook;

class PrintTitlesDialog : public QDialog {
  Q_OBJECT

 public:
  // `category` "Q" shows the manual page breaks; the definition editor passes none.
  PrintTitlesDialog(Workbook& book, const QString& category = {}, QWidget* parent = nullptr);

  QLineEdit* endRowEdit() const;
  QSpinBox* endRowSpin() const { return endRow_; }
  QGroupBox* breakGroup() const { return breaks_; }  // checkable: "手工分页" ticked
  QLineEdit* rowBreaksEdit() const { return rowBreaks_; }
  QLineEdit* columnBreaksEdit() const { return columnBreaks_; }
  QLabel* sizeLabel() const { return size_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void ManualToggled(bool manual);
  void OkClick();

  Workbook& book_;
  QSpinBox* endRow_ = nullptr;
  QGroupBox* breaks_ = nullptr;
  QLineEdit* rowBreaks_ = nullptr;
  QLineEdit* columnBreaks_ = nullptr;
  QLabel* size_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kq
