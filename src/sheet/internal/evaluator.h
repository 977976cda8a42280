#pragma once
// Stack machine running compiled formulas (engine internal).

#include "sheet/cell_value.h"
#include "sheet/internal/formula_code.h"
#include "sheet/internal/sheet_cells.h"

#include <QString>
#include <memory>
#include <vector>

namespace kq {

class Worksheet;
struct BookEngine;

struct EvalItem {
  enum class Kind : std::uint8_t { Empty, Number, Text, Logical, Error, Ref, Missing, Array };
  Kind kind = Kind::Empty;
  ErrorCode error = ErrorCode::Value;
  double number = 0;
  QString text;
  Worksheet* sheet = nullptr;  // Ref: the range
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  std::shared_ptr<const ArrayValue> array;  // Array

  static EvalItem num(double value) {
    EvalItem item;
    item.kind = Kind::Number;
    item.number = value;
    return item;
  }
  static EvalItem str(const QString& value) {
    EvalItem item;
    item.kind = Kind::Text;
    item.text = value;
    return item;
  }
  static EvalItem boolean(bool value) {
    EvalItem item;
    item.kind = Kind::Logical;
    item.number = value ? 1 : 0;
    return item;
  }
  static EvalItem of(std::shared_ptr<const ArrayValue> value) {
    EvalItem item;
    item.kind = Kind::Array;
    item.array = std::move(value);
    return item;
  }
  static EvalItem of(const CellValue& value);  // a scalar
  static EvalItem err(ErrorCode code) {
    EvalItem item;
    item.kind = Kind::Error;
    item.error = code;
    return item;
  }
  bool isRef() const { return kind == Kind::Ref; }
  bool isArray() const { return kind == Kind::Array; }
  bool isError() const { return kind == Kind::Error; }
  bool isSingleCell() const { return row1 == row2 && col1 == col2; }
};

// A number or an error, from a coercion.
struct NumberOrError {
  double value = 0;
  ErrorCode error = ErrorCode::Value;
  bool ok = true;
  static NumberOrError fail(ErrorCode code) { return {0, code, false}; }
};

class Evaluator {
 public:
  explicit Evaluator(BookEngine& engine) : engine_(engine) {}

  // Runs a formula written at (sheet, row, col) and returns its value.
  CellValue run(const CompiledFormula& formula, Worksheet* sheet, int row, int col);

  std::vector<EvalItem>& stack() { return stack_; }
  BookEngine& engine() { return engine_; }

  // Coercions used by operators and functions.
  EvalItem scalar(const EvalItem& item) const;  // dereferences a reference; an array's first value
  EvalItem cellItem(Worksheet* sheet, int row, int col) const;
  static EvalItem slotItem(const SheetCells& cells, const CellSlot* slot);
  static NumberOrError toNumber(const EvalItem& scalarItem);
  static QString toText(const EvalItem& scalarItem);
  static NumberOrError toLogical(const EvalItem& scalarItem);  // value 1 or 0
  static CellValue toCellValue(const EvalItem& scalarItem);

 private:
  void runCode(const CompiledFormula& formula);
  void binary(OpCode op);
  static EvalItem binaryScalar(OpCode op, const EvalItem& left, const EvalItem& right);
  static EvalItem unaryScalar(OpCode op, const EvalItem& operand);
  void pushName(std::uint32_t nameId);

  BookEngine& engine_;
  std::vector<EvalItem> stack_;
  Worksheet* sheet_ = nullptr;  // position of the formula being run
  int row_ = 0;
  int col_ = 0;
  int nameDepth_ = 0;
};

// Number as text in a formula (concatenation, text functions): 15 significant digits.
QString FormulaNumberText(double value);
// Text to number for arithmetic: trimmed number, optionally with a trailing %.
std::optional<double> TextToNumber(const QString& text);

}  // namespace kq
