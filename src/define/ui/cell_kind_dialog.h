#pragma once
// The cell-kind dialog "设置单元格类型": the kind of the selected cells in three steps (kind,
// data type, formula type), preselected from the current cell.

#include <QDialog>
#include <optional>

#include "define/cell_kind_choice.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kq {

class CellKindDialog : public QDialog {
  Q_OBJECT

 public:
  // `current` and `text` are the current cell's kind and face text; `timeKind` the report's.
  CellKindDialog(std::optional<CellKind> current, const QString& text, QString timeKind, QWidget* parent = nullptr);

  // The kind chosen; absent for "no change".
  std::optional<CellKind> result() const { return result_; }
  // For a label: the text the choice writes into the cells (may be empty).
  const QString& labelText() const { return labelText_; }

  const KindChoice& choice() const { return choice_; }
  QTabWidget* pages() const { return pages_; }
  QRadioButton* option(const QString& caption) const;  // by its exact caption
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void ChooseGroup(KindGroup group);
  void ChooseDetail(KindDetail detail);
  void ChooseMode(FormulaMode mode);
  void ShowChoice();
  void OkClick();

  QString timeKind_;
  KindChoice choice_;
  std::optional<CellKind> result_;
  QString labelText_;
  QTabWidget* pages_ = nullptr;
  QButtonGroup* groups_ = nullptr;
  QButtonGroup* details_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  QGroupBox* labelBox_ = nullptr;
  QGroupBox* formulaBox_ = nullptr;
  QGroupBox* inputBox_ = nullptr;
  QGroupBox* textModeBox_ = nullptr;
  QGroupBox* numberModeBox_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kq
