#pragma once
// The cell insert dialog "插入" and delete dialog "删除": on the first selected range, cells
// shift or whole rows or columns go in or out, the attribute records following.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace kq {

class Workbook;

// Four choices, "确定" and "取消"; the choice is carried out on "确定".
class CellEditDialog : public QDialog {
  Q_OBJECT

 public:
  QRadioButton* option(int index) const;  // 0-3 in the order shown
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  CellEditDialog(Workbook& book, const QString& caption, const QStringList& choices, QWidget* parent);
  // Carries out choice 0-3 with its own messages.
  virtual void Apply(int choice) = 0;
  Workbook& book_;

 private:
  void OkClick();

  QButtonGroup* choices_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class CellInsertDialog : public CellEditDialog {
  Q_OBJECT

 public:
  explicit CellInsertDialog(Workbook& book, QWidget* parent = nullptr);

 private:
  void Apply(int choice) override;
};

class CellDeleteDialog : public CellEditDialog {
  Q_OBJECT

 public:
  explicit CellDeleteDialog(Workbook& book, QWidget* parent = nullptr);

 private:
  void Apply(int choice) override;
};

}  // namespace kq
