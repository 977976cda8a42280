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
  if (std::fabs(a - b) <= 1e-15 * std::max(std::fabs(a), std::fabs(b))) return 0;
  return a < b ? -1 : 1;
}

EvalItem NumberResult(double value) {
  if (!std::isfinite(value)) return EvalItem::err(ErrorCode::Num);
  return EvalItem::num(value);
}

}  // namespace

QString FormulaNumberText(double value) {
  if (value == 0) return QStringLiteral("0");
  std::array<char, 40> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.15G", value);
  QString text = QString::fromLatin1(buffer.data());
  // "1E+021" style exponents lose their leading zeros.
  const qsizetype e = text.indexOf(u'E');
  if (e >= 0) {
    qsizetype digits = e + 2;
    while (digits < text.size() - 1 && text[digits] == u'0') text.remove(digits, 1);
  }
  return text;
}

std::optional<double> TextToNumber(const QString& text) {
  const QStringView trimmed = QStringView(text).trimmed();
  if (auto value = ParseNumberEntry(trimmed)) return value;
  if (trimmed.endsWith(u'%')) {
    if (auto value = ParseNumberEntry(trimmed.chopped(1).trimmed())) return *value / 100;
  }
  return std::nullopt;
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
    case Kind::Logical: return {item.number};
    case Kind::Empty:
    case Kind::Missing: return {0};
    case Kind::Error: return NumberOrError::fail(item.error);
    case Kind::Text: {
      if (auto value = TextToNumber(item.text)) return {*value};
      return NumberOrError::fail(ErrorCode::Value);
    }
    case Kind::Ref: return NumberOrError::fail(ErrorCode::Value);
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
    if (item.text.compare(u"TRUE", Qt::CaseInsensitive) == 0) return {1};
    if (item.text.compare(u"FALSE", Qt::CaseInsensitive) == 0) return {0};
    return NumberOrError::fail(ErrorCode::Value);
  }
  NumberOrError number = toNumber(item);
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
    case Kind::Missing: return CellValue::number(0);
    case Kind::Ref: return CellValue::error(ErrorCode::Value);
  }
  return {};
}

CellValue Evaluator::run(const CompiledFormula& formula, Worksheet* sheet, int row, int col) {
  const std::size_t base = stack_.size();
  Worksheet* const savedSheet = sheet_;
  const int savedRow = row_;
  const int savedCol = col_;
  sheet_ = sheet;
  row_ = row;
  col_ = col;
  runCode(formula);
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
      case OpCode::Neg:
      case OpCode::Percent: {
        EvalItem& top = stack_.back();
        const NumberOrError number = toNumber(scalar(top));
        if (!number.ok) {
          top = EvalItem::err(number.error);
        } else {
          top = EvalItem::num(instr.op == OpCode::Neg ? -number.value : number.value / 100);
        }
        break;
      }
      case OpCode::Plus:
      case OpCode::Paren: break;
      case OpCode::Call:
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
  if (nameDepth_ >= 16) {
    stack_.push_back(EvalItem::err(ErrorCode::Circular));
    return;
  }
  ++nameDepth_;
  const std::size_t base = stack_.size();
  runCode(*name.code);
  --nameDepth_;
  if (stack_.size() != base + 1) {
    stack_.resize(base);
    stack_.push_back(EvalItem::err(ErrorCode::Value));
  }
}

void Evaluator::binary(OpCode op) {
  EvalItem right = scalar(stack_.back());
  stack_.pop_back();
  EvalItem& slot = stack_.back();
  const EvalItem left = scalar(slot);

  if (op >= OpCode::Eq) {
    if (left.isError()) { slot = left; return; }
    if (right.isError()) { slot = right; return; }
    Kind leftKind = left.kind == Kind::Missing ? Kind::Empty : left.kind;
    Kind rightKind = right.kind == Kind::Missing ? Kind::Empty : right.kind;
    EvalItem a = left;
    EvalItem b = right;
    // An empty cell compares as 0, "" or FALSE, whatever the other side is.
    if (leftKind == Kind::Empty) {
      a = rightKind == Kind::Text ? EvalItem::str({}) : rightKind == Kind::Logical ? EvalItem::boolean(false) : EvalItem::num(0);
      leftKind = a.kind;
    }
    if (rightKind == Kind::Empty) {
      b = leftKind == Kind::Text ? EvalItem::str({}) : leftKind == Kind::Logical ? EvalItem::boolean(false) : EvalItem::num(0);
      rightKind = b.kind;
    }
    int order;
    if (TypeRank(leftKind) != TypeRank(rightKind)) {
      order = TypeRank(leftKind) < TypeRank(rightKind) ? -1 : 1;
    } else if (leftKind == Kind::Text) {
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
    slot = EvalItem::boolean(result);
    return;
  }

  if (op == OpCode::Concat) {
    if (left.isError()) { slot = left; return; }
    if (right.isError()) { slot = right; return; }
    slot = EvalItem::str(toText(left) + toText(right));
    return;
  }

  const NumberOrError a = toNumber(left);
  if (!a.ok) { slot = EvalItem::err(a.error); return; }
  const NumberOrError b = toNumber(right);
  if (!b.ok) { slot = EvalItem::err(b.error); return; }
  switch (op) {
    case OpCode::Add: slot = NumberResult(a.value + b.value); break;
    case OpCode::Sub: slot = NumberResult(a.value - b.value); break;
    case OpCode::Mul: slot = NumberResult(a.value * b.value); break;
    case OpCode::Div:
      slot = b.value == 0 ? EvalItem::err(ErrorCode::Div0) : NumberResult(a.value / b.value);
      break;
    default:
      if (a.value == 0 && b.value == 0) {
        slot = EvalItem::err(ErrorCode::Num);
      } else if (a.value == 0 && b.value < 0) {
        slot = EvalItem::err(ErrorCode::Div0);
      } else {
        slot = NumberResult(std::pow(a.value, b.value));
      }
      break;
  }
}

}  // namespace kq
