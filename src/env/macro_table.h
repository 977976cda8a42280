#pragma once
// The table behind TranslateMacros: one entry per macro, one template column per product.

#include <QString>
#include <array>

namespace kq {

// Template columns. The first four are those of the suite; SQLite and PostgreSQL are ours.
enum class MacroColumn { MsSql, Sybase, Oracle, Db2, Sqlite, Postgres, Count };
inline constexpr std::size_t kMacroColumnCount = static_cast<std::size_t>(MacroColumn::Count);

// Pieces 0 to 3 of a template: piece 0, then each supplied argument followed by the next piece.
using MacroPieces = std::array<const char*, 4>;

enum MacroKind { kPlainWord = 0, kFunction = 1, kSpecial = 2 };

struct MacroEntry {
  const char* description = "";
  const char* name = "";  // empty: the entry never matches
  const char* example = "";  // kept for help texts, never executed
  MacroKind kind = kPlainWord;
  int argumentCount = 0;
  std::array<MacroPieces, kMacroColumnCount> columns{};
};

inline constexpr std::size_t kMacroTableSize = 37;
const std::array<MacroEntry, kMacroTableSize>& MacroTable();

// The column for a database type ("MSSQL", "ORACLE", ...); MS SQL Server's for empty or unknown types.
MacroColumn MacroColumnFor(const QString& databaseType);

}  // namespace kq
