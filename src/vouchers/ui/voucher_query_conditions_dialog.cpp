#include "vouchers/ui/voucher_query_conditions_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "env/database.h"
#include "env/messages.h"
#include "operate/voucher_period.h"
#include "vouchers/ui/elimination_cell_chooser.h"

namespace kq {
namespace {

const QString kCellCaption = QStringLiteral("汉字项目");
constexpr int kDetailedHeight = 380;
constexpr int kSimpleHeight = 229;

QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString ListText(const QString& code, const QString& name) {
  return u'[' + code.trimmed() + u']' + name.trimmed();
}

// The first row of a two-column look-up as a list text; empty when none.
QString FirstListText(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  QSqlQuery query(db);
  if (!OpenOrExec(query, sql, false, values).isEmpty() || !query.next()) return {};
  return ListText(query.value(0).toString(), query.value(1).toString());
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

VoucherQueryConditionsDialog::VoucherQueryConditionsDialog(QSqlDatabase db, const QStringList& savedTexts, QWidget* parent)
    : QDialog(parent), db_(std::move(db)) {
  setWindowTitle(QStringLiteral("凭证查询条件设置"));
  buildDialog();
  setDetailShown(false);
  BBLBComboBox->setCurrentText(QStringLiteral("月报"));
  const QDate today = QDate::currentDate();
  startDate_->setText(DateText(QDate(today.year(), today.month(), 1)));
  endDate_->setText(DateText(QDate(today.year(), today.month(), today.daysInMonth())));
  fillLists();
  if (!savedTexts.isEmpty() && !savedTexts.front().isEmpty()) restore(savedTexts);
  showPeriodNumbers();
}

void VoucherQueryConditionsDialog::buildDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* simple = new QGridLayout;
  layout->addLayout(simple);

  BBLBComboBox = new QComboBox(this);
  BBLBComboBox->addItems(VoucherQueryTimeTypes());
  simple->addWidget(Caption(QStringLiteral("时间类型："), this), 0, 0);
  simple->addWidget(BBLBComboBox, 0, 1, 1, 3);

  const auto dateField = [this](QLineEdit*& field, void (VoucherQueryConditionsDialog::*pick)()) {
    field = new QLineEdit(this);
    field->setReadOnly(true);
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral(">>"));
    connect(button, &QToolButton::clicked, this, pick);
    connect(field, &QLineEdit::textChanged, this, &VoucherQueryConditionsDialog::showPeriodNumbers);
    return button;
  };
  simple->addWidget(Caption(QStringLiteral("日    期："), this), 1, 0);
  QToolButton* startButton = dateField(startDate_, &VoucherQueryConditionsDialog::PickStartDate);
  QToolButton* endButton = dateField(endDate_, &VoucherQueryConditionsDialog::PickEndDate);
  auto* dates = new QHBoxLayout;
  dates->addWidget(startDate_);
  dates->addWidget(startButton);
  dates->addWidget(Caption(QStringLiteral("至"), this));
  dates->addWidget(endDate_);
  dates->addWidget(endButton);
  simple->addLayout(dates, 1, 1, 1, 3);

  periodRow_ = new QWidget(this);
  auto* period = new QHBoxLayout(periodRow_);
  period->setContentsMargins(0, 0, 0, 0);
  periodFrom_ = new QLabel(periodRow_);
  periodTo_ = new QLabel(periodRow_);
  periodUnit_ = new QLabel(periodRow_);
  period->addWidget(new QLabel(QStringLiteral("从："), periodRow_));
  period->addWidget(periodFrom_);
  period->addWidget(new QLabel(QStringLiteral("至"), periodRow_));
  period->addWidget(periodTo_);
  period->addWidget(periodUnit_);
  simple->addWidget(periodRow_, 2, 1, 1, 3);

  Et_Pzzy = new QLineEdit(this);
  simple->addWidget(Caption(QStringLiteral("摘    要："), this), 3, 0);
  simple->addWidget(Et_Pzzy, 3, 1, 1, 3);
  DWComboBox = new QComboBox(this);
  DWComboBox->setEditable(true);
  simple->addWidget(Caption(QStringLiteral("单    位："), this), 4, 0);
  simple->addWidget(DWComboBox, 4, 1, 1, 3);

  detailPart_ = new QWidget(this);
  auto* detail = new QGridLayout(detailPart_);
  CB_Fx = new QComboBox(detailPart_);
  CB_Fx->setEditable(true);
  CB_Fx->addItems({QStringLiteral("借"), QStringLiteral("贷")});
  CB_Fx->setCurrentIndex(-1);
  CB_Fx->lineEdit()->installEventFilter(this);
  detail->addWidget(Caption(QStringLiteral("凭证方向："), detailPart_), 0, 0);
  detail->addWidget(CB_Fx, 0, 1, 1, 3);
  JESta = new QLineEdit(detailPart_);
  JEEnd = new QLineEdit(detailPart_);
  detail->addWidget(Caption(QStringLiteral("金    额："), detailPart_), 1, 0);
  detail->addWidget(JESta, 1, 1);
  detail->addWidget(Caption(QStringLiteral("至"), detailPart_), 1, 2);
  detail->addWidget(JEEnd, 1, 3);
  Et_PzNo = new QLineEdit(detailPart_);
  detail->addWidget(Caption(QStringLiteral("凭证编号："), detailPart_), 2, 0);
  detail->addWidget(Et_PzNo, 2, 1, 1, 3);
  BBNameComboBox = new QComboBox(detailPart_);
  BBNameComboBox->setEditable(true);
  detail->addWidget(Caption(QStringLiteral("合并报表："), detailPart_), 3, 0);
  detail->addWidget(BBNameComboBox, 3, 1, 1, 3);
  Btn_CellText = new QPushButton(kCellCaption, detailPart_);
  detail->addWidget(Caption(QStringLiteral("抵销单元："), detailPart_), 4, 0);
  detail->addWidget(Btn_CellText, 4, 1, 1, 3);
  layout->addWidget(detailPart_);

  auto* buttons = new QHBoxLayout;
  Btn_Detail = new QPushButton(this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(Btn_Detail);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(BBLBComboBox, &QComboBox::currentTextChanged, this, &VoucherQueryConditionsDialog::showPeriodNumbers);
  connect(Et_Pzzy, &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupDescription);
  connect(DWComboBox->lineEdit(), &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupUnit);
  connect(DWComboBox, &QComboBox::currentTextChanged, DWComboBox, &QWidget::setToolTip);
  connect(BBNameComboBox->lineEdit(), &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupReport);
  connect(Btn_CellText, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::ChooseCell);
  connect(Btn_Detail, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::ToggleDetail);
  connect(ok, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter belongs to the look-ups, not to a default button.
  for (QPushButton* button : {Btn_Detail, ok, cancel, Btn_CellText}) button->setAutoDefault(false);
}

void VoucherQueryConditionsDialog::fillLists() {
  QSqlQuery query(db_);
  if (OpenOrExec(query, QStringLiteral("select FDW_NO,FDW_NAME from TBB_DW ") + FilterSuffix(0), false).isEmpty()) {
    while (query.next()) DWComboBox->addItem(ListText(query.value(0).toString(), query.value(1).toString()));
  }
  if (OpenOrExec(query, QStringLiteral("select FHBB_NO,FHBB_NAME from TBB_HDBF ") + FilterSuffix(0), false)
          .isEmpty()) {
    while (query.next()) BBNameComboBox->addItem(ListText(query.value(0).toString(), query.value(1).toString()));
  }
  DWComboBox->setCurrentIndex(DWComboBox->count() > 0 ? 0 : -1);
  BBNameComboBox->setCurrentIndex(BBNameComboBox->count() > 0 ? 0 : -1);
  DWComboBox->setToolTip(DWComboBox->currentText());
}

void VoucherQueryConditionsDialog::restore(const QStringList& texts) {
  const VoucherQueryConditions saved = VoucherQueryConditions::fromTexts(texts);
  BBLBComboBox->setCurrentText(saved.timeType);
  startDate_->setText(saved.startDate);
  endDate_->setText(saved.endDate);
  Et_Pzzy->setText(saved.description);
  DWComboBox->setCurrentText(saved.unit);
  CB_Fx->setCurrentText(saved.direction);
  JESta->setText(saved.amountFrom);
  JEEnd->setText(saved.amountTo);
  Et_PzNo->setText(saved.voucherNo);
}

VoucherQueryConditions VoucherQueryConditionsDialog::conditions() const {
  return {BBLBComboBox->currentText(), startDate_->text(), endDate_->text(), Et_Pzzy->text(),
          DWComboBox->currentText(),   CB_Fx->currentText(), JESta->text(),   JEEnd->text(),
          Et_PzNo->text()};
}

QStringList VoucherQueryConditionsDialog::texts() const { return conditions().texts(); }

void VoucherQueryConditionsDialog::setDetailShown(bool shown) {
  detailed_ = shown;
  detailPart_->setVisible(shown);
  Btn_Detail->setText(shown ? QStringLiteral("简明 ") : QStringLiteral("详细 "));
  Btn_Detail->setToolTip(shown ? QStringLiteral("一般查询") : QStringLiteral("高级查询"));
  setFixedHeight(shown ? kDetailedHeight : kSimpleHeight);
}

void VoucherQueryConditionsDialog::ToggleDetail() { setDetailShown(!detailed_); }

void VoucherQueryConditionsDialog::showPeriodNumbers() {
  const QString letter = PeriodLetterOfType(BBLBComboBox->currentText());
  const QDate start = QDate::fromString(startDate_->text(), QStringLiteral("yyyy-MM-dd"));
  const QDate end = QDate::fromString(endDate_->text(), QStringLiteral("yyyy-MM-dd"));
  const bool numbered = letter == u"J" || letter == u"X" || letter == u"Z";
  periodRow_->setVisible(numbered);
  if (!numbered) return;
  // The quarter and the week live in the month field, the ten-day period in the day field.
  const auto number = [&letter](const QDate& date) {
    if (!date.isValid()) return QString();
    const PeriodKey parts = VoucherPeriodParts(letter, date);
    return QString::number(letter == u"X" ? parts.day : parts.month);
  };
  periodFrom_->setText(number(start));
  periodTo_->setText(number(end));
  periodUnit_->setText(letter == u"J" ? QStringLiteral("季") : letter == u"X" ? QStringLiteral("旬") : QStringLiteral("周"));
}

QString VoucherQueryConditionsDialog::periodRangeText() const {
  return periodFrom_->text() + u'-' + periodTo_->text() + periodUnit_->text();
}

bool VoucherQueryConditionsDialog::periodRangeShown() const { return !periodRow_->isHidden(); }

std::optional<QDate> VoucherQueryConditionsDialog::PickDate(const QDate& start) {
  QDialog picker(this);
  picker.setWindowTitle(QStringLiteral("选择日期"));
  auto* layout = new QVBoxLayout(&picker);
  auto* calendar = new QCalendarWidget(&picker);
  calendar->setSelectedDate(start);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
  connect(calendar, &QCalendarWidget::activated, &picker, &QDialog::accept);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return calendar->selectedDate();
}

void VoucherQueryConditionsDialog::PickStartDate() {
  const QDate today = QDate::currentDate();
  startDate_->setText(DateText(PickDate(today).value_or(today)));
}

void VoucherQueryConditionsDialog::PickEndDate() {
  const QDate today = QDate::currentDate();
  endDate_->setText(DateText(PickDate(today).value_or(today)));
}

void VoucherQueryConditionsDialog::LookupDescription() {
  QSqlQuery query(db_);
  const QString sql = QStringLiteral("select FPZ_DESC from TBB_DXPZ where FPZ_DESC like ? ") + FilterSuffix(0);
  if (OpenOrExec(query, sql, false, {Et_Pzzy->text() + u'%'}).isEmpty() && query.next()) {
    Et_Pzzy->setText(query.value(0).toString().trimmed());
    return;
  }
  ShowInfo(kHintCaption, QStringLiteral("没有您所查的凭证摘要"));
}

void VoucherQueryConditionsDialog::LookupUnit() {
  const QString text = DWComboBox->currentText();
  if (text.startsWith(u'[')) return;
  const QString found = FirstListText(
      db_, QStringLiteral("select FDW_NO,FDW_NAME from TBB_DW where (FDW_NO=? or FDW_NAME like ?) ") + FilterSuffix(0),
      {text, text + u'%'});
  if (found.isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("没有您所查的单位编号或单位名称"));
    return;
  }
  DWComboBox->setCurrentText(found);
}

void VoucherQueryConditionsDialog::LookupReport() {
  const QString text = BBNameComboBox->currentText();
  if (text.startsWith(u'[')) return;
  const QString found = FirstListText(
      db_,
      QStringLiteral("select FHBB_NO,FHBB_NAME from TBB_HDBF where (FHBB_NO=? or FHBB_NAME like ?) ") + FilterSuffix(0),
      {text, text + u'%'});
  if (found.isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("没有您所查的合并报表编号或合并报表名称"));
    return;
  }
  BBNameComboBox->setCurrentText(found);
}

void VoucherQueryConditionsDialog::ToggleDirection() {
  CB_Fx->setCurrentText(CB_Fx->currentText() == QStringLiteral("借") ? QStringLiteral("贷") : QStringLiteral("借"));
}

std::optional<ItemPick> VoucherQueryConditionsDialog::PickItem(const QString& report) {
  return EliminationCellChooser::Choose(db_, report, 1, 1, this);
}

void VoucherQueryConditionsDialog::ChooseCell() {
  const std::optional<ItemPick> pick = PickItem(CodeOfListText(BBNameComboBox->currentText()));
  if (!pick) return;
  const QString text = pick->text.isEmpty() ? kCellCaption : pick->text;
  Btn_CellText->setText(text);
  Btn_CellText->setToolTip(text);
}

void VoucherQueryConditionsDialog::Confirm() {
  if (BBLBComboBox->currentText().isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("时间类型不能为空，请选取一时间类型"));
    return;
  }
  if (startDate_->text().isEmpty() || endDate_->text().isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("日期设置不能为空，请设置查询时间"));
    return;
  }
  if (startDate_->text() > endDate_->text()) {
    ShowInfo(kHintCaption, QStringLiteral("日期设置错误，开始日期不能小于结束日期，请从新设置"));
    return;
  }
  const VoucherQueryScope scope{detailed_, detailed_ ? BBNameComboBox->currentText() : QString()};
  // Conditions that cannot select anything (an amount that is no number) list no line.
  statement_ = BuildVoucherQuery(conditions(), scope)
                   .value_or(BoundStatement{QStringLiteral("select * from TBB_DXPZ where 1=0"), {}});
  accept();
  const auto lines = ReadVoucherQueryLines(db_, *statement_);
  if (!lines || lines->empty()) ShowInfo(kHintCaption, QStringLiteral("所查询的凭证不存在"));
}

bool VoucherQueryConditionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CB_Fx->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
    ToggleDirection();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kq
