#pragma once
// HoldingRatioDialog "设置资产占有比例": the holding ratios of parent units in their subsidiaries,
// edited row by row in a grid with a navigator. A row is written when it is posted or left.

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <optional>
#include <vector>

#include "vouchers/holding_ratios.h"
#include "vouchers/ui/code_name_chooser.h"

class QLabel;
class QModelIndex;
class QStandardItemModel;
class QToolButton;

namespace kq {

class DataGrid;

class HoldingRatioDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HoldingRatioDialog(QSqlDatabase db, QWidget* parent = nullptr);

  // The navigator's commands.
  void First();
  void Prior();
  void Next();
  void Last();
  void Insert();
  void Delete();
  // Writes the row in edit; false when it was refused (the row stays in edit).
  bool Post();
  void Cancel();
  // The picker of a code column, as its button or a double click.
  void PickForColumn(int row, int column);

  DataGrid* grid() const { return grid_; }
  QToolButton* navigatorButton(const QString& hint) const;
  QString parentName() const;
  QString childName() const;
  bool isEditing() const { return editing_.has_value(); }

 protected:
  // Seam for the unit picker; the dialog runs the real one.
  virtual std::optional<CodeAndName> PickUnit(const QString& startCode, const QString& codeTitle,
                                              const QString& nameTitle);

 private:
  void reload(const QString& parent = {}, const QString& child = {});
  void moveTo(int row);
  void showNames();
  HoldingRatio rowRatio(int row) const;
  void rowChanged(const QModelIndex& current, const QModelIndex& previous);

  QSqlDatabase db_;
  QHash<QString, QString> unitNames_;
  std::vector<std::optional<HoldingRatio>> originals_;  // std::nullopt for an inserted row
  std::optional<int> editing_;
  bool loading_ = false;
  QStandardItemModel* model_ = nullptr;
  DataGrid* grid_ = nullptr;
  QLabel* parentNameLabel_ = nullptr;
  QLabel* childNameLabel_ = nullptr;
};

}  // namespace kq
