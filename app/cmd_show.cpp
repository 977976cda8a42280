// "show": the stored figures of a consolidated report for a unit and period, as the operation
// window shows them after opening.

#include "command.h"
#include "operate/report_command.h"

KQ_COMMAND("show", kq::kShowUsage,
           [](const QStringList& args) { return kq::RunReportCommand(kq::ReportCommand::Show, args); });
