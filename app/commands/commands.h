#pragma once
// The host's commands: one function per command giving its declaration and its body.

#include <functional>
#include <vector>

#include "cli/options.h"

namespace kq::commands {

enum class Needs {
  Nothing,
  ReportDatabase,  // opened from the settings before the command runs, closed after it
  NewReportDatabase,  // the same, a SQLite file created when it does not exist yet
  Windows,         // a QApplication: the command shows the module's windows
};

struct Command {
  cli::CommandSpec spec;
  Needs needs = Needs::Nothing;
  // Returns the exit code (cli::ExitCode); output to stdout, messages to stderr.
  std::function<int(const cli::Arguments&)> run;
};

// Every command, by name.
const std::vector<Command>& AllCommands();
// Those of them that need only QtCore and QtSql: the host program runs them itself.
const std::vector<Command>& HostCommands();

Command AuditCommand();
Command BookCommand();
Command CloseCommand();
Command ConsolidateCommand();
Command CurrencyCommand();
Command DictExprCommand();
Command EquityCommand();
Command ExplainCommand();
Command FetchCommand();
Command FormulaCommand();
Command IcCommand();
Command InitDbCommand();
Command ItemsCommand();
Command PeriodCommand();
Command RatesCommand();
Command ShowCommand();
Command SqlCommand();
Command VouchersListCommand();
Command VouchersUnlockCommand();
Command WorksheetCommand();
std::vector<Command> WindowCommands();  // operate, define, new, vouchers, query

}  // namespace kq::commands
