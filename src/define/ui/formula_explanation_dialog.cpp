/*
 * Shows, read-only, the address, kind, formula and worded explanation of one cell. The constructor
 * builds two read-only line fields, two read-only text boxes and an exit button that rejects the
 * dialog, then calls Explain once with the selection text stripped of '$'. Explain always fills
 * the address and the kind caption, and fills the two boxes only when the cell's kind is a formula
 * kind and the formula sheet holds a non-blank formula for that cell. An exception from
 * DescribeCell or ExplainFormula leaves the explanation box empty while the formula box keeps its
 * text.
 */
#include "define/ui/formula_explanation_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "calc/cell_attribute.h"
#include "sheet/workbook.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

QPlainTextEdit* ReadOnlyBox() {
  auto* box = new QPlainTextEdit;
  box->setReadOnly(true);
  return box;
}

// Fetch formulas of every unit are gathered on "SHEET_ALLGS" when the frame has it.
int FormulaSheet(const Workbook& book) {
  // Only a result above zero selects SHEET_ALLGS; zero or a negative result falls back to the
  // book's current sheet.
  const int all = book.findSheet(u"SHEET_ALLGS"_s);
  return all > 0 ? all : book.Sheet();
}

}  // namespace

FormulaExplanationDialog::FormulaExplanationDialog(const ExplainContext& context, int row, int column,
                                                   const QString& selection, QWidget* parent)
    : QDialog(parent) {
  setObjectName(u"FormulaExplanationDialog"_s);
  setWindowTitle(u"公式说明"_s);
  address_ = new QLineEdit;
  address_->setReadOnly(true);
  kind_ = new QLineEdit;
  kind_->setReadOnly(true);
  formula_ = ReadOnlyBox();
  explanation_ = ReadOnlyBox();
  exit_ = new QPushButton(u"退出"_s);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QHBoxLayout;
  fields->addWidget(address_);
  fields->addWidget(kind_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(formula_);
  layout->addWidget(explanation_);
  layout->addLayout(buttons);
  resize(520, 360);
  // Removing '$' makes an absolute address such as $B$3 show as B3.
  Explain(context, row, column, QString(selection).remove(u'$'));
}

void FormulaExplanationDialog::Explain(const ExplainContext& context, int row, int column, const QString& address) {
  const Workbook& book = context.book;
  address_->setText(u" "_s + address);
  const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, column));
  // A cell whose kind can't be determined shows the Unset caption rather than an empty field.
  kind_->setText(CellKindCaption(kind.value_or(CellKind::Unset)));
  formula_->clear();
  explanation_->clear();
  // Cells that are not formula cells stop here, with only address and kind shown.
  if (!kind || !IsFormulaKind(*kind)) return;
  const QString formula = book.formula(FormulaSheet(book), row, column).trimmed();
  if (formula.isEmpty()) return;
  // One line for the cell, one for the formula: no padding to scroll past.
  formula_->setPlainText(address + u" =\n"_s + formula);
  try {
    explanation_->setPlainText(DescribeCell(book, row, column, context.set) + u" =\n"_s +
                               ExplainFormula(context, formula));
  } catch (const std::exception&) {
    // The formula stays readable above; its explanation is left out.
  }
}

}  // namespace kq
