/*
 * Runs a consolidated-mode audit of one report for one unit and period. A progress window exists
 * only while the run lasts. Afterwards the report window opens with the caller's notice placed
 * above both reports.
 */
#include "calc/audit/ui/run_audit.h"

#include "calc/audit/audit_run.h"
#include "calc/audit/ui/audit_progress_dialog.h"
#include "calc/audit/ui/audit_report_dialog.h"
#include "env/messages.h"

namespace kq {

bool RunAudit(QWidget* parent, const QString& report, const QString& unit, const PeriodKey& period,
              const AuditReportOptions& options) {
  AuditRun audit;
  audit.SetMode(AuditMode::Consolidated);
  audit.SetPeriod(period);
  // The lambda scope destroys the progress dialog as soon as Run returns, before the report window
  // opens.
  const Result<bool> passed = [&] {
    AuditProgressDialog progress(parent);
    audit.SetProgress(&progress);
    return audit.Run({report}, {}, {unit});
  }();
  // A query error is shown as a warning and counts as not passed.
  if (!passed) {
    ShowWarning(QStringLiteral("提示"), passed.error());
    return false;
  }
  // A blank unit returns false without opening the report window.
  if (unit.trimmed().isEmpty()) return false;  // the run has told the user
  // A non-empty notice is followed by a blank line before the report lines.
  const QStringList notice = options.notice.isEmpty() ? QStringList() : QStringList{options.notice, QString()};
  AuditReportDialog reportDialog(notice + audit.fullReport(), notice + audit.failuresReport(), parent);
  if (options.showLine) reportDialog.setLineChooser(options.showLine);
  reportDialog.exec();
  return *passed;
}

}  // namespace kq
