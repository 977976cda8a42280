#pragma once
// The report cell chooser "选择报表单元": a marked copy of a frame in which the user picks the
// cell of a consolidation item, of its corresponding base cell, or of a new elimination item.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

#include "items/cell_choice.h"
#include "items/item_context.h"

class QLabel;

namespace kq {

class WorkbookView;
class Workbook;

struct ChosenCell {
  int row = 0;
  int column = 0;
  QString record;       // the attribute record of the cell in the shown frame
  QString description;  // its heading description
};

class ItemCellChooser : public QDialog {
  Q_OBJECT

 public:
  // `callerFrame` is the consolidated frame open in the definition editor. With a non-zero
  // placement the chooser lies over `callerView` without a caption bar, else it is maximised.
  ItemCellChooser(QSqlDatabase db, const ItemContext& context, const ChooserSettings& settings,
                  const Workbook& callerFrame, int placement = 1, const QWidget* callerView = nullptr,
                  QWidget* parent = nullptr);
  ~ItemCellChooser() override;

  // Copies or loads the frame and marks it. False (after the message) when the base frame
  // cannot be read; the chooser is then not to be shown.
  bool Prepare();

  // Prepares and runs the chooser; the chosen cell, or nothing when cancelled.
  static std::optional<ChosenCell> Choose(QSqlDatabase db, const ItemContext& context,
                                          const ChooserSettings& settings, const Workbook& callerFrame,
                                          const QWidget* callerView, QWidget* parent);

  bool isAccepted() const { return chosen_.has_value(); }
  const std::optional<ChosenCell>& chosen() const { return chosen_; }

  WorkbookView* view() const { return view_; }
  Workbook& book() const;
  QLabel* addressPanel() const { return addressPanel_; }
  QLabel* kindPanel() const { return kindPanel_; }
  QLabel* titlePanel() const { return titlePanel_; }

  // "确定" or a double click: takes the selected cell when the rules allow it.
  void OkClick();

 private:
  void ShowSelectedCell();
  void Place(int placement, const QWidget* callerView);

  QSqlDatabase db_;
  ItemContext context_;
  ChooserSettings settings_;
  const Workbook& callerFrame_;
  WorkbookView* view_ = nullptr;
  QLabel* addressPanel_ = nullptr;
  QLabel* kindPanel_ = nullptr;
  QLabel* titlePanel_ = nullptr;
  std::optional<ChosenCell> chosen_;
};

}  // namespace kq
