#pragma once
// "设置合并项目": the consolidation items of one consolidated report, each tying a cell of
// the consolidated frame to the cell of the base report whose member values it sums.

#include <QSqlDatabase>
#include <QString>

#include "items/ui/item_grid_dialog.h"

class QLineEdit;
class QListWidget;
class QToolButton;

namespace kq {

struct ChosenCell;

class ConsolidationItemsDialog : public ItemGridDialog {
  Q_OBJECT

 public:
  // Grid columns; the two ids are hidden.
  enum Column { ReportNo, CellName, CellItem, BaseReportNo, BaseCellName, BaseCellItem, CellId, BaseCellId };

  ConsolidationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame,
                           const QWidget* frameView = nullptr, QWidget* parent = nullptr);
  ~ConsolidationItemsDialog() override;

  // Loads the base frame and the items. False after the message when the base frame cannot
  // be read: the dialog is then not to be shown.
  bool Open();

  QListWidget* columnList() const { return columns_; }

  // The commands.
  void DefaultClick();    // "缺省设置"
  void DeleteAllClick();  // "全部删除"
  void ColumnSetClick();  // "按列设置"
  void InsertClick() override;
  void DeleteClick() override;
  bool PostClick() override;
  void ChooseConsolidatedCell();   // "..." beside the consolidated cell
  void ChooseCorrespondingCell();  // "..." beside the corresponding cell
  void TakeConsolidatedCell(const ChosenCell& cell);
  void TakeCorrespondingCell(const ChosenCell& cell);

 protected:
  void reject() override;  // closing (also by the caption bar) asks about an unposted item
  QStringList RowTexts(const ItemRow& row) const override;
  void ShowDetail() override;

 private:
  void BuildControls();
  void Reload(const QString& selectId = {});
  void FillColumnList();
  void ClearDetail();
  void EnableChoosers(bool enabled);
  bool CanClose();

  QListWidget* columns_ = nullptr;
  QLineEdit* consolidatedCell_ = nullptr;
  QLineEdit* consolidatedItem_ = nullptr;
  QLineEdit* correspondingCell_ = nullptr;
  QLineEdit* correspondingItem_ = nullptr;
  QToolButton* chooseConsolidated_ = nullptr;
  QToolButton* chooseCorresponding_ = nullptr;
};

// The entry of the definition editor's "合并项目..." command: shows the dialog modally over
// the editor's frame and returns when it is closed.
void SetConsolidationItems(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                           QWidget* parent);

}  // namespace kq
