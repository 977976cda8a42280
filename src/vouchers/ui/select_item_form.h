#pragma once
// TFmSelectItem "选择合并单元": the frame of a consolidated report shown read-only, from which
// the user picks an elimination cell for a voucher line.

#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

class QLabel;

namespace kq {

class F1BookView;
class TF1Book;

struct ItemPick {
  QString id;    // FHCELL_ID, or "Error" for a cell the report's structure lacks
  QString text;  // "A1=[heading][heading]"
};

class TFmSelectItem : public QDialog {
  Q_OBJECT

 public:
  // Checks the report first: without its frame or its elimination items the user is told
  // and nothing is shown.
  static std::optional<ItemPick> Choose(QSqlDatabase db, const QString& report, int startRow, int startColumn,
                                        QWidget* parent = nullptr);

  TFmSelectItem(QSqlDatabase db, const QString& report, std::shared_ptr<TF1Book> frame, int startRow,
                int startColumn, QWidget* parent = nullptr);

  // "选 择(&S)": the selected cell, accepted when it is an elimination cell.
  void choose();
  F1BookView* view() const { return view_; }
  const std::optional<ItemPick>& pick() const { return pick_; }

 private:
  void showCurrentCell();

  QSqlDatabase db_;
  QString report_;
  F1BookView* view_;
  QLabel* currentCell_;
  std::optional<ItemPick> pick_;
};

}  // namespace kq
