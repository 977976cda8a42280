/*
 * Collects and checks the number, name, base report and consolidating unit of a new consolidated
 * report, then derives and stores its definition. The constructor fills both lists from the
 * database, preselecting the given base report and unit "11". Each selection change copies the
 * name part of the "[number]name" entry into a read-only field, and choosing a base report also
 * proposes a report name. Return/Enter moves the focus field by field and ends by clicking OK.
 * OkClick checks in a fixed order and stops at the first failure; only after derive and store
 * succeed does it record the number and accept, so NewConsolidatedReport can open the editor.
 */
#include "define/ui/new_report_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "define/new_report.h"
#include "define/ui/define_report_window.h"
#include "env/database.h"
#include "env/messages.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// FHBB_NO holds four characters.
constexpr int kNumberLength = 4;
constexpr int kNameLength = 60;

// Entry("0001", "资产负债表") gives "[0001]资产负债表", the text NumberOf and NameOf take apart again.
QString Entry(const QString& number, const QString& name) { return u'[' + number + u']' + name; }

// "[0001]资产负债表" -> "0001"
QString NumberOf(const QString& entry) {
  const qsizetype close = entry.indexOf(u']');
  // Text without a leading '[' or with ']' first gives an empty number, which OkClick treats as
  // nothing chosen.
  return entry.startsWith(u'[') && close > 0 ? entry.mid(1, close - 1).trimmed() : QString();
}

QString NameOf(const QString& entry) {
  const qsizetype close = entry.indexOf(u']');
  // Everything after the first ']': "[0001]资产负债表" gives "资产负债表"; with no ']' the name is empty.
  return close < 0 ? QString() : entry.mid(close + 1);
}

void FillList(QComboBox& list, const Result<std::vector<NumberAndName>>& entries) {
  // A failed read is reported and leaves the list without entries.
  if (!entries) return ShowInfo(kQueryFailedCaption, kQueryFailedMessage);
  // The number is also stored as item data, so findData can preselect an entry by number.
  for (const NumberAndName& entry : *entries) list.addItem(Entry(entry.number, entry.name), entry.number);
}

// Keeps the characters `keep` accepts.
QString Filtered(const QString& text, bool (*keep)(QChar)) {
  QString kept;
  for (const QChar c : text)
    if (keep(c)) kept += c;
  return kept;
}

// Accepts any ASCII character except space; the stricter letter, digit and underscore rule is
// checked by IsValidReportNumber in OkClick.
bool IsNumberCharacter(QChar c) { return c.unicode() < 0x80 && c != u' '; }
bool IsNameCharacter(QChar c) { return c != u'\'' && c != u'"'; }

// Removes what `keep` refuses from the edit as it is typed, keeping the caret in place.
void FilterTyping(QLineEdit* edit, bool (*keep)(QChar)) {
  // textEdited is emitted only for user edits, not for setText, so writing the filtered text below
  // doesn't run the filter again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, keep](const QString& text) {
    const QString kept = Filtered(text, keep);
    if (kept == text) return;
    // The caret moves back by the number of removed characters: typing a space into "ab" at
    // position 1 gives "a b" with the caret at 2, which becomes "ab" with the caret at 1.
    const int caret = edit->cursorPosition() - static_cast<int>(text.size() - kept.size());
    edit->setText(kept);
    // Clamped at 0 in case more characters were removed than lay before the caret.
    edit->setCursorPosition(std::max(0, caret));
  });
}

}  // namespace

NewReportDialog::NewReportDialog(const QString& baseReport, QWidget* parent) : QDialog(parent) {
  setObjectName(u"NewReportDialog"_s);
  setWindowTitle(u"新建合并报表"_s);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  numberEdit_ = new QLineEdit(this);
  numberEdit_->setMaxLength(kNumberLength);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setMaxLength(kNameLength);
  baseReportList_ = new QComboBox(this);
  baseReportName_ = new QLineEdit(this);
  baseReportName_->setReadOnly(true);
  unitList_ = new QComboBox(this);
  unitName_ = new QLineEdit(this);
  unitName_->setReadOnly(true);
  form->addRow(u"合并报表编号："_s, numberEdit_);
  form->addRow(u"合并报表名称："_s, nameEdit_);
  form->addRow(u"对应报表编号："_s, baseReportList_);
  form->addRow(u"对应报表名称："_s, baseReportName_);
  form->addRow(u"合并单位代号："_s, unitList_);
  form->addRow(u"合并单位名称："_s, unitName_);
  layout->addLayout(form);
  keepFormulasCheck_ = new QCheckBox(u"保留对应报表运算公式"_s, this);
  keepFormulasCheck_->setChecked(true);
  layout->addWidget(keepFormulasCheck_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(u"确  定"_s, this);
  auto* cancel = new QPushButton(u"取  消"_s, this);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(okButton_, &QPushButton::clicked, this, &NewReportDialog::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  FilterTyping(numberEdit_, IsNumberCharacter);
  FilterTyping(nameEdit_, IsNameCharacter);
  // These four fields are watched for Return/Enter by eventFilter, which moves the focus from one
  // to the next.
  for (QWidget* field : std::initializer_list<QWidget*>{numberEdit_, nameEdit_, baseReportList_, unitList_})
    field->installEventFilter(this);
  connect(baseReportList_, &QComboBox::currentIndexChanged, this, &NewReportDialog::BaseReportChosen);
  connect(unitList_, &QComboBox::currentIndexChanged, this, &NewReportDialog::UnitChosen);
  FillBaseReports(baseReport.trimmed());
  // BaseReportChosen is called explicitly because setCurrentIndex emits no signal when the index
  // doesn't change, and the name fields must still be filled.
  FillUnits();
}

void NewReportDialog::FillBaseReports(const QString& preselected) {
  FillList(*baseReportList_, FixedRowBaseReports());
  const int index = baseReportList_->findData(preselected);
  // Falls back to the first entry when the preselected number isn't listed, and to no selection on
  // an empty list.
  baseReportList_->setCurrentIndex(index >= 0 ? index : (baseReportList_->count() > 0 ? 0 : -1));
  BaseReportChosen();
}

void NewReportDialog::FillUnits() {
  FillList(*unitList_, ConsolidatingUnits());
  // Unit "11" is preselected when the list has it, else the first unit.
  const int index = unitList_->findData(u"11"_s);
  unitList_->setCurrentIndex(index >= 0 ? index : (unitList_->count() > 0 ? 0 : -1));
  UnitChosen();
}

void NewReportDialog::BaseReportChosen() {
  // With nothing selected the name fields keep their text.
  if (baseReportList_->currentIndex() < 0) return;
  const QString name = NameOf(baseReportList_->currentText());
  baseReportName_->setText(name);
  // Overwrites any name typed so far: base name "资产负债表" proposes "合并资产负债表".
  nameEdit_->setText(u"合并"_s + name);
}

void NewReportDialog::UnitChosen() {
  if (unitList_->currentIndex() >= 0) unitName_->setText(NameOf(unitList_->currentText()));
}

bool NewReportDialog::eventFilter(QObject* watched, QEvent* event) {
  // Every event other than a key press goes to the default handling.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  if (watched == numberEdit_) {
    nameEdit_->setFocus();
  } else if (watched == nameEdit_) {
    baseReportList_->setFocus();
    // The base report list opens its popup so the choice can be made from the keyboard.
    baseReportList_->showPopup();
  } else if (watched == baseReportList_) {
    unitList_->setFocus();
  } else if (watched == unitList_) {
    // On the last field Return submits through the same path as clicking OK.
    okButton_->click();
  }
  // Return/Enter on a watched field is consumed here, so it reaches neither the field nor the
  // dialog.
  return true;
}

void NewReportDialog::AskToRetype(const QString& text, QWidget* field) {
  if (AskYesNo(kPromptCaption, text)) {
    field->setFocus();
    return;
  }
  // No closes the whole dialog without creating a report.
  reject();
}

void NewReportDialog::OkClick() {
  NewReportRequest request;
  request.number = numberEdit_->text().trimmed();
  request.name = nameEdit_->text().trimmed();
  // Numbers are parsed back from the shown entry text with NumberOf.
  request.baseReport = NumberOf(baseReportList_->currentText());
  request.unit = NumberOf(unitList_->currentText());
  request.keepFormulas = keepFormulasCheck_->isChecked();

  // Checks run in order: number empty, number format, number taken, name, base report, unit, unit
  // without sub-units, existing consolidation; the first failure stops the rest.
  if (request.number.isEmpty()) return AskToRetype(u"合并报表编号不能为空,是否重新输入?   "_s, numberEdit_);
  if (!IsValidReportNumber(request.number)) {
    ShowInfo(kPromptCaption, u"合并报表编号只能由字母、数字或下划线组成.  "_s);
    numberEdit_->setFocus();
    return;
  }
  if (ConsolidatedReportExists(request.number))
    return AskToRetype(u"合并报表编号已存在,是否重新输入?   "_s, numberEdit_);
  if (request.name.isEmpty()) return AskToRetype(u"合并报表名称不能为空,是否重新输入?   "_s, nameEdit_);
  if (request.baseReport.isEmpty()) {
    // Unlike AskToRetype, Yes here also selects the first base report and opens the list.
    if (!AskYesNo(kPromptCaption, u"对应报表编号不能为空,是否重新输入?   "_s)) return reject();
    baseReportList_->setFocus();
    if (baseReportList_->count() > 0) {
      baseReportList_->setCurrentIndex(0);
      baseReportList_->showPopup();
    }
    return;
  }
  // An unknown base report only informs; the dialog stays open.
  if (!BaseReportExists(request.baseReport)) {
    ShowInfo(kPromptCaption, u"对应报表编号不存在.   "_s);
    return;
  }
  if (request.unit.isEmpty()) return AskToRetype(u"请输入合并单位代号,是否重新输入?   "_s, unitList_);
  // A unit without sub-units is accepted only on Yes; No keeps the dialog open for another choice.
  if (IsUnitWithoutSubUnits(request.unit) &&
      !AskYesNo(kPromptCaption, u"[ "_s + request.unit + u" ]单位无下级单位, 是否继续?   "_s))
    return;
  // A base report is refused when this unit has already produced a consolidated report from it,
  // whose number the message names.
  if (const std::optional<QString> existing = ExistingConsolidation(request.baseReport, request.unit)) {
    ShowInfo(kPromptCaption, u"个别报表[ "_s + request.baseReport + u" ]已被< 合并单位:  "_s + request.unit +
                           u" >产生合并报表[ "_s + *existing + u" ].   "_s);
    return;
  }
  const std::optional<DerivedReport> derived = DeriveConsolidatedReport(request);
  // A failed derive or store keeps the dialog open and created_ empty.
  if (!derived || !StoreConsolidatedReport(request, *derived)) return;
  created_ = request.number;
  accept();
}

void NewConsolidatedReport(const QString& baseReport, const ItemDialogs& itemDialogs) {
  QString created;
  {
    NewReportDialog dialog(baseReport);
    dialog.exec();
    created = dialog.createdReport();
  }
  // Cancel, a No answer or a failed store leaves created empty, and no editor opens.
  if (!created.isEmpty()) DefineConsolidatedReport(created, itemDialogs);
}

}  // namespace kq
