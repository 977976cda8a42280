// kqtybb: the suite's host program, `kqtybb [--ini PATH] COMMAND [ARGS]`. The commands that need
// only QtCore and QtSql run from the program itself; every other one (and the command list)
// from libkqtybb_commands.so in the program's directory, loaded only for them, so that the
// light commands start without the GUI libraries the engines of the others bring.

#include "cli/console.h"
#include "commands/command_line.h"
#include "commands/host_library.h"

int main(int argc, char** argv) {
  using namespace kq::commands;
  if (NamedCommand(argc, argv, HostCommands()) != nullptr) return RunCommandLine(argc, argv, HostCommands());
  QString error;
  const auto runCommandLine = reinterpret_cast<int (*)(int*, char**)>(
      HostLibraryFunction("libkqtybb_commands.so", "KqtybbRunCommandLine", error));
  if (runCommandLine == nullptr) return kq::cli::Fail(kq::cli::kCheckFailed, error);
  return runCommandLine(&argc, argv);
}
