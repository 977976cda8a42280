// "worksheet": the consolidation worksheet of a report, unit and period from the stored
// figures, printed as a table or CSV, written to a workbook with --out.

#include "command.h"
#include "worksheet/worksheet_command.h"

KQ_COMMAND("worksheet", kq::kWorksheetUsage, [](const QStringList& args) { return kq::RunWorksheetCommand(args); });
