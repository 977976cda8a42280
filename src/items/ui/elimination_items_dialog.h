#pragma once
// "设置抵消项目": the elimination items of one consolidated report, consolidation items with
// the mode by which elimination vouchers posted to them are read.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "items/item_context.h"
#include "items/item_rows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QTableWidget;
class QToolButton;

namespace kq {

class DataNavigator;
class Workbook;
struct ChosenCell;

class EliminationItemsDialog : public QDialog {
  Q_OBJECT

 public:
  // Grid columns; 2-5 are hidden.
  enum Column { HCellName, HCellItem, CellName, CellItem, SourceId, BaseId, Mode, ColumnCount };

  EliminationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame, const QWidget* frameView = nullptr,
             QWidget* parent = nullptr);
  ~EliminationItemsDialog() override;

  // Loads the base frame and the elimination items. When the base frame cannot be read the
  // message is shown and the dialog stays without a grid (false).
  bool Open();

  QTableWidget* DBGrid1() const { return grid_; }
  DataNavigator* DBNavigator1() const { return navigator_; }
  QCheckBox* SameCB() const { return sameCB_; }
  QComboBox* ComboBox1() const { return modeBox_; }
  bool isInserting() const { return pending_.has_value(); }

  // The commands.
  void DefaultClick();    // "缺省设置"
  void DeleteAllClick();  // "全部删除"
  void PrintClick();      // "打 印"
  int PrintList(QPrinter& printer) const;
  void InsertClick();
  void DeleteClick();
  bool PostClick();
  void ChooseCell();  // "..."
  void TakeCell(const ChosenCell& cell);
  // The three ways of changing the current item's mode.
  void ModeBoxChosen(const QString& text);
  void ToggleMode(bool alwaysInherit);  // double click on the mode column; the 0xA1 key always inherits
  void EnterModeText(const QString& text);  // typed or picked in the mode column

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Reload(const QString& selectId = {});
  void FillGrid();
  void ShowEliminationDetail();
  void Navigate(int button);
  void ChangeMode(const QString& mode, bool inherit);
  const ItemRow* CurrentRow() const;
  bool OnPendingRow() const;

  QSqlDatabase db_;
  ItemContext context_;
  const Workbook& frame_;
  const QWidget* frameView_;
  std::unique_ptr<Workbook> baseFrame_;
  std::vector<ItemRow> rows_;
  std::optional<ItemRow> pending_;
  bool opened_ = false;

  QTableWidget* grid_ = nullptr;
  DataNavigator* navigator_ = nullptr;
  QCheckBox* sameCB_ = nullptr;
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
