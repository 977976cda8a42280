#pragma once
// "选择少数股东项目": the minority-interest items of a consolidated report, listed from the
// marks of the definition editor's frame book; cells are added through the elimination cell
// chooser. The marks change only in the book in memory, on leaving when the user agrees.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QListWidget;

namespace kq {

class Workbook;

class MinorityItemsDialog : public QDialog {
  Q_OBJECT

 public:
  MinorityItemsDialog(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent = nullptr);

  QListWidget* cellList() const { return cellList_; }
  const QStringList& cellIds() const { return ids_; }
  bool modified() const { return modified_; }

  void AddClick();     // "增 加"
  void DeleteClick();  // "删 除"
  void ExitClick();    // "退 出"

  // Every way out asks to save a changed list.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ListMarkedCells();

  QSqlDatabase db_;
  QString report_;
  Workbook& frame_;
  QStringList ids_;
  QStringList markedAtOpening_;
  bool modified_ = false;
  QListWidget* cellList_;
};

// The definition editor's "少数股东项目...": shows the dialog modally over the editor's frame
// book of `report`.
void EditMinorityItems(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent);

}  // namespace kq
