/*
 * Asks for one consolidating unit of a report and for a period whose parts depend on the report's
 * kind, and hands them back as a LoadAnswer. The constructor reads the report definition, then
 * runs FillUnits, Preset and ShowControlsByKind in that order, and the form rows follow the
 * controls' hidden state. Keys typed into the month, week and day fields pass through eventFilter,
 * which refuses non-digits and, for the month, values outside 1 to 12. SetDate is the common sink
 * of the preset, the calendar button and the date picker; Confirm validates before filling
 * answer_.
 */
#include "operate/ui/unit_period_chooser.h"

#include <QCalendarWidget>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "calc/calendar.h"
#include "env/database.h"
#include "env/messages.h"
#include "env/ui/told_lookup.h"
#include "operate/report_checks.h"
#include "operate/report_definition.h"
#include "operate/report_lookups.h"

namespace kq {
namespace {

const QStringList kTenDays = {QStringLiteral("上旬"), QStringLiteral("中旬"), QStringLiteral("下旬")};

// A printable character that is not a digit (control keys pass).
bool IsNonDigitText(const QString& text) {
  return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit();
}

}  // namespace

// Month and day are clamped first, so a month of 0 becomes 1 and 13 becomes 12. Quarter is (month
// + 2) / 3, e.g. May gives 7 / 3 = 2. Week is the day of the year divided by 7 and rounded up: 8
// January is day 8, giving (8 + 6) / 7 = 2, and 31 December of a leap year is day 366, giving 53.
PresetPeriod PresetFromDate(int year, int month, int day) {
  PresetPeriod preset;
  preset.year = year;
  preset.month = std::clamp(month, 1, 12);
  preset.day = std::clamp(day, 1, 31);
  if (preset.month == 2 && preset.day == 29 && !IsLeapYear(year)) preset.day = 28;
  preset.quarter = (preset.month + 2) / 3;
  preset.tenDay = preset.day <= 10 ? 1 : preset.day <= 20 ? 2 : 3;
  const int daysSinceNewYear = DayOfYear(year, preset.month, preset.day) - 1;
  preset.week = (daysSinceNewYear + 1 + 6) / 7;  // rounded up
  return preset;
}

UnitPeriodChooser::UnitPeriodChooser(QSqlDatabase db, const QString& reportNumber, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), reportNumber_(reportNumber) {
  setWindowTitle(QStringLiteral("请选定报表单位和报表时间"));

  unitList_ = new QListWidget(this);
  yearSpin_ = new QSpinBox(this);
  yearSpin_->setRange(1990, 2100);
  // The year's text cannot be typed into.
  yearSpin_->findChild<QLineEdit*>()->setReadOnly(true);
  monthSpin_ = new QSpinBox(this);
  monthSpin_->setRange(1, 12);
  monthSpin_->findChild<QLineEdit*>()->installEventFilter(this);
  quarterList_ = new QComboBox(this);
  quarterList_->addItems({"1", "2", "3", "4"});
  tenDayList_ = new QComboBox(this);
  tenDayList_->addItems(kTenDays);
  weekList_ = new QComboBox(this);
  weekList_->setEditable(true);
  weekList_->setInsertPolicy(QComboBox::NoInsert);
  for (int week = 1; week <= 53; ++week) weekList_->addItem(QString::number(week));
  weekList_->lineEdit()->installEventFilter(this);
  dayEdit_ = new QLineEdit(this);
  dayEdit_->setReadOnly(true);
  dayEdit_->installEventFilter(this);
  calendarButton_ = new QToolButton(this);
  calendarButton_->setText(QStringLiteral("..."));
  datePicker_ = new QDateEdit(this);
  datePicker_->setCalendarPopup(true);
  datePicker_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

  auto* dayRow = new QWidget(this);
  auto* dayLayout = new QHBoxLayout(dayRow);
  dayLayout->setContentsMargins(0, 0, 0, 0);
  dayLayout->addWidget(dayEdit_);
  dayLayout->addWidget(calendarButton_);
  dayLayout->addWidget(datePicker_);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("年份:"), yearSpin_);
  form->addRow(QStringLiteral("月份:"), monthSpin_);
  form->addRow(QStringLiteral("季度:"), quarterList_);
  form->addRow(QStringLiteral("旬:"), tenDayList_);
  form->addRow(QStringLiteral("周次:"), weekList_);
  form->addRow(QStringLiteral("日期:"), dayRow);

  okButton_ = new QPushButton(QStringLiteral("确认(&Y)"), this);
  exitButton_ = new QPushButton(QStringLiteral("退出(&N)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(exitButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(unitList_);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(okButton_, &QPushButton::clicked, this, &UnitPeriodChooser::Confirm);
  connect(unitList_, &QListWidget::itemDoubleClicked, this, &UnitPeriodChooser::Confirm);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(calendarButton_, &QToolButton::clicked, this, &UnitPeriodChooser::PickDate);
  connect(datePicker_, &QDateEdit::dateChanged, this, &UnitPeriodChooser::SetDate);

  // Without a definition, kind_ keeps its Daily default and kindCode_ stays empty, which Confirm
  // replaces by "Y".
  const std::optional<ReportDefinition> definition = ReadReportDefinition(db_, reportNumber_);
  if (definition) {
    kind_ = definition->kind;
    kindCode_ = definition->kindCode.trimmed();
  }
  FillUnits();
  Preset();
  ShowControlsByKind();
  // isHidden rather than isVisible: the dialog is not shown yet, so isVisible would be false for
  // every control, whereas isHidden reflects the setVisible calls of ShowControlsByKind.
  form->setRowVisible(monthSpin_, !monthSpin_->isHidden());
  form->setRowVisible(quarterList_, !quarterList_->isHidden());
  form->setRowVisible(tenDayList_, !tenDayList_->isHidden());
  form->setRowVisible(weekList_, !weekList_->isHidden());
  form->setRowVisible(dayRow, !dayEdit_->isHidden());
}

void UnitPeriodChooser::FillUnits() {
  for (const CodeAndName& unit : ValueOrTellFailure(ListConsolidatingUnits(db_, reportNumber_)))
    unitList_->addItem(unit.code.leftJustified(10) + unit.name);
  if (unitList_->count() > 0) unitList_->setCurrentRow(0);
}

void UnitPeriodChooser::ShowControlsByKind() {
  // The month shows for the kinds whose period lies inside a month: monthly, ten-day and daily.
  const bool month = kind_ == ReportKind::Monthly || kind_ == ReportKind::TenDay || kind_ == ReportKind::Daily;
  monthSpin_->setVisible(month);
  quarterList_->setVisible(kind_ == ReportKind::Quarterly);
  tenDayList_->setVisible(kind_ == ReportKind::TenDay);
  weekList_->setVisible(kind_ == ReportKind::Weekly);
  const bool day = kind_ == ReportKind::Daily;
  dayEdit_->setVisible(day);
  calendarButton_->setVisible(day);
  datePicker_->setVisible(day);
}

void UnitPeriodChooser::Preset() {
  const SystemPeriod system = ReadSystemPeriod();
  const PresetPeriod preset = PresetFromDate(system.year.toInt(), system.month.toInt(), system.day.toInt());
  yearSpin_->setValue(preset.year);
  monthSpin_->setValue(preset.month);
  // Combo indices are 0-based, hence the - 1; quarter 2 selects index 1.
  quarterList_->setCurrentIndex(preset.quarter - 1);
  tenDayList_->setCurrentIndex(preset.tenDay - 1);
  weekList_->setCurrentIndex(preset.week - 1);
  SetDate(QDate(preset.year, preset.month, preset.day));
}

void UnitPeriodChooser::SetDate(const QDate& date) {
  if (!date.isValid()) return;
  yearSpin_->setValue(date.year());
  monthSpin_->setValue(date.month());
  dayEdit_->setText(QString::number(date.day()));
  // Setting the picker would emit dateChanged, which is connected to this method; blocking it
  // avoids a second, re-entrant run.
  const QSignalBlocker blocker(datePicker_);
  datePicker_->setDate(date);
}

void UnitPeriodChooser::PickDate() {
  QDialog dialog(this);
  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setSelectedDate(datePicker_->date());
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  connect(calendar, &QCalendarWidget::clicked, &dialog, &QDialog::accept);
  // A click on a date closes the calendar and applies that date; closing it any other way leaves
  // the date unchanged.
  if (dialog.exec() == QDialog::Accepted) SetDate(calendar->selectedDate());
}

bool UnitPeriodChooser::FilterMonthKey(const QString& typed) {
  QLineEdit* edit = monthSpin_->findChild<QLineEdit*>();
  if (IsNonDigitText(typed)) {
    ShowInfo(kPromptCaption, QStringLiteral("月份只能由数字表示,请正确输入!"));
    return true;
  }
  if (typed.isEmpty() || !typed.at(0).isDigit()) return false;
  QString next = edit->text();
  // Builds the text the edit would hold after the key: the digit replaces the selection or is
  // inserted at the cursor. E.g. with "1" and the cursor at the end, typing 3 gives "13", which is
  // refused and clears the edit, while typing 2 gives "12" and passes.
  const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  next.replace(start, edit->selectedText().size(), typed);
  const int month = next.toInt();
  if (month >= 1 && month <= 12) return false;
  ShowInfo(kPromptCaption, QStringLiteral("月份的范围是1~12,请您正确输入!"));
  edit->clear();
  return true;
}

bool UnitPeriodChooser::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are examined; returning true swallows the key.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const QString typed = static_cast<QKeyEvent*>(event)->text();
  if (watched == weekList_->lineEdit() && IsNonDigitText(typed)) {
    ShowInfo(kPromptCaption, QStringLiteral("您只能输入整数,请正确输入!"));
    weekList_->setEditText(QString());
    return true;
  }
  if (watched == dayEdit_ && IsNonDigitText(typed)) {
    ShowInfo(kPromptCaption, QStringLiteral("日期只能由数字表示,请正确输入!"));
    return true;
  }
  if (watched == monthSpin_->findChild<QLineEdit*>()) return FilterMonthKey(typed);
  return QDialog::eventFilter(watched, event);
}

void UnitPeriodChooser::Confirm() {
  QListWidgetItem* unit = unitList_->currentItem();
  if (unit == nullptr) {
    ShowWarning(kPromptCaption, QStringLiteral("请选择单位!"));
    return;
  }
  // The report is checked again when confirming; a report that cannot be read closes the whole
  // dialog instead of only warning.
  if (!ReadWorkableReport(db_, reportNumber_)) {
    ShowWarning(kPromptCaption,
                QStringLiteral("您所选定的报表不存在或已被损坏,系统不能读取该报表!\n\r请重新选择其它报表!"));
    reject();
    return;
  }
  // A hidden control answers "0" whatever it holds, so the caller can tell which parts of the
  // period apply.
  const auto shownText = [](const QWidget* control, const QString& text) {
    return control->isHidden() ? QStringLiteral("0") : text;
  };
  if (!weekList_->isHidden()) {
    const QString week = weekList_->currentText().trimmed();
    const int number = week.toInt();
    // toInt gives 0 for non-numeric text, which the range check also refuses.
    if (week.isEmpty() || number <= 0 || number > 53) {
      ShowWarning(kPromptCaption, QStringLiteral("周次的范围是:1 至 53,请您正确确定周次!"));
      return;
    }
  }
  LoadAnswer answer;
  // Undoes the padding added by FillUnits.
  answer.unit = unit->text().left(10).trimmed();
  answer.tenDay = shownText(tenDayList_, tenDayList_->currentText());
  answer.day = shownText(dayEdit_, dayEdit_->text());
  answer.month = shownText(monthSpin_, QString::number(monthSpin_->value()));
  answer.quarter = shownText(quarterList_, quarterList_->currentText());
  answer.week = shownText(weekList_, weekList_->currentText().trimmed());
  answer.year = yearSpin_->value();
  answer.kind = kindCode_.isEmpty() ? QStringLiteral("Y") : kindCode_;
  answer_ = answer;
  accept();
}

}  // namespace kq
