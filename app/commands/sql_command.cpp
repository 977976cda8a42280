// "sql": a text with its SQL macros translated for the configured database type.

#include "cli/console.h"
#include "commands/commands.h"
#include "env/macros.h"

namespace kq::commands {

Command SqlCommand() {
  return {{QStringLiteral("sql"),
           QStringLiteral("SQL macros translated for the configured database type"),
           {},
           {{QStringLiteral("TEXT"), cli::Count::Words,
             QStringLiteral("the statement; several words are joined by blanks")}}},
          Needs::Nothing,
          [](const cli::Arguments& arguments) {
            cli::PrintLine(TranslateMacros(arguments.positional(QStringLiteral("TEXT"))));
            return int(cli::kDone);
          }};
}

}  // namespace kq::commands
