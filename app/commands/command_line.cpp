/*
 * Turns argv into a command run: an optional leading --ini PATH, then the command name and its
 * arguments, which are checked against the command's spec before any application exists. A missing
 * or unknown command prints the command list, and --help prints that command's help. Window
 * commands run inside an application provided by the widgets library, every other command in a
 * QCoreApplication. In both cases the settings file is loaded and the database type set, and
 * commands that need the report database get it opened before they run and closed after.
 */
#include "commands/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

#include "cli/console.h"
#include "cli/options.h"
#include "commands/host_library.h"
#include "env/database.h"
#include "env/ini_file.h"
#include "env/messages.h"
#include "env/settings.h"

namespace kq::commands {

namespace {

struct CommandLine {
  QString iniPath;  // empty: the host directory's KQTYBB.INI
  QString command;
  QStringList args;
};

// --ini is recognised only as the very first argument; --ini without a path, or no command after
// it, gives nullopt. Every argument is decoded from the local 8-bit encoding.
std::optional<CommandLine> Parse(int argc, char** argv) {
  CommandLine line;
  int i = 1;
  if (i < argc && QString::fromLocal8Bit(argv[i]) == QLatin1String("--ini")) {
    if (i + 1 >= argc) return std::nullopt;
    line.iniPath = QString::fromLocal8Bit(argv[i + 1]);
    i += 2;
  }
  if (i >= argc) return std::nullopt;
  line.command = QString::fromLocal8Bit(argv[i++]);
  for (; i < argc; ++i) line.args << QString::fromLocal8Bit(argv[i]);
  return line;
}

// Returns the first command with that name, or nullptr.
const Command* FindCommand(const std::vector<Command>& commands, const QString& name) {
  for (const Command& command : commands) {
    if (command.spec.name == name) return &command;
  }
  return nullptr;
}

// An unknown name is reported first, then every usage line with its summary. The whole text goes
// out through Fail, so listing the commands exits kRefused.
int PrintCommandList(const std::vector<Command>& commands, const QString& unknownCommand = {}) {
  QString text =
      unknownCommand.isEmpty() ? QString() : QStringLiteral("kqtybb: unknown command %1\n").arg(unknownCommand);
  text += QStringLiteral(
      "usage: kqtybb [--ini PATH] COMMAND [ARGS]   (COMMAND --help for its options)\n"
      "commands:\n");
  for (const Command& command : commands) {
    text +=
        QStringLiteral("  ") + cli::UsageLine(command.spec) + QStringLiteral("\n      ") + command.spec.summary + u'\n';
  }
  return cli::Fail(cli::kRefused, text.trimmed());
}

// The reason comes first, then the command's usage line.
int Refuse(const Command& command, const QString& reason) {
  return cli::Fail(cli::kRefused, QStringLiteral("kqtybb %1: %2\nusage: kqtybb [--ini PATH] %3")
                                      .arg(command.spec.name, reason, cli::UsageLine(command.spec)));
}

// The module reads its own copy of the settings: it learns of --ini through the environment.
void UseSettingsFile(const QString& path) {
  // Made absolute so that the path in KQTYBB_INI does not depend on the current directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  OverrideSettingsFile(absolute);
  qputenv("KQTYBB_INI", QFile::encodeName(absolute));
}

// Only ReportDatabase and NewReportDatabase commands get a connection: NewReportDatabase creates a
// missing database file, ReportDatabase refuses one. A failed open is shown as a message and exits
// kCheckFailed; otherwise the database is closed after the command returns its code.
int Run(const Command& command, const cli::Arguments& arguments) {
  if (command.needs != Needs::ReportDatabase && command.needs != Needs::NewReportDatabase)
    return command.run(arguments);
  const MissingDatabaseFile missing =
      command.needs == Needs::NewReportDatabase ? MissingDatabaseFile::Create : MissingDatabaseFile::Refuse;
  if (const Result<> opened = OpenReportDatabase(missing); !opened) {
    ShowInfo(kDatabaseFailedCaption, opened.error());
    return cli::kCheckFailed;
  }
  const int code = command.run(arguments);
  CloseReportDatabase();
  return code;
}

// What a command runs with once its application exists.
struct Invocation {
  const CommandLine& line;
  const Command& command;
  const cli::Arguments& arguments;
};

int RunInApplication(const Invocation& invocation) {
  // Installed first, so messages from reading settings and opening the database reach the console.
  InstallMessageSink(std::make_unique<ConsoleMessageSink>());
  // The --ini file is loaded before TYPE is read, so the database type comes from that file.
  if (!invocation.line.iniPath.isEmpty()) {
    if (!IniFile::load(invocation.line.iniPath))
      return cli::Fail(cli::kRefused,
                       QStringLiteral("kqtybb: cannot read the settings file %1").arg(invocation.line.iniPath));
    UseSettingsFile(invocation.line.iniPath);
  }
  // Upper-cased and cut to eight characters; a missing TYPE gives an empty type.
  SetDatabaseType(ReadSetting("TYPE").value_or(QString()).toUpper().left(8));
  try {
    return Run(invocation.command, invocation.arguments);
  } catch (const std::exception& failure) {
    // An engine that throws has failed; say so rather than die without a word.
    return cli::Fail(cli::kCheckFailed,
                     QStringLiteral("kqtybb %1: %2").arg(invocation.command.spec.name, failure.what()));
  }
}

// The window commands run inside the widget application of libkqtybb_widgets.so, loaded from
// the host directory; it stays loaded until the process ends.
int RunInWidgetApplication(int& argc, char** argv, Invocation& invocation) {
  QString error;
  using RunInApplicationFunction = int (*)(int*, char**, int (*)(void*), void*);
  const auto runIn = reinterpret_cast<RunInApplicationFunction>(
      HostLibraryFunction("libkqtybb_widgets.so", "KqtybbRunInWidgetApplication", error));
  if (runIn == nullptr) return cli::Fail(cli::kCheckFailed, error);
  // The library owns the application and calls back with the invocation pointer, so
  // RunInApplication runs inside it; the invocation lives in RunCommandLine until this call
  // returns.
  return runIn(
      &argc, argv, [](void* context) { return RunInApplication(*static_cast<Invocation*>(context)); }, &invocation);
}

}  // namespace

// Parsing, lookup, argument checks and --help all finish before any application is created.
int RunCommandLine(int& argc, char** argv, const std::vector<Command>& commands) {
  const std::optional<CommandLine> line = Parse(argc, argv);
  if (!line) return PrintCommandList(commands);
  const Command* command = FindCommand(commands, line->command);
  if (command == nullptr) return PrintCommandList(commands, line->command);
  const Result<cli::Arguments> arguments = cli::ParseArguments(command->spec, line->args);
  if (!arguments) return Refuse(*command, arguments.error());
  if (arguments->helpAsked()) {
    cli::Print(cli::HelpText(command->spec));
    return cli::kDone;
  }

  Invocation invocation{*line, *command, *arguments};
  // A window command never gets a QCoreApplication here; the library creates its own application.
  if (command->needs == Needs::Windows) return RunInWidgetApplication(argc, argv, invocation);
  // argc arrives by reference because QCoreApplication keeps a reference to it for its whole life.
  QCoreApplication app(argc, argv);
  return RunInApplication(invocation);
}

// Looks up only the command named on the line, without checking its arguments; nullptr when no
// command is given or the name is unknown.
const Command* NamedCommand(int argc, char** argv, const std::vector<Command>& commands) {
  const std::optional<CommandLine> line = Parse(argc, argv);
  return line ? FindCommand(commands, line->command) : nullptr;
}

}  // namespace kq::commands
