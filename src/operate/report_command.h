#pragma once
// The command-line front of the report operation: "consolidate" runs "汇总", "抵销" or "合并"
// for each period asked for and prints the report; "show" prints what is stored.

#include <QStringList>

namespace kq {

enum class ReportCommand { Show, Consolidate };

inline constexpr const char* kShowUsage = "show --report R --unit U --period P [--format table|csv]";
inline constexpr const char* kConsolidateUsage =
    "consolidate --report R --unit U --period P [--mode sum|eliminate|full] [--save] [--format table|csv]";

// Prints to stdout; messages and errors go to stderr. Returns the process exit code: 0, 1 on
// an error (nothing written), 2 on a usage error.
int RunReportCommand(ReportCommand command, const QStringList& args);

}  // namespace kq
