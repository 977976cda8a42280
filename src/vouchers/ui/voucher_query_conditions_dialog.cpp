/*
 * Collects the conditions of a voucher-line query: time type, date range, description and unit,
 * and in the detailed part direction, amount range, voucher number, consolidated report and
 * elimination cell. Construction builds the widgets, sets the dates to the current month, fills
 * the unit and report lists and then restores saved texts, so saved values win over the defaults.
 * The dates and time type drive the period labels through showPeriodNumbers, and Enter in the text
 * boxes runs look-ups instead of pressing a default button. Confirm validates, builds the
 * statement from conditions() and the detail scope, accepts, then runs the statement once to
 * report an empty result. texts() serialises conditions() through VoucherQueryConditions, the type
 * restore reads from.
 */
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
#include <QToolButton>
#include <QVBoxLayout>

#include "env/messages.h"
#include "operate/report_lookups.h"
#include "operate/voucher_period.h"
#include "vouchers/ui/elimination_cell_chooser.h"

namespace kq {
namespace {

// Cell button text while no cell is chosen; it comes back when the report change drops the cell.
const QString kCellCaption = QStringLiteral("汉字项目");
// Fixed window heights for the detailed and the simple form, applied by setDetailShown.
constexpr int kDetailedHeight = 380;
constexpr int kSimpleHeight = 229;

// Zero-padded yyyy-MM-dd text is parsed back by showPeriodNumbers, and Confirm compares it as
// text, which matches date order.
QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// E.g. code " 01 " and name " Parent " give "[01]Parent".
QString ListText(const QString& code, const QString& name) {
  return u'[' + code.trimmed() + u']' + name.trimmed();
}

using FindCode = Result<std::optional<CodeAndName>> (*)(QSqlDatabase db, const QString& text);

// Enter in the unit or report box: a typed code, or the beginning of a name, becomes the list
// text of the first match; a list text already chosen stays.
void LookUpInBox(QComboBox* box, QSqlDatabase db, FindCode find, const QString& notFound) {
  const QString text = box->currentText();
  // A text starting with '[' counts as a list entry already chosen and is not looked up again.
  if (text.startsWith(u'[')) return;
  // A failed query and a missing match both end in the not-found hint.
  const std::optional<CodeAndName> found = find(db, text).valueOr(std::nullopt);
  if (!found) {
    ShowInfo(kHintCaption, notFound);
    return;
  }
  box->setCurrentText(ListText(found->code, found->name));
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

VoucherQueryConditionsDialog::VoucherQueryConditionsDialog(QSqlDatabase db, const QStringList& savedTexts, QWidget* parent)
    : QDialog(parent), db_(std::move(db)) {
  setWindowTitle(QStringLiteral("凭证查询条件设置"));
  buildDialog();
  setDetailShown(false);
  timeTypeBox_->setCurrentText(QStringLiteral("月报"));
  const QDate today = QDate::currentDate();
  // In a 30-day month the range runs from day 1 to day 30.
  startDate_->setText(DateText(QDate(today.year(), today.month(), 1)));
  endDate_->setText(DateText(QDate(today.year(), today.month(), today.daysInMonth())));
  fillLists();
  // Saved texts apply only when the list and its first text are non-empty; running after fillLists
  // lets a saved unit replace the default first entry.
  if (!savedTexts.isEmpty() && !savedTexts.front().isEmpty()) restore(savedTexts);
  // A final call covers a restore that changed nothing connected to showPeriodNumbers.
  showPeriodNumbers();
}

void VoucherQueryConditionsDialog::buildDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* simple = new QGridLayout;
  layout->addLayout(simple);

  timeTypeBox_ = new QComboBox(this);
  timeTypeBox_->addItems(VoucherQueryTimeTypes());
  simple->addWidget(Caption(QStringLiteral("时间类型："), this), 0, 0);
  simple->addWidget(timeTypeBox_, 0, 1, 1, 3);

  // Each date field is read-only and filled only through its >> button; every change recomputes
  // the period numbers.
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

  descriptionField_ = new QLineEdit(this);
  simple->addWidget(Caption(QStringLiteral("摘    要："), this), 3, 0);
  simple->addWidget(descriptionField_, 3, 1, 1, 3);
  unitBox_ = new QComboBox(this);
  unitBox_->setEditable(true);
  simple->addWidget(Caption(QStringLiteral("单    位："), this), 4, 0);
  simple->addWidget(unitBox_, 4, 1, 1, 3);

  detailPart_ = new QWidget(this);
  auto* detail = new QGridLayout(detailPart_);
  directionBox_ = new QComboBox(detailPart_);
  directionBox_->setEditable(true);
  directionBox_->addItems({QStringLiteral("借"), QStringLiteral("贷")});
  directionBox_->setCurrentIndex(-1);
  // The filter on the direction's line edit lets a double click switch between 借 and 贷; the box
  // starts blank.
  directionBox_->lineEdit()->installEventFilter(this);
  detail->addWidget(Caption(QStringLiteral("凭证方向："), detailPart_), 0, 0);
  detail->addWidget(directionBox_, 0, 1, 1, 3);
  amountFromField_ = new QLineEdit(detailPart_);
  amountToField_ = new QLineEdit(detailPart_);
  detail->addWidget(Caption(QStringLiteral("金    额："), detailPart_), 1, 0);
  detail->addWidget(amountFromField_, 1, 1);
  detail->addWidget(Caption(QStringLiteral("至"), detailPart_), 1, 2);
  detail->addWidget(amountToField_, 1, 3);
  voucherNoField_ = new QLineEdit(detailPart_);
  detail->addWidget(Caption(QStringLiteral("凭证编号："), detailPart_), 2, 0);
  detail->addWidget(voucherNoField_, 2, 1, 1, 3);
  reportBox_ = new QComboBox(detailPart_);
  reportBox_->setEditable(true);
  detail->addWidget(Caption(QStringLiteral("合并报表："), detailPart_), 3, 0);
  detail->addWidget(reportBox_, 3, 1, 1, 3);
  cellButton_ = new QPushButton(kCellCaption, detailPart_);
  detail->addWidget(Caption(QStringLiteral("抵销单元："), detailPart_), 4, 0);
  detail->addWidget(cellButton_, 4, 1, 1, 3);
  layout->addWidget(detailPart_);

  auto* buttons = new QHBoxLayout;
  detailButton_ = new QPushButton(this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(detailButton_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(timeTypeBox_, &QComboBox::currentTextChanged, this, &VoucherQueryConditionsDialog::showPeriodNumbers);
  connect(descriptionField_, &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupDescription);
  connect(unitBox_->lineEdit(), &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupUnit);
  // The tooltip follows the unit text, so a long list text can be read in full.
  connect(unitBox_, &QComboBox::currentTextChanged, unitBox_, &QWidget::setToolTip);
  connect(reportBox_->lineEdit(), &QLineEdit::returnPressed, this, &VoucherQueryConditionsDialog::LookupReport);
  // With a cell chosen, a report whose code differs from the cell's report drops the cell and
  // resets the button; with none chosen nothing changes.
  connect(reportBox_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (cellId_.isEmpty() || CodeOfListText(text) == cellReport_) return;
    cellReport_.clear();
    cellId_.clear();
    cellButton_->setText(kCellCaption);
    cellButton_->setToolTip(kCellCaption);
  });
  connect(cellButton_, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::ChooseCell);
  connect(detailButton_, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::ToggleDetail);
  connect(ok, &QPushButton::clicked, this, &VoucherQueryConditionsDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter belongs to the look-ups, not to a default button.
  for (QPushButton* button : {detailButton_, ok, cancel, cellButton_}) button->setAutoDefault(false);
}

void VoucherQueryConditionsDialog::fillLists() {
  // A failed list query leaves the box empty instead of failing the dialog.
  for (const CodeAndName& unit : ListUnits(db_).valueOr({})) unitBox_->addItem(ListText(unit.code, unit.name));
  for (const CodeAndName& report : ListConsolidatedReports(db_).valueOr({}))
    reportBox_->addItem(ListText(report.code, report.name));
  // The first entry is selected whenever the list has any.
  unitBox_->setCurrentIndex(unitBox_->count() > 0 ? 0 : -1);
  reportBox_->setCurrentIndex(reportBox_->count() > 0 ? 0 : -1);
  unitBox_->setToolTip(unitBox_->currentText());
}

void VoucherQueryConditionsDialog::restore(const QStringList& texts) {
  const VoucherQueryConditions saved = VoucherQueryConditions::fromTexts(texts);
  timeTypeBox_->setCurrentText(saved.timeType);
  startDate_->setText(saved.startDate);
  endDate_->setText(saved.endDate);
  descriptionField_->setText(saved.description);
  unitBox_->setCurrentText(saved.unit);
  directionBox_->setCurrentText(saved.direction);
  amountFromField_->setText(saved.amountFrom);
  amountToField_->setText(saved.amountTo);
  voucherNoField_->setText(saved.voucherNo);
}

VoucherQueryConditions VoucherQueryConditionsDialog::conditions() const {
  // Brace initialisation fills VoucherQueryConditions in member order, so this order must match
  // its declaration.
  return {timeTypeBox_->currentText(),  startDate_->text(),       endDate_->text(),
          descriptionField_->text(),    unitBox_->currentText(),  directionBox_->currentText(),
          amountFromField_->text(),     amountToField_->text(),   voucherNoField_->text()};
}

QStringList VoucherQueryConditionsDialog::texts() const { return conditions().texts(); }

void VoucherQueryConditionsDialog::setDetailShown(bool shown) {
  detailed_ = shown;
  detailPart_->setVisible(shown);
  detailButton_->setText(shown ? QStringLiteral("简明 ") : QStringLiteral("详细 "));
  detailButton_->setToolTip(shown ? QStringLiteral("一般查询") : QStringLiteral("高级查询"));
  // A fixed height makes the window shrink when the detail part is hidden.
  setFixedHeight(shown ? kDetailedHeight : kSimpleHeight);
}

void VoucherQueryConditionsDialog::ToggleDetail() { setDetailShown(!detailed_); }

void VoucherQueryConditionsDialog::showPeriodNumbers() {
  const QString letter = PeriodLetterOfType(timeTypeBox_->currentText());
  const QDate start = QDate::fromString(startDate_->text(), QStringLiteral("yyyy-MM-dd"));
  const QDate end = QDate::fromString(endDate_->text(), QStringLiteral("yyyy-MM-dd"));
  // Only the J, X and Z letters show the period row; other types hide it and leave the labels
  // unchanged.
  const bool numbered = letter == u"J" || letter == u"X" || letter == u"Z";
  periodRow_->setVisible(numbered);
  if (!numbered) return;
  // The quarter and the week live in the month field, the ten-day period in the day field.
  const auto number = [&letter](const QDate& date) {
    // An unparsable date text leaves its label empty.
    if (!date.isValid()) return QString();
    const PeriodKey parts = VoucherPeriodParts(letter, date);
    return QString::number(letter == u"X" ? parts.day : parts.month);
  };
  periodFrom_->setText(number(start));
  periodTo_->setText(number(end));
  periodUnit_->setText(letter == u"J" ? QStringLiteral("季") : letter == u"X" ? QStringLiteral("旬") : QStringLiteral("周"));
}

QString VoucherQueryConditionsDialog::periodRangeText() const {
  // E.g. from 1 to 3 in quarters gives "1-3季".
  return periodFrom_->text() + u'-' + periodTo_->text() + periodUnit_->text();
}

// isHidden answers for the row itself, so the result holds even before the dialog is shown.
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
  // Activating a date, by double click or Enter, accepts as well.
  connect(calendar, &QCalendarWidget::activated, &picker, &QDialog::accept);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return calendar->selectedDate();
}

void VoucherQueryConditionsDialog::PickStartDate() {
  const QDate today = QDate::currentDate();
  // The picker opens on today, and cancelling it also writes today into the field.
  startDate_->setText(DateText(PickDate(today).value_or(today)));
}

void VoucherQueryConditionsDialog::PickEndDate() {
  const QDate today = QDate::currentDate();
  endDate_->setText(DateText(PickDate(today).value_or(today)));
}

void VoucherQueryConditionsDialog::LookupDescription() {
  // A found description replaces the typed text; no match or a failed query shows the hint.
  if (const std::optional<QString> found =
          FindVoucherDescription(db_, descriptionField_->text()).valueOr(std::nullopt)) {
    descriptionField_->setText(*found);
    return;
  }
  ShowInfo(kHintCaption, QStringLiteral("没有您所查的凭证摘要"));
}

void VoucherQueryConditionsDialog::LookupUnit() {
  LookUpInBox(unitBox_, db_, &FindUnit, QStringLiteral("没有您所查的单位编号或单位名称"));
}

void VoucherQueryConditionsDialog::LookupReport() {
  LookUpInBox(reportBox_, db_, &FindConsolidatedReport, QStringLiteral("没有您所查的合并报表编号或合并报表名称"));
}

void VoucherQueryConditionsDialog::ToggleDirection() {
  // Any text other than 借, blank included, becomes 借.
  const bool debit = directionBox_->currentText() == QStringLiteral("借");
  directionBox_->setCurrentText(debit ? QStringLiteral("贷") : QStringLiteral("借"));
}

std::optional<ItemPick> VoucherQueryConditionsDialog::PickItem(const QString& report) {
  return EliminationCellChooser::Choose(db_, report, 1, 1, this);
}

void VoucherQueryConditionsDialog::ChooseCell() {
  const QString report = CodeOfListText(reportBox_->currentText());
  const std::optional<ItemPick> pick = PickItem(report);
  if (!pick) return;
  // A pick without text puts the default caption back on the button.
  const QString text = pick->text.isEmpty() ? kCellCaption : pick->text;
  cellButton_->setText(text);
  cellButton_->setToolTip(text);
  // A cell the report's structure lacks selects no line: it sets no condition.
  const bool usable = !pick->text.isEmpty() && !pick->id.isEmpty() && pick->id != u"Error";
  // E.g. an id of "Error" shows the pick's text but clears cellReport_ and cellId_.
  cellReport_ = usable ? report : QString();
  cellId_ = usable ? pick->id : QString();
}

void VoucherQueryConditionsDialog::Confirm() {
  if (timeTypeBox_->currentText().isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("时间类型不能为空，请选取一时间类型"));
    return;
  }
  if (startDate_->text().isEmpty() || endDate_->text().isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("日期设置不能为空，请设置查询时间"));
    return;
  }
  // The zero-padded text order equals date order, so a start after the end is refused.
  if (startDate_->text() > endDate_->text()) {
    ShowInfo(kHintCaption, QStringLiteral("日期设置错误，开始日期不能小于结束日期，请从新设置"));
    return;
  }
  VoucherQueryScope scope;
  scope.detailed = detailed_;
  if (detailed_) {
    // Report and cell count only in detailed mode; the simple query ignores them even when set.
    scope.report = reportBox_->currentText();
    scope.cellReport = cellReport_;
    scope.cellId = cellId_;
  }
  // Conditions that cannot select anything (an amount that is no number) list no line.
  statement_ = BuildVoucherQuery(conditions(), scope).value_or(NoVoucherLinesStatement());
  // The dialog accepts before the statement runs; the not-found hint appears after it closes and
  // statement_ is kept either way.
  accept();
  // A failed read and an empty result both give the not-found hint.
  const auto lines = ReadVoucherQueryLines(db_, *statement_);
  if (!lines || lines->empty()) ShowInfo(kHintCaption, QStringLiteral("所查询的凭证不存在"));
}

bool VoucherQueryConditionsDialog::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the direction's line edit is consumed to toggle it; other events pass on.
  if (watched == directionBox_->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
    ToggleDirection();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kq
