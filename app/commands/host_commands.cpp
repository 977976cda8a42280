/*
 * Builds the four commands the host runs itself once, on the first call, and returns that same
 * list afterwards.
 */
#include "commands/commands.h"

namespace kq::commands {

const std::vector<Command>& HostCommands() {
  static const std::vector<Command> commands = {DictExprCommand(), FetchCommand(), PeriodCommand(), SqlCommand()};
  return commands;
}

}  // namespace kq::commands
