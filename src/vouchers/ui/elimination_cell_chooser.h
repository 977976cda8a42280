#pragma once
// EliminationCellChooser "选择合并单元": the frame of a consolidated report shown read-only, from which
// the user picks an elimination cell for a voucher line.

#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

class QLabel;

namespace kq {

class WorkbookView;
class Workbook;

struct ItemPick {
  QString id;    // FHCELL_ID, or "Error" for a cell the report's structure lacks
  QString text;  // "A1=[heading][heading]"
};

class EliminationCellChooser : public QDialog {
  Q_OBJECT

 public:
  // Checks the report first: without its frame or its elimination items the user is told
  // and nothing is shown.
  static std::optional<ItemPick> Choose(QSqlDatabase db, const QString& report, int startRow, int startColumn,
                                        QWidget* parent = nullptr);

  EliminationCellChooser(QSqlDatabase db, const QString& report, std::shared_ptr<Workbook> frame, int startRow,
                int startColumn, QWidget* parent = nullptr);

  // "选 择(&S)": the selected cell, accepted when it is an elimination cell.
  void choose();
  WorkbookView* view() const { return view_; }
  const std::optional<ItemPick>& pick() const { return pick_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCurrentCell();

  QSqlDatabase db_;
  QString report_;
  WorkbookView* view_;
  QLabel* currentCell_;
  std::optional<ItemPick> pick_;
};

}  // namespace kq
