#pragma once
// The value picker "选择具体值": the values of a dictionary field with their notes, to locate,
// filter and choose one value or, for item editors, several rows joined in runs.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kq {

class ValuePicker : public QDialog {
  Q_OBJECT

 public:
  // rows: value and, when the list has notes, the note; titles: the column titles.
  ValuePicker(const std::vector<QStringList>& rows, const QStringList& titles, bool multiChoice,
                    QWidget* parent = nullptr);

  // What the author chose; empty after "取消(&C)".
  QString choice() const { return choice_; }

  QTableWidget* grid() const { return grid_; }
  QLineEdit* locateEdit() const { return locateEdit_; }
  QLineEdit* filterEdit() const { return filterEdit_; }
  QPushButton* selectButton() const { return selectButton_; }
  QPushButton* selectAllButton() const { return selectAllButton_; }

 private:
  void Locate(const QString& text);
  void Filter();
  void Select();
  void SelectAll();
  QStringList VisibleValues() const;

  bool multiChoice_;
  QString choice_;
  QTableWidget* grid_ = nullptr;
  QLineEdit* locateEdit_ = nullptr;
  QLineEdit* filterEdit_ = nullptr;
  QPushButton* selectButton_ = nullptr;
  QPushButton* selectAllButton_ = nullptr;
};

}  // namespace kq
