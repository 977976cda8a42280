#pragma once
// What the consolidation and elimination item dialogs share: the grid of the report's items,
// an item being inserted shown as its last row, the record navigator over the grid, and the
// base frame the corresponding cells are described from.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "items/item_context.h"
#include "items/item_rows.h"

class QTableWidget;

namespace kq {

class DataNavigator;
class Workbook;

class ItemGridDialog : public QDialog {
  Q_OBJECT

 public:
  ~ItemGridDialog() override;

  QTableWidget* grid() const { return grid_; }
  DataNavigator* navigator() const { return navigator_; }
  bool isInserting() const { return pending_.has_value(); }

  // The navigator's editing buttons.
  virtual void InsertClick() = 0;
  virtual void DeleteClick() = 0;
  virtual bool PostClick() = 0;  // true when nothing was left unposted

 protected:
  // `frame` is the consolidated frame open in the definition editor, `frameView` the widget
  // showing it (the cell chooser lies over it); both outlive the dialog.
  ItemGridDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame, const QWidget* frameView,
                 QWidget* parent);

  // The grid with its column titles, `hidden` columns hidden, one item selected at a time;
  // a change of the current item shows its detail. Only `editableColumn` is edited in place.
  void CreateGrid(const QStringList& titles, std::initializer_list<int> hidden, int editableColumn = -1);
  // The texts of a row's columns, in the grid's order.
  virtual QStringList RowTexts(const ItemRow& row) const = 0;
  // The current item in the fields below the grid.
  virtual void ShowDetail() = 0;

  // Rereads the items of `scope` and makes the one of `selectId` current, else the first.
  // Nothing before the base frame is loaded.
  void ReloadItems(ItemScope scope, const QString& selectId);
  // The rows and the one being inserted.
  void FillGrid();
  const ItemRow* CurrentRow() const;
  int PendingRow() const { return static_cast<int>(rows_.size()); }
  bool OnPendingRow() const;
  // Moving off the item being inserted posts it first; a refused post stays on it.
  void Navigate(int button);

  QSqlDatabase db_;
  ItemContext context_;
  const Workbook& frame_;
  const QWidget* frameView_;
  std::unique_ptr<Workbook> baseFrame_;
  std::vector<ItemRow> rows_;
  std::optional<ItemRow> pending_;  // the item being inserted
  QTableWidget* grid_ = nullptr;
  DataNavigator* navigator_ = nullptr;

 private:
  int editableColumn_ = -1;
};

}  // namespace kq
