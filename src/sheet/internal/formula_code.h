#pragma once
// A formula compiled once to reverse Polish code with resolved references (engine internal).

#include "sheet/cell_value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kq {

class Worksheet;

enum class OpCode : std::uint8_t {
  Number, Text, Logical, Error, Missing, Ref, Name, Array,
  Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge,
  Neg, Plus, Percent, Paren, Call
};

struct Instr {
  OpCode op = OpCode::Number;
  std::uint8_t argc = 0;      // Call: number of arguments
  std::uint16_t aux = 0;      // Call: function id; Error: error code; Logical: 0/1
  std::uint32_t index = 0;    // Ref: reference index; Text: text index; Name: name id;
                              // Array: array index; Call of an unknown function: text index
                              // of its name
  double number = 0;          // Number
};

enum RefFlag : std::uint8_t {
  kAbsRow1 = 1, kAbsCol1 = 2, kAbsRow2 = 4, kAbsCol2 = 8, kExplicitSheet = 16, kIsRange = 32,
  // Whole columns ("A:C") span every row, whole rows ("3:5") every column; their spanning
  // ends are marked absolute, so copies and row (column) edits leave them whole.
  kWholeCols = 64, kWholeRows = 128
};

struct RefData {
  Worksheet* sheet = nullptr;  // nullptr: the reference was deleted (#REF!)
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  std::uint8_t flags = 0;
  // 1 + text index of the sheet name of a reference to a sheet the book does not have yet.
  std::uint16_t pendingSheet = 0;
  bool isRange() const { return (flags & kIsRange) != 0; }
};

// An array constant ("{1,2;3,4}"), or an array a formula computed: values row by row.
struct ArrayValue {
  int rows = 0;
  int cols = 0;
  std::vector<CellValue> values;
  const CellValue& at(int row, int col) const { return values[static_cast<std::size_t>(row) * cols + col]; }
};

struct CompiledFormula {
  std::vector<Instr> code;
  std::vector<RefData> refs;
  std::vector<QString> texts;
  std::vector<std::shared_ptr<const ArrayValue>> arrays;
};

}  // namespace kq
