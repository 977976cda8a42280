#pragma once
// The table behind TranslateMacros: one entry per macro, one template column per product.

#include <array>

#include "env/sql_product.h"

namespace kq {

// Pieces 0 to 3 of a template: piece 0, then each supplied argument followed by the next piece.
using MacroPieces = std::array<const char*, 4>;

enum MacroKind { kPlainWord = 0, kFunction = 1, kSpecial = 2 };

struct MacroEntry {
  const char* description = "";
  const char* name = "";  // empty: the entry never matches
  const char* example = "";  // kept for help texts, never executed
  MacroKind kind = kPlainWord;
  int argumentCount = 0;
  // One template per named product, in the order of SqlProduct. The first four are those of
  // the suite; SQLite and PostgreSQL are ours.
  std::array<MacroPieces, kNamedSqlProducts> columns{};

  // The template of a product; MS SQL Server's for any other product.
  const MacroPieces& templateFor(SqlProduct product) const;
};

inline constexpr std::size_t kMacroTableSize = 37;
const std::array<MacroEntry, kMacroTableSize>& MacroTable();

}  // namespace kq
