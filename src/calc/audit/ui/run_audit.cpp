#include "calc/audit/ui/run_audit.h"

#include "calc/audit/audit_run.h"
#include "calc/audit/ui/audit_progress_dialog.h"
#include "calc/audit/ui/audit_report_dialog.h"
#include "env/messages.h"

namespace kq {

bool RunAudit(QWidget* parent, const QString& report, const QString& unit, int year, int month, int day) {
  AuditRun book;
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod(0, QString::number(year), QString::number(day), QString::number(month));
  bool passed = false;
  {
    AuditProgressDialog progress(parent);
    book.SetProgress(&progress);
    passed = book.Run({report}, {}, {unit});
  }
  if (!book.lastError().isEmpty()) {
    ShowWarning(QStringLiteral("提示"), book.lastError());
    return false;
  }
  if (unit.trimmed().isEmpty()) return false;  // the run has told the user
  AuditReportDialog form(book.fullReport(), book.failuresReport(), parent);
  form.exec();
  return passed;
}

}  // namespace kq
