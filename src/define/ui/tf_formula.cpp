/*
 * A formula editor for one cell. A line edit holds the formula; operator buttons and four fetch
 * buttons insert text into it, and each fetch button opens a chooser. OK accepts only when
 * TestFormula passes against the book. setFetchContext supplies the category, period kind and
 * database; until it is called, the business-data button stays disabled and PickBusinessData does
 * nothing. The other-report path runs two dialogs in turn: TF_SELBB picks a report, unit and
 * period, then TF_OTHERBB builds the reference text that is appended to the formula.
 */
#include "define/ui/tf_formula.h"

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
#include "define/ui/tf_otherbb.h"
#include "define/ui/tf_selbb.h"
#include "env/messages.h"
#include "fetch/ui/twizard.h"

namespace kq {

using namespace Qt::StringLiterals;

TF_FORMULA::TF_FORMULA(const TF1Book& book, const QString& cellAddress, const QString& formula, QWidget* parent)
    : QDialog(parent), book_(book) {
  setObjectName(QStringLiteral("TF_FORMULA"));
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
  // Although hidden, its state is still passed to ReferenceTargetOf in PickOtherReport. It starts
  // unchecked.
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
  connect(okButton_, &QPushButton::clicked, this, &TF_FORMULA::OKBtnClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TF_FORMULA::CreateOperatorButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const QChar op : {u'+', u'-', u'*', u'/'}) {
    auto* button = new QPushButton(QString(op), row);
    button->setFixedWidth(40);
    // op is captured by value for each button. QLineEdit::insert replaces any selected text, so
    // clicking an operator overwrites the selection.
    connect(button, &QPushButton::clicked, this, [this, op] { InsertAtCaret(QString(op)); });
    operatorButtons_ << button;
    layout->addWidget(button);
  }
  layout->addStretch();
  return row;
}

QWidget* TF_FORMULA::CreateFetchGroup() {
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
  connect(ownCellsButton_, &QPushButton::clicked, this, &TF_FORMULA::PickOwnCells);
  connect(systemParameterButton_, &QPushButton::clicked, this, &TF_FORMULA::PickSystemParameter);
  connect(otherReportButton_, &QPushButton::clicked, this, &TF_FORMULA::PickOtherReport);
  connect(businessDataButton_, &QPushButton::clicked, this, &TF_FORMULA::PickBusinessData);
  return group;
}

void TF_FORMULA::setFetchContext(const QString& category, const QString& periodKind, const QString& database) {
  // Trimmed and upper-cased, so " q" counts as category "Q" in FetchesBusinessData.
  category_ = category.trimmed().toUpper();
  periodKind_ = periodKind;
  fetchDatabase_ = database;
  // Checked again on every call, so a later context with another category can disable the button
  // again.
  businessDataButton_->setEnabled(FetchesBusinessData());
}

// Only categories "Q" and "D" fetch business data; any other value, empty included, does not.
bool TF_FORMULA::FetchesBusinessData() const { return category_ == u"Q"_s || category_ == u"D"_s; }

void TF_FORMULA::PickBusinessData() {
  if (!FetchesBusinessData()) return;
  // The wizard is told whether the category is "D". Nothing is inserted when it returns an empty
  // optional.
  const std::optional<QString> call = RunFetchWizard(QString(), periodKind_, category_ == u"D"_s, fetchDatabase_, this);
  if (call) InsertAtCaret(*call);
}

QString TF_FORMULA::formula() const { return formulaEdit_->text().trimmed(); }

// Finds the button by its caption; returns null for any character other than the four operators.
QPushButton* TF_FORMULA::operatorButton(QChar op) const {
  for (QPushButton* button : operatorButtons_)
    if (button->text() == QString(op)) return button;
  return nullptr;
}

// Focus goes back to the edit so the user can keep typing after a button or chooser.
void TF_FORMULA::InsertAtCaret(const QString& text) {
  formulaEdit_->insert(text);
  formulaEdit_->setFocus();
}

void TF_FORMULA::PickOwnCells() {
  ReportCellChooser chooser(book_, this);
  if (chooser.exec() != QDialog::Accepted) return;
  // An accepted chooser with no addresses leaves the formula unchanged.
  if (const QString addresses = chooser.addresses(); !addresses.isEmpty()) InsertAtCaret(addresses);
}

void TF_FORMULA::PickSystemParameter() {
  SystemParameterChooser chooser(this);
  if (chooser.exec() != QDialog::Accepted) return;
  if (const QString call = chooser.call(); !call.isEmpty()) InsertAtCaret(call);
}

void TF_FORMULA::PickOtherReport() {
  // The block destroys the report chooser before the reference picker opens, so only one of the
  // two dialogs exists at a time.
  QString report, unit, token;
  {
    // A consolidated definition refers to the base reports, whose frames the picker reads.
    TF_SELBB chooser(ReportCatalog::Base, baseReport_, this);
    if (chooser.exec() != QDialog::Accepted) return;
    report = chooser.reportNumber();
    unit = chooser.unit();
    token = chooser.periodToken();
  }
  TF_OTHERBB picker(ReferenceTargetOf(baseReport_, report, unit, token, columnOperationCheck_->isChecked()), this);
  // Stops without a change when the picker could not load the referenced report, was not accepted,
  // or produced an empty formula.
  if (!picker.isLoaded() || picker.exec() != QDialog::Accepted || picker.formula().isEmpty()) return;
  // Unlike the other pickers, the reference is appended to the end of the formula rather than
  // inserted at the caret.
  formulaEdit_->setText(formulaEdit_->text() + picker.formula());
  formulaEdit_->setFocus();
}

void TF_FORMULA::OKBtnClick() {
  // formula() is the trimmed text. On failure the message is shown and the dialog stays open with
  // focus in the edit.
  const FormulaCheck check = TestFormula(book_, formula());
  if (!check.ok()) {
    ShowInfo(QStringLiteral("提示:"), check.message);
    formulaEdit_->setFocus();
    return;
  }
  accept();
}

}  // namespace kq
