/*
 * Runs compiled formulas on a value stack and converts between cell values and evaluation items.
 * run records the sheet, row and column a formula is evaluated at and hands the code to runCode.
 * runCode pushes literals, references and names and applies operators and function calls in place
 * on the stack. run then reduces the top item to one cell value and restores its earlier state, so
 * a nested run leaves the outer one intact. Operators with array operands go value by value
 * through MapArray, and comparisons rank the types before comparing the values.
 */
#include "sheet/internal/evaluator.h"

#include "sheet/internal/book_engine.h"
#include "sheet/internal/functions.h"
#include "sheet/worksheet.h"

#include <cmath>
#include <cstdio>

namespace kq {

namespace {

using Kind = EvalItem::Kind;

// Type order of comparisons: numbers < texts < logicals.
int TypeRank(Kind kind) {
  // Every other kind ranks with numbers; empty sides are turned into a typed value before any rank
  // is taken.
  switch (kind) {
    case Kind::Text: return 1;
    case Kind::Logical: return 2;
    default: return 0;
  }
}

// Numbers equal to 15 significant digits compare equal, as the spreadsheet shows them:
// 0.1+0.2=0.3 is TRUE, so sums of amounts check against their totals.
int CompareNumbers(double a, double b) {
  if (a == b) return 0;
  // The tolerance is relative. 0.1+0.2 is 0.30000000000000004, about 5.6e-17 off, which is within
  // 1e-15 × 0.3, so it equals 0.3. Zero against any nonzero number never falls within the
  // tolerance.
  if (std::fabs(a - b) <= 1e-15 * std::max(std::fabs(a), std::fabs(b))) return 0;
  return a < b ? -1 : 1;
}

EvalItem NumberResult(double value) {
  // Infinity or NaN from overflow or invalid arithmetic becomes #NUM!.
  if (!std::isfinite(value)) return EvalItem::err(ErrorCode::Num);
  return EvalItem::num(value);
}

// fn(a, b) for the values of two arrays side by side; a side without an array (nullptr) is
// a scalar fn supplies itself. As in the spreadsheet, an array of one row (column) is repeated
// down (across) to the other's size; positions only one array has are #N/A.
template <class F>
std::shared_ptr<const ArrayValue> MapArray(const ArrayValue* left, const ArrayValue* right, F&& fn) {
  auto result = std::make_shared<ArrayValue>();
  // Each dimension of the result is the larger of the two sides, with a missing side counting as
  // 1×1. For example, left 2×2 and right 3×1 give 3×2: the right column repeats across, and row
  // index 2 exists only on the right, so its values are #N/A.
  result->rows = std::max(left ? left->rows : 1, right ? right->rows : 1);
  result->cols = std::max(left ? left->cols : 1, right ? right->cols : 1);
  result->values.reserve(static_cast<std::size_t>(result->rows) * result->cols);
  auto value = [](const ArrayValue* array, int row, int col) -> std::optional<EvalItem> {
    // A side without an array yields a placeholder; fn ignores it and uses its own scalar instead.
    if (!array) return EvalItem{};
    const int r = array->rows == 1 ? 0 : row;
    const int c = array->cols == 1 ? 0 : col;
    if (r >= array->rows || c >= array->cols) return std::nullopt;
    return EvalItem::of(array->at(r, c));
  };
  for (int row = 0; row < result->rows; ++row) {
    for (int col = 0; col < result->cols; ++col) {
      const auto a = value(left, row, col);
      const auto b = value(right, row, col);
      // Each result is stored as a cell value, so an empty result becomes 0 and a non-finite
      // number becomes #NUM!.
      result->values.push_back(a && b ? Evaluator::toCellValue(fn(*a, *b)) : CellValue::error(ErrorCode::NA));
    }
  }
  return result;
}

}  // namespace

QString FormulaNumberText(double value) {
  // Zero, -0 included, is handled first.
  if (value == 0) return QStringLiteral("0");
  std::array<char, 40> buffer{};
  // This keeps 15 significant digits and drops trailing zeros, so 1/3 gives "0.333333333333333".
  std::snprintf(buffer.data(), buffer.size(), "%.15G", value);
  QString text = QString::fromLatin1(buffer.data());
  // "1E+021" style exponents lose their leading zeros.
  const qsizetype e = text.indexOf(u'E');
  if (e >= 0) {
    // `digits` starts just after the exponent's sign. The loop stops before the last character, so
    // an exponent made only of zeros keeps one digit.
    qsizetype digits = e + 2;
    while (digits < text.size() - 1 && text[digits] == u'0') text.remove(digits, 1);
  }
  return text;
}

std::optional<double> TextToNumber(const QString& text) {
  // For example, " 12.5 " reads as 12.5, and " 50 %" reads as 0.5, after trimming around the whole
  // text and before the percent sign.
  const QStringView trimmed = QStringView(text).trimmed();
  if (auto value = ParseNumberEntry(trimmed)) return value;
  if (trimmed.endsWith(u'%')) {
    if (auto value = ParseNumberEntry(trimmed.chopped(1).trimmed())) return *value / 100;
  }
  return std::nullopt;
}

EvalItem EvalItem::of(const CellValue& value) {
  switch (value.type()) {
    case ValueType::Empty: return {};
    case ValueType::Number: return num(value.asNumber());
    case ValueType::Text: return str(value.asText());
    case ValueType::Logical: return boolean(value.asNumber() != 0);
    case ValueType::Error: return err(value.asError());
  }
  return {};
}

EvalItem Evaluator::slotItem(const SheetCells& cells, const CellSlot* slot) {
  if (!slot) return {};
  switch (slot->type) {
    case ValueType::Empty: return {};
    case ValueType::Number: return EvalItem::num(slot->number);
    case ValueType::Text: return EvalItem::str(cells.textOf(*slot));
    case ValueType::Logical: return EvalItem::boolean(slot->number != 0);
    case ValueType::Error: return EvalItem::err(slot->error);
  }
  return {};
}

EvalItem Evaluator::cellItem(Worksheet* sheet, int row, int col) const {
  const SheetCells& cells = sheet->cells();
  return slotItem(cells, cells.find(row, col));
}

EvalItem Evaluator::scalar(const EvalItem& item) const {
  if (item.kind == Kind::Missing) return {};
  // An array used as a single value gives its top-left value.
  if (item.kind == Kind::Array) return EvalItem::of(item.array->at(0, 0));
  if (item.kind != Kind::Ref) return item;
  if (!item.sheet) return EvalItem::err(ErrorCode::Ref);
  if (item.isSingleCell()) return cellItem(item.sheet, item.row1, item.col1);
  // Implicit intersection with the formula's own row or column.
  if (item.col1 == item.col2 && row_ >= item.row1 && row_ <= item.row2) {
    return cellItem(item.sheet, row_, item.col1);
  }
  if (item.row1 == item.row2 && col_ >= item.col1 && col_ <= item.col2) {
    return cellItem(item.sheet, item.row1, col_);
  }
  return EvalItem::err(ErrorCode::Value);
}

NumberOrError Evaluator::toNumber(const EvalItem& item) {
  switch (item.kind) {
    case Kind::Number:
    // A logical carries 1 or 0 in its number field, so TRUE counts as 1.
    case Kind::Logical: return {item.number};
    case Kind::Empty:
    case Kind::Missing: return {0};
    case Kind::Error: return NumberOrError::fail(item.error);
    case Kind::Text: {
      // Numeric text is read through TextToNumber, percent included; any other text gives #VALUE!.
      if (auto value = TextToNumber(item.text)) return {*value};
      return NumberOrError::fail(ErrorCode::Value);
    }
    case Kind::Ref:
    case Kind::Array: return NumberOrError::fail(ErrorCode::Value);
  }
  return NumberOrError::fail(ErrorCode::Value);
}

QString Evaluator::toText(const EvalItem& item) {
  switch (item.kind) {
    case Kind::Number: return FormulaNumberText(item.number);
    case Kind::Text: return item.text;
    case Kind::Logical: return item.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Error: return ErrorText(item.error);
    default: return {};
  }
}

NumberOrError Evaluator::toLogical(const EvalItem& item) {
  if (item.kind == Kind::Text) {
    // Only TRUE or FALSE, in any case, is accepted. Numeric text such as "1" gives #VALUE! here,
    // unlike in toNumber.
    if (item.text.compare(u"TRUE", Qt::CaseInsensitive) == 0) return {1};
    if (item.text.compare(u"FALSE", Qt::CaseInsensitive) == 0) return {0};
    return NumberOrError::fail(ErrorCode::Value);
  }
  NumberOrError number = toNumber(item);
  // Any nonzero number is true, so 0.5 gives 1.
  if (number.ok) number.value = number.value != 0 ? 1 : 0;
  return number;
}

CellValue Evaluator::toCellValue(const EvalItem& item) {
  switch (item.kind) {
    case Kind::Number:
      return std::isfinite(item.number) ? CellValue::number(item.number)
                                        : CellValue::error(ErrorCode::Num);
    case Kind::Text: return CellValue::text(item.text);
    case Kind::Logical: return CellValue::logical(item.number != 0);
    case Kind::Error: return CellValue::error(item.error);
    case Kind::Empty:
    // A formula whose result is an empty cell or an omitted argument shows 0.
    case Kind::Missing: return CellValue::number(0);
    case Kind::Ref:
    case Kind::Array: return CellValue::error(ErrorCode::Value);
  }
  return {};
}

CellValue Evaluator::run(const CompiledFormula& formula, Worksheet* sheet, int row, int col) {
  // The stack base and the current sheet, row and column are saved first. That way a run started
  // inside another run leaves the outer run's stack and position as they were.
  const std::size_t base = stack_.size();
  Worksheet* const savedSheet = sheet_;
  const int savedRow = row_;
  const int savedCol = col_;
  sheet_ = sheet;
  row_ = row;
  col_ = col;
  runCode(formula);
  // Only the top item is used, reduced by scalar, so a reference result gives its cell or its
  // implicit intersection. Code that pushes nothing gives #VALUE!, and the resize drops anything
  // left on the stack.
  CellValue result = stack_.size() > base ? toCellValue(scalar(stack_.back()))
                                          : CellValue::error(ErrorCode::Value);
  stack_.resize(base);
  sheet_ = savedSheet;
  row_ = savedRow;
  col_ = savedCol;
  return result;
}

void Evaluator::runCode(const CompiledFormula& formula) {
  for (const Instr& instr : formula.code) {
    switch (instr.op) {
      case OpCode::Number: stack_.push_back(EvalItem::num(instr.number)); break;
      case OpCode::Text: stack_.push_back(EvalItem::str(formula.texts[instr.index])); break;
      case OpCode::Logical: stack_.push_back(EvalItem::boolean(instr.aux != 0)); break;
      case OpCode::Error: stack_.push_back(EvalItem::err(static_cast<ErrorCode>(instr.aux))); break;
      case OpCode::Missing: {
        EvalItem item;
        item.kind = Kind::Missing;
        stack_.push_back(std::move(item));
        break;
      }
      case OpCode::Ref: {
        const RefData& ref = formula.refs[instr.index];
        // A reference that has lost its sheet, such as one paste pushed off the sheet, evaluates
        // as #REF!.
        if (!ref.sheet) {
          stack_.push_back(EvalItem::err(ErrorCode::Ref));
          break;
        }
        EvalItem item;
        item.kind = Kind::Ref;
        item.sheet = ref.sheet;
        item.row1 = ref.row1;
        item.col1 = ref.col1;
        item.row2 = ref.row2;
        item.col2 = ref.col2;
        stack_.push_back(std::move(item));
        break;
      }
      case OpCode::Name: pushName(instr.index); break;
      case OpCode::Array: stack_.push_back(EvalItem::of(formula.arrays[instr.index])); break;
      case OpCode::Neg:
      case OpCode::Percent: {
        // Negation and percent replace the top item; an array is mapped value by value.
        EvalItem& top = stack_.back();
        if (top.isArray()) {
          top = EvalItem::of(MapArray(top.array.get(), nullptr, [&](const EvalItem& a, const EvalItem&) {
            return unaryScalar(instr.op, a);
          }));
        } else {
          top = unaryScalar(instr.op, scalar(top));
        }
        break;
      }
      // Unary plus and parentheses leave the operand untouched, even when it is a reference.
      case OpCode::Plus:
      case OpCode::Paren: break;
      case OpCode::Call:
        // An unknown function's arguments are popped and replaced by a single #NAME?.
        if (instr.aux == static_cast<std::uint16_t>(Fn::Unknown)) {
          stack_.resize(stack_.size() - instr.argc);
          stack_.push_back(EvalItem::err(ErrorCode::Name));
        } else {
          CallFunction(*this, static_cast<Fn>(instr.aux), instr.argc);
        }
        break;
      default: binary(instr.op); break;
    }
  }
}

void Evaluator::pushName(std::uint32_t nameId) {
  const DefinedName& name = engine_.names[nameId];
  // The cases match definedNameValue: an undefined name is #NAME?, then come a text constant, an
  // empty definition and finally compiled code.
  if (!name.defined) {
    stack_.push_back(EvalItem::err(ErrorCode::Name));
    return;
  }
  if (!name.code) {
    stack_.push_back(EvalItem::str(name.definition));
    return;
  }
  if (name.code->code.empty()) {
    stack_.push_back(EvalItem{});
    return;
  }
  // Names nested through other names stop at a depth of 16, so a name that refers to itself,
  // directly or through others, gives #CIRC! instead of recursing forever.
  if (nameDepth_ >= 16) {
    stack_.push_back(EvalItem::err(ErrorCode::Circular));
    return;
  }
  ++nameDepth_;
  const std::size_t base = stack_.size();
  // The name's code runs on the same stack as the formula that used the name.
  runCode(*name.code);
  --nameDepth_;
  // A name's code must leave exactly one item; otherwise whatever it pushed is dropped and #VALUE!
  // takes its place.
  if (stack_.size() != base + 1) {
    stack_.resize(base);
    stack_.push_back(EvalItem::err(ErrorCode::Value));
  }
}

EvalItem Evaluator::unaryScalar(OpCode op, const EvalItem& operand) {
  const NumberOrError number = toNumber(operand);
  if (!number.ok) return EvalItem::err(number.error);
  // Percent divides by 100, so 50% is 0.5. A text operand that does not read as a number gives
  // #VALUE!.
  return EvalItem::num(op == OpCode::Neg ? -number.value : number.value / 100);
}

// An operator with an array operand works value by value; a scalar (or a reference, taken
// at the formula's row or column) meets every value.
void Evaluator::binary(OpCode op) {
  // The right operand is popped, and the left one stays on the stack to be overwritten with the
  // result.
  EvalItem right = std::move(stack_.back());
  stack_.pop_back();
  EvalItem& slot = stack_.back();
  if (!slot.isArray() && !right.isArray()) {
    slot = binaryScalar(op, scalar(slot), scalar(right));
    return;
  }
  // `left` is copied before the slot is overwritten, because the lambda reads it afterwards. A
  // reference operand is first reduced by implicit intersection and then meets every array value.
  const EvalItem left = slot.isArray() ? slot : scalar(slot);
  if (!right.isArray()) right = scalar(right);
  slot = EvalItem::of(MapArray(left.array.get(), right.array.get(), [&](const EvalItem& a, const EvalItem& b) {
    return binaryScalar(op, left.isArray() ? a : left, right.isArray() ? b : right);
  }));
}

EvalItem Evaluator::binaryScalar(OpCode op, const EvalItem& left, const EvalItem& right) {
  // Comparison opcodes are all those from Eq onward in OpCode order.
  if (op >= OpCode::Eq) {
    // When both sides are errors, the left error wins.
    if (left.isError()) return left;
    if (right.isError()) return right;
    Kind leftKind = left.kind == Kind::Missing ? Kind::Empty : left.kind;
    Kind rightKind = right.kind == Kind::Missing ? Kind::Empty : right.kind;
    EvalItem a = left;
    EvalItem b = right;
    // An empty cell compares as 0, "" or FALSE, whatever the other side is.
    if (leftKind == Kind::Empty) {
      // An empty left side takes the other side's type, so empty = "" and empty = FALSE are TRUE.
      // Two empty sides compare as 0 against 0.
      a = rightKind == Kind::Text ? EvalItem::str({}) : rightKind == Kind::Logical ? EvalItem::boolean(false) : EvalItem::num(0);
      leftKind = a.kind;
    }
    if (rightKind == Kind::Empty) {
      b = leftKind == Kind::Text ? EvalItem::str({}) : leftKind == Kind::Logical ? EvalItem::boolean(false) : EvalItem::num(0);
      rightKind = b.kind;
    }
    int order;
    // Values of different types are ordered by rank alone, so 5 < "a" and "a" < TRUE are TRUE
    // whatever the values are.
    if (TypeRank(leftKind) != TypeRank(rightKind)) {
      order = TypeRank(leftKind) < TypeRank(rightKind) ? -1 : 1;
    } else if (leftKind == Kind::Text) {
      // Text comparison ignores case, so "abc" = "ABC" is TRUE.
      order = a.text.compare(b.text, Qt::CaseInsensitive);
    } else {
      order = CompareNumbers(a.number, b.number);
    }
    bool result = false;
    switch (op) {
      case OpCode::Eq: result = order == 0; break;
      case OpCode::Ne: result = order != 0; break;
      case OpCode::Lt: result = order < 0; break;
      case OpCode::Gt: result = order > 0; break;
      case OpCode::Le: result = order <= 0; break;
      default: result = order >= 0; break;
    }
    return EvalItem::boolean(result);
  }

  if (op == OpCode::Concat) {
    if (left.isError()) return left;
    if (right.isError()) return right;
    // Numbers are joined in their 15-digit form, so 1/3 & "" gives "0.333333333333333".
    return EvalItem::str(toText(left) + toText(right));
  }

  // The left side is converted first, so its error wins.
  const NumberOrError a = toNumber(left);
  if (!a.ok) return EvalItem::err(a.error);
  const NumberOrError b = toNumber(right);
  if (!b.ok) return EvalItem::err(b.error);
  switch (op) {
    case OpCode::Add: return NumberResult(a.value + b.value);
    case OpCode::Sub: return NumberResult(a.value - b.value);
    case OpCode::Mul: return NumberResult(a.value * b.value);
    case OpCode::Div: return b.value == 0 ? EvalItem::err(ErrorCode::Div0) : NumberResult(a.value / b.value);
    default:
      // For powers, 0^0 is #NUM! and 0 to a negative power is #DIV/0!. A result pow cannot give,
      // such as (-8)^(1/3) or 10^400, becomes #NUM! through NumberResult.
      if (a.value == 0 && b.value == 0) return EvalItem::err(ErrorCode::Num);
      if (a.value == 0 && b.value < 0) return EvalItem::err(ErrorCode::Div0);
      return NumberResult(std::pow(a.value, b.value));
  }
}

}  // namespace kq
