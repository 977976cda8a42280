#pragma once
// "设置合并项目": the consolidation items of one consolidated report, each tying a cell of
// the consolidated frame to the cell of the base report whose member values it sums.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "items/item_context.h"
#include "items/item_rows.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kq {

class DataNavigator;
class Workbook;
struct ChosenCell;

class ConsolidationItemsDialog : public QDialog {
  Q_OBJECT

 public:
  // `frame` is the consolidated frame open in the definition editor, `frameView` the widget
  // showing it (the chooser lies over it); both outlive the dialog.
  ConsolidationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame, const QWidget* frameView = nullptr,
             QWidget* parent = nullptr);
  ~ConsolidationItemsDialog() override;

  // Loads the base frame and the items. False after the message when the base frame cannot
  // be read: the dialog is then not to be shown.
  bool Open();

  QTableWidget* DBGrid1() const { return grid_; }
  DataNavigator* DBNavigator1() const { return navigator_; }
  QListWidget* ColList() const { return columns_; }
  bool isInserting() const { return pending_.has_value(); }

  // The commands.
  void DefaultClick();    // "缺省设置"
  void DeleteAllClick();  // "全部删除"
  void ColumnSetClick();  // "按列设置"
  void InsertClick();
  void DeleteClick();
  bool PostClick();  // true when nothing was left unposted
  void ChooseConsolidatedCell();  // "..." beside the consolidated cell
  void ChooseCorrespondingCell();  // "..." beside the corresponding cell
  void TakeConsolidatedCell(const ChosenCell& cell);
  void TakeCorrespondingCell(const ChosenCell& cell);

 protected:
  void reject() override;  // closing (also by the caption bar) asks about an unposted item

 private:
  void BuildControls();
  void Reload(const QString& selectId = {});
  void FillGrid();
  void FillColumnList();
  void ShowItemDetail();
  void Navigate(int button);
  void EnableChoosers(bool enabled);
  bool CanClose();
  const ItemRow* CurrentRow() const;

  QSqlDatabase db_;
  ItemContext context_;
  const Workbook& frame_;
  const QWidget* frameView_;
  std::unique_ptr<Workbook> baseFrame_;
  std::vector<ItemRow> rows_;
  std::optional<ItemRow> pending_;  // the item being inserted, shown as the last grid row

  QTableWidget* grid_ = nullptr;
  DataNavigator* navigator_ = nullptr;
  QListWidget* columns_ = nullptr;
  QLineEdit* hcellName_ = nullptr;
  QLineEdit* hcellItem_ = nullptr;
  QLineEdit* cellName_ = nullptr;
  QLineEdit* cellItem_ = nullptr;
  QToolButton* chooseHCell_ = nullptr;
  QToolButton* chooseCell_ = nullptr;
};

// The entry of the definition editor's "合并项目..." command: shows the dialog modally over
// the editor's frame and returns when it is closed.
void SetConsolidationItems(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                           QWidget* parent);

}  // namespace kq
