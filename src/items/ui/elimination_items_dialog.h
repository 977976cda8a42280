#pragma once
// "设置抵消项目": the elimination items of one consolidated report, consolidation items with
// the mode by which elimination vouchers posted to them are read.

#include <QSqlDatabase>
#include <QString>

#include "items/ui/item_grid_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QToolButton;

namespace kq {

struct ChosenCell;

class EliminationItemsDialog : public ItemGridDialog {
  Q_OBJECT

 public:
  // Grid columns; 2-5 are hidden.
  enum Column { CellName, CellItem, BaseCellName, BaseCellItem, CellId, BaseCellId, Mode };

  EliminationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame,
                         const QWidget* frameView = nullptr, QWidget* parent = nullptr);
  ~EliminationItemsDialog() override;

  // Loads the base frame and the elimination items. When the base frame cannot be read the
  // message is shown and the dialog stays without a grid (false).
  bool Open();

  QCheckBox* inheritCheck() const { return inherit_; }  // "自动继承"
  QComboBox* modeBox() const { return modeBox_; }

  // The commands.
  void DefaultClick();    // "缺省设置"
  void DeleteAllClick();  // "全部删除"
  void PrintClick();      // "打 印"
  int PrintList(QPrinter& printer) const;
  void InsertClick() override;
  void DeleteClick() override;
  bool PostClick() override;
  void ChooseCell();  // "..."
  void TakeCell(const ChosenCell& cell);
  // The three ways of changing the current item's mode.
  void ModeBoxChosen(const QString& text);
  void ToggleMode(bool alwaysInherit);  // double click on the mode column; the 0xA1 key always inherits
  void EnterModeText(const QString& text);  // typed or picked in the mode column

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  QStringList RowTexts(const ItemRow& row) const override;
  void ShowDetail() override;

 private:
  void BuildControls();
  void Reload(const QString& selectId = {});
  void ChangeMode(const QString& mode, bool inherit);

  QCheckBox* inherit_ = nullptr;
  QComboBox* modeBox_ = nullptr;
  QLineEdit* cellName_ = nullptr;
  QLineEdit* cellItem_ = nullptr;
  QToolButton* chooseCell_ = nullptr;
};

// The entry of the definition editor's "抵消项目..." command: shows the dialog modally over
// the editor's frame and returns when it is closed.
void SetEliminationItems(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                         QWidget* parent);

}  // namespace kq
