#pragma once
// The command-line front of the consolidation worksheet: builds the worksheet of a report,
// unit and period (or each period of a range) from the stored figures and prints it.

#include <QStringList>

namespace kq {

inline constexpr const char* kWorksheetUsage =
    "worksheet --report R --unit U --period P [--format table|csv] [--out FILE.xlsx]";

// Prints to stdout; messages and errors go to stderr. --out writes the worksheets, one sheet
// per period, in the format its file name asks for (Excel by default). Returns the process
// exit code: 0, 1 on an error, 2 on a usage error.
int RunWorksheetCommand(const QStringList& args);

}  // namespace kq
