// kqtybb: the suite's host program. `kqtybb [--ini PATH] COMMAND [ARGS]`.

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

#include "command.h"
#include "env/database.h"
#include "env/messages.h"
#include "env/settings.h"
#include "window_commands.h"

namespace {

struct CommandLine {
  QString iniPath;  // empty: the host directory's KQTYBB.INI
  QString command;
  QStringList args;
};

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

int PrintUsage() {
  std::fprintf(stderr, "usage: kqtybb [--ini PATH] COMMAND [ARGS]\ncommands:\n");
  for (const auto& [name, command] : kq::app::Commands()) {
    std::fprintf(stderr, "  %s\n", command.usage.toLocal8Bit().constData());
  }
  return 2;
}

// The module reads its own copy of the settings: it learns of --ini through the environment.
void UseSettingsFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  kq::OverrideSettingsFile(absolute);
  qputenv("KQTYBB_INI", QFile::encodeName(absolute));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<CommandLine> line = Parse(argc, argv);
  if (!line || !kq::app::Commands().contains(line->command)) return PrintUsage();

  const std::unique_ptr<QCoreApplication> app =
      kq::app::IsWindowCommand(line->command) ? std::make_unique<QApplication>(argc, argv)
                                              : std::make_unique<QCoreApplication>(argc, argv);
  kq::InstallMessageSink(std::make_unique<kq::ConsoleMessageSink>());
  if (!line->iniPath.isEmpty()) UseSettingsFile(line->iniPath);
  kq::SetDatabaseType(kq::ReadSetting("TYPE").value_or(QString()).toUpper().left(8));

  return kq::app::Commands().at(line->command).run(line->args);
}
