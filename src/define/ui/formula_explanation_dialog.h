#pragma once
// The formula explanation "公式说明" of one cell: its address, kind, formula and the formula
// in words. Display only.

#include <QDialog>

#include "define/formula_services.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kq {

class FormulaExplanationDialog : public QDialog {
  Q_OBJECT

 public:
  // The current cell at `row`, `column`; `selection` is the selection's address text.
  FormulaExplanationDialog(const ExplainContext& context, int row, int column, const QString& selection,
                           QWidget* parent = nullptr);

  QLineEdit* addressField() const { return address_; }
  QLineEdit* kindField() const { return kind_; }
  QPlainTextEdit* formulaBox() const { return formula_; }
  QPlainTextEdit* explanationBox() const { return explanation_; }
  QPushButton* exitButton() const { return exit_; }

 private:
  void Explain(const ExplainContext& context, int row, int column, const QString& address);

  QLineEdit* address_ = nullptr;
  QLineEdit* kind_ = nullptr;
  QPlainTextEdit* formula_ = nullptr;
  QPlainTextEdit* explanation_ = nullptr;
  QPushButton* exit_ = nullptr;
};

}  // namespace kq
