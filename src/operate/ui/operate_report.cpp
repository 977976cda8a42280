/*
 * Opens a consolidated report for operation through a chain of modal dialogs. If no number is
 * given, a report chooser asks for one; otherwise the given number is checked. Then the
 * unit-and-period chooser runs, and finally the operation window. OperatedPeriodOf turns the
 * chooser's text answers into the numeric period the window loads.
 */
#include "operate/ui/operate_report.h"

#include "env/database.h"
#include "env/messages.h"
#include "operate/report_checks.h"
#include "operate/ui/operation_window.h"
#include "operate/ui/report_chooser.h"

namespace kq {

CurrentPeriod OperatedPeriodOf(const LoadAnswer& answer) {
  // An unknown or empty kind code is treated as monthly.
  const ReportKind kind = ReportKindFromCode(answer.kind).value_or(ReportKind::Monthly);
  // toInt gives 0 for text that is not a number, such as an empty field.
  const auto number = [](const QString& text) { return text.trimmed().toInt(); };
  CurrentPeriod period;
  period.year = answer.year;
  switch (kind) {
    case ReportKind::Annual:
      break;
    case ReportKind::Quarterly:
      period.quarter = number(answer.quarter);
      break;
    case ReportKind::Monthly:
      period.month = number(answer.month);
      break;
    case ReportKind::TenDay:
      period.month = number(answer.month);
      // indexOf gives -1 for text that is not one of the three parts, which makes the day 0. "中旬"
      // gives 1 + 1 = 2.
      period.day = static_cast<int>(QStringList{"上旬", "中旬", "下旬"}.indexOf(answer.tenDay)) + 1;
      break;
    case ReportKind::Weekly:
      period.week = number(answer.week);
      break;
    case ReportKind::Daily:
      period.month = number(answer.month);
      period.day = number(answer.day);
      break;
  }
  return period;
}

void OperateConsolidatedReport(const QString& reportNumber) {
  QString number = reportNumber.trimmed();
  if (number.isEmpty()) {
    ReportChooser chooser(ReportDatabase());
    chooser.exec();
    number = chooser.reportNumber();
    if (number.isEmpty()) return;
  } else if (const Result<ReportDefinition> report = ReadWorkableReport(ReportDatabase(), number); !report) {
    ShowWarning(kPromptCaption, report.error());  // a number given by the caller: no empty chooser for it
    return;
  }
  LoadAnswer answer;
  {
    UnitPeriodChooser chooser(ReportDatabase(), number);
    // Cancelling, or an empty answer, ends here without opening the window.
    if (chooser.exec() != QDialog::Accepted || !chooser.answer()) return;
    answer = *chooser.answer();
  }
  OperationWindow window(ReportDatabase());
  if (!window.LoadReport(number, answer.unit, OperatedPeriodOf(answer))) return;
  window.exec();
}

}  // namespace kq
