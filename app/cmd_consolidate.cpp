// "consolidate": "汇总", "抵销" or "合并" of a consolidated report for a unit and period,
// printed as a table or CSV, saved with --save.

#include "command.h"
#include "operate/report_command.h"

KQ_COMMAND("consolidate", kq::kConsolidateUsage,
           [](const QStringList& args) { return kq::RunReportCommand(kq::ReportCommand::Consolidate, args); });
