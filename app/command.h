#pragma once
// Commands of the host's command line. Each command lives in its own app/cmd_*.cpp and
// registers itself with a file-scope KQ_COMMAND; main() handles "--ini PATH" first.

#include <QStringList>
#include <functional>
#include <map>

namespace kq::app {

struct Command {
  QString usage;  // one line, e.g. "sql TEXT"
  // Arguments after the command name. Returns the process exit code; errors go to stderr.
  std::function<int(const QStringList& args)> run;
};

std::map<QString, Command>& Commands();

struct CommandRegistrar {
  CommandRegistrar(const QString& name, Command command) { Commands()[name] = std::move(command); }
};

}  // namespace kq::app

#define KQ_COMMAND_CAT2(a, b) a##b
#define KQ_COMMAND_CAT(a, b) KQ_COMMAND_CAT2(a, b)
#define KQ_COMMAND(name, usage, fn) \
  static const ::kq::app::CommandRegistrar KQ_COMMAND_CAT(kqCommand_, __LINE__)(name, {usage, fn})
