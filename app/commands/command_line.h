#pragma once
// `kqtybb [--ini PATH] COMMAND [ARGS]` run among a list of commands: finds the command, checks
// its arguments against its declaration, reads the settings, opens what the command needs and
// runs it. The exit codes are those of cli/console.h.

#include <vector>

#include "commands/commands.h"

namespace kq::commands {

int RunCommandLine(int& argc, char** argv, const std::vector<Command>& commands);

// The command the line names when it is one of `commands`, otherwise nullptr.
const Command* NamedCommand(int argc, char** argv, const std::vector<Command>& commands);

}  // namespace kq::commands
