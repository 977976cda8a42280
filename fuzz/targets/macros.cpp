// The SQL macro translator: the first byte picks the database product, the rest is the
// statement. The translation must stay linear in the statement's length.

#include "env/macros.h"
#include "fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kq::fuzz::Input input{data, size};
  static const char* const kTypes[] = {"MSSQL", "ORACLE", "DB2", "SYBASE", "SQLITE", "PGSQL"};
  const QString statement = input.rest().text();
  const QString translated = kq::TranslateMacros(statement, QLatin1String(kTypes[input.choice(6)]));
  // Templates add a few dozen characters per macro; duplication at most eight times the text.
  if (translated.size() > 100 * statement.size() + 65536) std::abort();
  return 0;
}
