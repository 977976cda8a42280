#include "define/ui/new_report_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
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

QString Entry(const QString& number, const QString& name) { return u'[' + number + u']' + name; }

// "[0001]资产负债表" -> "0001"
QString NumberOf(const QString& entry) {
  const qsizetype close = entry.indexOf(u']');
  return entry.startsWith(u'[') && close > 0 ? entry.mid(1, close - 1).trimmed() : QString();
}

QString NameOf(const QString& entry) {
  const qsizetype close = entry.indexOf(u']');
  return close < 0 ? QString() : entry.mid(close + 1);
}

void FillList(QComboBox& list, const QString& sql) {
  QSqlQuery query(ReportDatabase());
  if (!OpenQuery(query, sql).isEmpty()) return;
  while (query.next())
    list.addItem(Entry(query.value(0).toString().trimmed(), query.value(1).toString().trimmed()),
                 query.value(0).toString().trimmed());
}

// Keeps the characters `keep` accepts.
QString Filtered(const QString& text, bool (*keep)(QChar)) {
  QString kept;
  for (const QChar c : text)
    if (keep(c)) kept += c;
  return kept;
}

bool IsNumberCharacter(QChar c) { return c.unicode() < 0x80 && c != u' '; }
bool IsNameCharacter(QChar c) { return c != u'\'' && c != u'"'; }

// Removes what `keep` refuses from the edit as it is typed, keeping the caret in place.
void FilterTyping(QLineEdit* edit, bool (*keep)(QChar)) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, keep](const QString& text) {
    const QString kept = Filtered(text, keep);
    if (kept == text) return;
    const int caret = edit->cursorPosition() - static_cast<int>(text.size() - kept.size());
    edit->setText(kept);
    edit->setCursorPosition(std::max(0, caret));
  });
}

}  // namespace

NewReportDialog::NewReportDialog(const QString& baseReport, QWidget* parent) : QDialog(parent) {
  setObjectName(u"NewReportDialog"_s);
  setWindowTitle(u"新建合并报表"_s);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Edit_BBBH = new QLineEdit(this);
  Edit_BBBH->setMaxLength(kNumberLength);
  Edit_BBNAME = new QLineEdit(this);
  Edit_BBNAME->setMaxLength(kNameLength);
  CBX_BBNO = new QComboBox(this);
  Edit_DYMC = new QLineEdit(this);
  Edit_DYMC->setReadOnly(true);
  CBX_DWNO = new QComboBox(this);
  Edit_DWMC = new QLineEdit(this);
  Edit_DWMC->setReadOnly(true);
  form->addRow(u"合并报表编号："_s, Edit_BBBH);
  form->addRow(u"合并报表名称："_s, Edit_BBNAME);
  form->addRow(u"对应报表编号："_s, CBX_BBNO);
  form->addRow(u"对应报表名称："_s, Edit_DYMC);
  form->addRow(u"合并单位代号："_s, CBX_DWNO);
  form->addRow(u"合并单位名称："_s, Edit_DWMC);
  layout->addLayout(form);
  ReserveGsCB = new QCheckBox(u"保留对应报表运算公式"_s, this);
  ReserveGsCB->setChecked(true);
  layout->addWidget(ReserveGsCB);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(u"确  定"_s, this);
  auto* cancel = new QPushButton(u"取  消"_s, this);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(okButton_, &QPushButton::clicked, this, &NewReportDialog::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  FilterTyping(Edit_BBBH, IsNumberCharacter);
  FilterTyping(Edit_BBNAME, IsNameCharacter);
  for (QWidget* field : std::initializer_list<QWidget*>{Edit_BBBH, Edit_BBNAME, CBX_BBNO, CBX_DWNO})
    field->installEventFilter(this);
  connect(CBX_BBNO, &QComboBox::currentIndexChanged, this, &NewReportDialog::CBX_BBNOChange);
  connect(CBX_DWNO, &QComboBox::currentIndexChanged, this, &NewReportDialog::CBX_DWNOChange);
  FillBaseReports(baseReport.trimmed());
  FillUnits();
}

void NewReportDialog::FillBaseReports(const QString& preselected) {
  FillList(*CBX_BBNO, u"SELECT FBB_NO, FBB_NAME FROM TBB_DBF WHERE FBB_TYPE='Q' "_s + FilterSuffix(0));
  const int index = CBX_BBNO->findData(preselected);
  CBX_BBNO->setCurrentIndex(index >= 0 ? index : (CBX_BBNO->count() > 0 ? 0 : -1));
  CBX_BBNOChange();
}

void NewReportDialog::FillUnits() {
  FillList(*CBX_DWNO, u"SELECT FDW_NO, FDW_NAME FROM TBB_DW "_s + FilterSuffix(1) + u" ORDER BY FDW_TAG"_s);
  const int index = CBX_DWNO->findData(u"11"_s);
  CBX_DWNO->setCurrentIndex(index >= 0 ? index : (CBX_DWNO->count() > 0 ? 0 : -1));
  CBX_DWNOChange();
}

void NewReportDialog::CBX_BBNOChange() {
  if (CBX_BBNO->currentIndex() < 0) return;
  const QString name = NameOf(CBX_BBNO->currentText());
  Edit_DYMC->setText(name);
  Edit_BBNAME->setText(u"合并"_s + name);
}

void NewReportDialog::CBX_DWNOChange() {
  if (CBX_DWNO->currentIndex() >= 0) Edit_DWMC->setText(NameOf(CBX_DWNO->currentText()));
}

bool NewReportDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  if (watched == Edit_BBBH) {
    Edit_BBNAME->setFocus();
  } else if (watched == Edit_BBNAME) {
    CBX_BBNO->setFocus();
    CBX_BBNO->showPopup();
  } else if (watched == CBX_BBNO) {
    CBX_DWNO->setFocus();
  } else if (watched == CBX_DWNO) {
    okButton_->click();
  }
  return true;
}

void NewReportDialog::AskToRetype(const QString& text, QWidget* field) {
  if (AskYesNo(kPromptCaption, text)) {
    field->setFocus();
    return;
  }
  reject();
}

void NewReportDialog::OKBtnClick() {
  NewReportRequest request;
  request.number = Edit_BBBH->text().trimmed();
  request.name = Edit_BBNAME->text().trimmed();
  request.baseReport = NumberOf(CBX_BBNO->currentText());
  request.unit = NumberOf(CBX_DWNO->currentText());
  request.keepFormulas = ReserveGsCB->isChecked();

  if (request.number.isEmpty()) return AskToRetype(u"合并报表编号不能为空,是否重新输入?   "_s, Edit_BBBH);
  if (!IsValidReportNumber(request.number)) {
    ShowInfo(kPromptCaption, u"合并报表编号只能由字母、数字或下划线组成.  "_s);
    Edit_BBBH->setFocus();
    return;
  }
  if (ConsolidatedReportExists(request.number))
    return AskToRetype(u"合并报表编号已存在,是否重新输入?   "_s, Edit_BBBH);
  if (request.name.isEmpty()) return AskToRetype(u"合并报表名称不能为空,是否重新输入?   "_s, Edit_BBNAME);
  if (request.baseReport.isEmpty()) {
    if (!AskYesNo(kPromptCaption, u"对应报表编号不能为空,是否重新输入?   "_s)) return reject();
    CBX_BBNO->setFocus();
    if (CBX_BBNO->count() > 0) {
      CBX_BBNO->setCurrentIndex(0);
      CBX_BBNO->showPopup();
    }
    return;
  }
  if (!BaseReportExists(request.baseReport)) {
    ShowInfo(kPromptCaption, u"对应报表编号不存在.   "_s);
    return;
  }
  if (request.unit.isEmpty()) return AskToRetype(u"请输入合并单位代号,是否重新输入?   "_s, CBX_DWNO);
  if (IsUnitWithoutSubUnits(request.unit) &&
      !AskYesNo(kPromptCaption, u"[ "_s + request.unit + u" ]单位无下级单位, 是否继续?   "_s))
    return;
  if (const std::optional<QString> existing = ExistingConsolidation(request.baseReport, request.unit)) {
    ShowInfo(kPromptCaption, u"个别报表[ "_s + request.baseReport + u" ]已被< 合并单位:  "_s + request.unit +
                           u" >产生合并报表[ "_s + *existing + u" ].   "_s);
    return;
  }
  const std::optional<DerivedReport> derived = DeriveConsolidatedReport(request);
  if (!derived || !StoreConsolidatedReport(request, *derived)) return;
  created_ = request.number;
  accept();
}

void NewConsolidatedReport(const QString& baseReport) {
  QString created;
  {
    NewReportDialog dialog(baseReport);
    dialog.exec();
    created = dialog.createdReport();
  }
  if (!created.isEmpty()) DefineConsolidatedReport(created);
}

}  // namespace kq
