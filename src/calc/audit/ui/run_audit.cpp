#include "calc/audit/ui/run_audit.h"

#include "calc/audit/op_book.h"
#include "calc/audit/ui/progress_frm.h"
#include "calc/audit/ui/sh_form.h"
#include "env/messages.h"

namespace kq {

bool RunAudit(QWidget* parent, const QString& report, const QString& unit, int year, int month, int day) {
  TOpBook book;
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod(0, QString::number(year), QString::number(day), QString::number(month));
  bool passed = false;
  {
    TProgress_Frm progress(parent);
    book.SetProgress(&progress);
    passed = book.Run({report}, {}, {unit});
  }
  if (!book.lastError().isEmpty()) {
    ShowWarning(QStringLiteral("提示"), book.lastError());
    return false;
  }
  if (unit.trimmed().isEmpty()) return false;  // the run has told the user
  TSH_Form form(book.fullReport(), book.failuresReport(), parent);
  form.exec();
  return passed;
}

}  // namespace kq
