// "sql TEXT": shows TEXT with its SQL macros translated for the configured database type.

#include <cstdio>

#include "command.h"
#include "env/macros.h"

namespace {

int RunSql(const QStringList& args) {
  if (args.isEmpty()) {
    std::fputs("usage: kqtybb [--ini PATH] sql TEXT\n", stderr);
    return 2;
  }
  const QString translated = kq::TranslateMacros(args.join(QLatin1Char(' ')));
  std::printf("%s\n", translated.toUtf8().constData());
  return 0;
}

}  // namespace

KQ_COMMAND("sql", "sql TEXT", RunSql);
