/*
 * A dialog for editing the fetch formula of one cell, seeded with its current formula. The
 * operator buttons and the own-cell, system-parameter and business-data pickers insert their text
 * at the caret, while the other-report picker appends its formula to the end. Business data stays
 * disabled until setFetchContext sets category Q or D. OK tests the formula against the book and
 * accepts only a formula that passes.
 */
#include "define/ui/formula_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/formula_test.h"
#include "define/reference_formula.h"
#include "define/ui/formula_choosers.h"
#include "define/ui/other_report_dialog.h"
#include "define/ui/report_reference_chooser.h"
#include "env/messages.h"
#include "fetch/ui/fetch_wizard.h"

namespace kq {

using namespace Qt::StringLiterals;

FormulaDialog::FormulaDialog(const Workbook& book, const QString& cellAddress, const QString& formula, QWidget* parent)
    : QDialog(parent), book_(book) {
  setObjectName(QStringLiteral("FormulaDialog"));
  setWindowTitle(QStringLiteral("取数计算公式"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"当前单元："_s + cellAddress, this));

  auto* formulaRow = new QHBoxLayout;
  formulaRow->addWidget(new QLabel(QStringLiteral("公式："), this));
  formulaEdit_ = new QLineEdit(formula, this);
  formulaEdit_->setMinimumWidth(360);
  formulaRow->addWidget(formulaEdit_);
  layout->addLayout(formulaRow);

  layout->addWidget(CreateOperatorButtons());
  layout->addWidget(CreateFetchGroup());

  // Column operations are composed in the other-report dialog; the switch stays hidden here.
  columnOperationCheck_ = new QCheckBox(QStringLiteral("列运算"), this);
  // Though hidden, its checked state is still passed to ReferenceTargetOf in PickOtherReport.
  columnOperationCheck_->hide();
  layout->addWidget(columnOperationCheck_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(QStringLiteral("确定"), this);
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons);
  connect(okButton_, &QPushButton::clicked, this, &FormulaDialog::OkClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* FormulaDialog::CreateOperatorButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each button inserts its own operator at the caret.
  for (const QChar op : {u'+', u'-', u'*', u'/'}) {
    auto* button = new QPushButton(QString(op), row);
    button->setFixedWidth(40);
    connect(button, &QPushButton::clicked, this, [this, op] { InsertAtCaret(QString(op)); });
    operatorButtons_ << button;
    layout->addWidget(button);
  }
  layout->addStretch();
  return row;
}

QWidget* FormulaDialog::CreateFetchGroup() {
  auto* group = new QGroupBox(QStringLiteral("取数类型"), this);
  auto* layout = new QHBoxLayout(group);
  ownCellsButton_ = new QPushButton(QStringLiteral("表内运算数据"), group);
  otherReportButton_ = new QPushButton(QStringLiteral("表间运算数据"), group);
  businessDataButton_ = new QPushButton(QStringLiteral("业务数据"), group);
  systemParameterButton_ = new QPushButton(QStringLiteral("系统参数"), group);
  // A consolidated report (category "A") has no business data to fetch.
  businessDataButton_->setEnabled(false);
  for (QPushButton* button : {ownCellsButton_, otherReportButton_, businessDataButton_, systemParameterButton_})
    layout->addWidget(button);
  connect(ownCellsButton_, &QPushButton::clicked, this, &FormulaDialog::PickOwnCells);
  connect(systemParameterButton_, &QPushButton::clicked, this, &FormulaDialog::PickSystemParameter);
  connect(otherReportButton_, &QPushButton::clicked, this, &FormulaDialog::PickOtherReport);
  connect(businessDataButton_, &QPushButton::clicked, this, &FormulaDialog::PickBusinessData);
  return group;
}

void FormulaDialog::setFetchContext(const QString& category, const QString& periodKind, const QString& database) {
  // The category is trimmed and upper-cased, so " q " is taken as "Q".
  category_ = category.trimmed().toUpper();
  periodKind_ = periodKind;
  fetchDatabase_ = database;
  businessDataButton_->setEnabled(FetchesBusinessData());
}

bool FormulaDialog::FetchesBusinessData() const { return category_ == u"Q"_s || category_ == u"D"_s; }

void FormulaDialog::PickBusinessData() {
  if (!FetchesBusinessData()) return;
  // The wizard starts with no call, and category "D" sets its flag. A cancelled wizard inserts
  // nothing.
  const std::optional<QString> call = RunFetchWizard(QString(), periodKind_, category_ == u"D"_s, fetchDatabase_, this);
  if (call) InsertAtCaret(*call);
}

// Surrounding spaces are dropped both from the formula that OkClick tests and from the one a
// caller reads.
QString FormulaDialog::formula() const { return formulaEdit_->text().trimmed(); }

// Buttons are found by their text, so any character other than the four operators gives nullptr.
QPushButton* FormulaDialog::operatorButton(QChar op) const {
  for (QPushButton* button : operatorButtons_)
    if (button->text() == QString(op)) return button;
  return nullptr;
}

void FormulaDialog::InsertAtCaret(const QString& text) {
  // QLineEdit::insert replaces any selected text, and focus returns to the edit so typing can go
  // on.
  formulaEdit_->insert(text);
  formulaEdit_->setFocus();
}

void FormulaDialog::PickOwnCells() {
  ReportCellChooser chooser(book_, this);
  if (chooser.exec() != QDialog::Accepted) return;
  if (const QString addresses = chooser.addresses(); !addresses.isEmpty()) InsertAtCaret(addresses);
}

void FormulaDialog::PickSystemParameter() {
  SystemParameterChooser chooser(this);
  if (chooser.exec() != QDialog::Accepted) return;
  if (const QString call = chooser.call(); !call.isEmpty()) InsertAtCaret(call);
}

void FormulaDialog::PickOtherReport() {
  // The chooser lives in its own block and is closed before the reference dialog opens; only its
  // three values are kept.
  QString report, unit, token;
  {
    // A consolidated definition refers to the base reports, whose frames the picker reads.
    ReportReferenceChooser chooser(ReportCatalog::Base, baseReport_, this);
    if (chooser.exec() != QDialog::Accepted) return;
    report = chooser.reportNumber();
    unit = chooser.unit();
    token = chooser.periodToken();
  }
  OtherReportDialog picker(ReferenceTargetOf(baseReport_, report, unit, token, columnOperationCheck_->isChecked()), this);
  // A reference dialog that failed to load, was cancelled, or returned an empty formula leaves the
  // edit unchanged.
  if (!picker.isLoaded() || picker.exec() != QDialog::Accepted || picker.formula().isEmpty()) return;
  // The reference formula is appended to the end of the text, whatever the caret position.
  formulaEdit_->setText(formulaEdit_->text() + picker.formula());
  formulaEdit_->setFocus();
}

void FormulaDialog::OkClick() {
  // A formula that fails the test keeps the dialog open with the test's message and focus on the
  // edit.
  const FormulaCheck check = TestFormula(book_, formula());
  if (!check.ok()) {
    ShowInfo(QStringLiteral("提示:"), check.message);
    formulaEdit_->setFocus();
    return;
  }
  accept();
}

}  // namespace kq
