// libkqtybb_commands.so: every command, run by the host program for those it does not carry
// itself. It exports nothing but KqtybbRunCommandLine (commands_library.map).

#include "commands/command_line.h"

extern "C" int KqtybbRunCommandLine(int* argc, char** argv) {
  return kq::commands::RunCommandLine(*argc, argv, kq::commands::AllCommands());
}
