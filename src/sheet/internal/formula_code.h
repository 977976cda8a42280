#pragma once
// A formula compiled once to reverse Polish code with resolved references (engine internal).

#include "sheet/cell_value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kq {

class Worksheet;

enum class OpCode : std::uint8_t {
  Number, Text, Logical, Error, Missing, Ref, Name,
  Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge,
  Neg, Plus, Percent, Paren, Call
};

struct Instr {
  OpCode op = OpCode::Number;
  std::uint8_t argc = 0;      // Call: number of arguments
  std::uint16_t aux = 0;      // Call: function id; Error: error code; Logical: 0/1
  std::uint32_t index = 0;    // Ref: reference index; Text: text index; Name: name id;
                              // Call of an unknown function: text index of its name
  double number = 0;          // Number
};

enum RefFlag : std::uint8_t {
  kAbsRow1 = 1, kAbsCol1 = 2, kAbsRow2 = 4, kAbsCol2 = 8, kExplicitSheet = 16, kIsRange = 32
};

struct RefData {
  Worksheet* sheet = nullptr;  // nullptr: the reference was deleted (#REF!)
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  std::uint8_t flags = 0;
  // 1 + text index of the sheet name of a reference to a sheet the book does not have yet.
  std::uint16_t pendingSheet = 0;
  bool isRange() const { return (flags & kIsRange) != 0; }
};

struct CompiledFormula {
  std::vector<Instr> code;
  std::vector<RefData> refs;
  std::vector<QString> texts;
};

}  // namespace kq
