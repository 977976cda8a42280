/*
 * Builds the full command list once: a fixed set, the host's, four more and the window commands,
 * sorted by name.
 */
#include <algorithm>

#include "commands/commands.h"

namespace kq::commands {

const std::vector<Command>& AllCommands() {
  // The lambda runs on the first call only; every later call returns the same vector.
  static const std::vector<Command> commands = [] {
    std::vector<Command> all = {AuditCommand(),   BookCommand(),         CloseCommand(),          ConsolidateCommand(),
                                ExplainCommand(), FormulaCommand(),      InitDbCommand(),         ItemsCommand(),
                                ShowCommand(),    VouchersListCommand(), VouchersUnlockCommand(), WorksheetCommand()};
    all.insert(all.end(), HostCommands().begin(), HostCommands().end());
    all.push_back(CurrencyCommand());
    all.push_back(EquityCommand());
    all.push_back(IcCommand());
    all.push_back(RatesCommand());
    for (Command& window : WindowCommands()) all.push_back(std::move(window));
    // Sorted by name, so the command list shown on bad input is alphabetical.
    std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.spec.name < b.spec.name; });
    return all;
  }();
  return commands;
}

}  // namespace kq::commands
