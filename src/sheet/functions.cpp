/*
 * Implements the built-in formula functions. A fixed table maps each name to an id and an argument
 * range; CallFunction takes the top argc items of the evaluator's stack, dispatches them through
 * Evaluate and puts one result in their place. References are walked over the sheet's stored
 * cells, so empty cells cost nothing; arrays are walked over their value lists. Shared helpers
 * cover numeric aggregation, AND/OR, SUMIF criteria and INDEX. Non-finite numeric results become a
 * Num error, and DecimalRound rounds on the decimal digits of a value printed to 15 significant
 * figures rather than on its binary form.
 */
#include "sheet/internal/functions.h"

#include "sheet/internal/evaluator.h"
#include "sheet/number_format.h"
#include "sheet/worksheet.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kq {

namespace {

using Kind = EvalItem::Kind;
// Upper bound on the argument count of the open-ended functions.
constexpr int kMany = 255;

// The array size has to equal the number of entries. FindFunction scans this table linearly, and
// FunctionById falls back to its first entry.
constexpr std::array<FunctionInfo, 51> kFunctions{{
    {"SUM", Fn::Sum, 1, kMany},          {"CHOOSE", Fn::Choose, 2, kMany},
    {"N", Fn::N, 1, 1},                  {"T", Fn::T, 1, 1},
    {"TYPE", Fn::Type, 1, 1},            {"IF", Fn::If, 2, 3},
    {"ROUND", Fn::Round, 2, 2},          {"ROUNDUP", Fn::RoundUp, 2, 2},
    {"ROUNDDOWN", Fn::RoundDown, 2, 2},  {"INT", Fn::Int, 1, 1},
    {"ABS", Fn::Abs, 1, 1},              {"MOD", Fn::Mod, 2, 2},
    {"MIN", Fn::Min, 1, kMany},          {"MAX", Fn::Max, 1, kMany},
    {"AVERAGE", Fn::Average, 1, kMany},  {"COUNT", Fn::Count, 1, kMany},
    {"COUNTA", Fn::CountA, 1, kMany},    {"AND", Fn::And, 1, kMany},
    {"OR", Fn::Or, 1, kMany},            {"NOT", Fn::Not, 1, 1},
    {"ISNUMBER", Fn::IsNumber, 1, 1},    {"ISTEXT", Fn::IsText, 1, 1},
    {"ISBLANK", Fn::IsBlank, 1, 1},      {"ISERROR", Fn::IsError, 1, 1},
    {"ISNA", Fn::IsNa, 1, 1},            {"IFERROR", Fn::IfError, 2, 2},
    {"LEN", Fn::Len, 1, 1},              {"LEFT", Fn::Left, 1, 2},
    {"RIGHT", Fn::Right, 1, 2},          {"MID", Fn::Mid, 3, 3},
    {"CONCATENATE", Fn::Concatenate, 1, kMany}, {"VALUE", Fn::Value, 1, 1},
    {"SUMIF", Fn::SumIf, 2, 3},          {"SQRT", Fn::Sqrt, 1, 1},
    {"TEXT", Fn::Text, 2, 2},            {"UPPER", Fn::Upper, 1, 1},
    {"LOWER", Fn::Lower, 1, 1},          {"TRIM", Fn::Trim, 1, 1},
    {"PRODUCT", Fn::Product, 1, kMany},  {"NA", Fn::Na, 0, 0},
    {"TRUE", Fn::True, 0, 0},            {"FALSE", Fn::False, 0, 0},
    {"INDEX", Fn::Index, 2, 3},          {"DATE", Fn::Date, 3, 3},
    {"YEAR", Fn::Year, 1, 1},            {"MONTH", Fn::Month, 1, 1},
    {"DAY", Fn::Day, 1, 1},              {"TODAY", Fn::Today, 0, 0},
    {"EDATE", Fn::EDate, 2, 2},          {"EOMONTH", Fn::EOMonth, 2, 2},
    {"DATEDIF", Fn::DateDif, 3, 3},
}};

// Calls fn(const CellSlot&) for the stored, non-empty cells of a reference, column by column.
template <class F>
bool ForEachSlot(const EvalItem& ref, F&& fn) {
  const SheetCells& cells = ref.sheet->cells();
  // Columns are numbered from 1 and the walk stops at the last stored column: with col2 at 16384
  // and 5 columns stored, only columns 1 to 5 are visited.
  const int lastCol = std::min<int>(ref.col2, static_cast<int>(cells.columns.size()));
  for (int col = ref.col1; col <= lastCol; ++col) {
    const bool finished = cells.columns[col - 1].rows.forEach(ref.row1, ref.row2, [&](int, const CellSlot& slot) {
      // Empty slots are passed over. When fn returns false the column walk stops, and so does the
      // whole function, which then returns false.
      return slot.type == ValueType::Empty || fn(slot);
    });
    if (!finished) return false;
  }
  return true;
}

// The last row of a reference that holds anything: whole columns are read as far as they
// are used, not to the foot of the sheet.
int UsedBottom(const EvalItem& ref) {
  const SheetCells& cells = ref.sheet->cells();
  // Starting one row above row1 means a reference with nothing in it gives row1 - 1, which leaves
  // SUMIF's row loop empty.
  int bottom = ref.row1 - 1;
  const int lastCol = std::min<int>(ref.col2, static_cast<int>(cells.columns.size()));
  for (int col = ref.col1; col <= lastCol; ++col) {
    // For each column, its last used row capped at row2; the result is the largest of these.
    bottom = std::max(bottom, std::min(ref.row2, cells.columns[col - 1].rows.lastUsedRow()));
  }
  return bottom;
}

// Calls fn(value) for every value of an array constant or computed array.
template <class F>
bool ForEachArrayValue(const EvalItem& array, F&& fn) {
  for (const CellValue& value : array.array->values) {
    if (!fn(value)) return false;
  }
  return true;
}

// Numeric aggregation (SUM, MIN, MAX, AVERAGE, PRODUCT, COUNT): numbers in references only,
// direct arguments coerced. Returns an error item or nothing.
struct Aggregate {
  double sum = 0;
  double product = 1;
  // min and max start at the infinities so the first value replaces them. Callers check count to
  // report 0 when nothing was added.
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  int count = 0;
  void add(double value) {
    sum += value;
    product *= value;
    min = std::min(min, value);
    max = std::max(max, value);
    ++count;
  }
};

// Inside references and arrays, only numbers count; text and logicals there are skipped. An error
// stops the walk and is returned unless countOnly is set. A Missing argument adds 0, but only when
// not counting. For example, COUNT(A1:A3, 2) with A1:A3 holding 1, "a", 3 gives 3.
std::optional<EvalItem> Collect(Evaluator& ev, const EvalItem* args, int argc, Aggregate& agg,
                                bool countOnly) {
  for (int i = 0; i < argc; ++i) {
    const EvalItem& arg = args[i];
    if (arg.kind == Kind::Ref) {
      // A reference with no sheet gives a Ref error.
      if (!arg.sheet) return EvalItem::err(ErrorCode::Ref);
      std::optional<EvalItem> error;
      ForEachSlot(arg, [&](const CellSlot& slot) {
        if (slot.type == ValueType::Number) {
          agg.add(slot.number);
        } else if (slot.type == ValueType::Error && !countOnly) {
          error = EvalItem::err(slot.error);
          return false;
        }
        return true;
      });
      if (error) return error;
      continue;
    }
    if (arg.isArray()) {  // numbers only, as in a reference
      std::optional<EvalItem> error;
      ForEachArrayValue(arg, [&](const CellValue& value) {
        if (value.isNumber()) {
          agg.add(value.asNumber());
        } else if (value.isError() && !countOnly) {
          error = EvalItem::err(value.asError());
          return false;
        }
        return true;
      });
      if (error) return error;
      continue;
    }
    if (arg.kind == Kind::Missing) {
      if (!countOnly) agg.add(0);
      continue;
    }
    const NumberOrError number = Evaluator::toNumber(arg);
    if (number.ok) {
      agg.add(number.value);
    } else if (!countOnly) {
      // When counting, an argument that fails coercion is simply not counted, and no error is
      // returned.
      return EvalItem::err(number.error);
    }
  }
  return std::nullopt;
}

// result starts at true for AND and false for OR, and seen records whether any value took part.
// Inside references and arrays, only numbers and logicals take part; text there is skipped. The
// first error anywhere is returned.
EvalItem Logical(Evaluator& ev, const EvalItem* args, int argc, bool isAnd) {
  bool seen = false;
  bool result = isAnd;
  for (int i = 0; i < argc; ++i) {
    const EvalItem& arg = args[i];
    if (arg.kind == Kind::Ref) {
      if (!arg.sheet) return EvalItem::err(ErrorCode::Ref);
      std::optional<EvalItem> error;
      ForEachSlot(arg, [&](const CellSlot& slot) {
        if (slot.type == ValueType::Error) {
          error = EvalItem::err(slot.error);
          return false;
        }
        if (slot.type == ValueType::Number || slot.type == ValueType::Logical) {
          seen = true;
          // A nonzero number field counts as true for logical cells as well as numbers.
          result = isAnd ? (result && slot.number != 0) : (result || slot.number != 0);
        }
        return true;
      });
      if (error) return *error;
      continue;
    }
    if (arg.isArray()) {
      std::optional<EvalItem> error;
      ForEachArrayValue(arg, [&](const CellValue& value) {
        if (value.isError()) {
          error = EvalItem::err(value.asError());
          return false;
        }
        if (value.isNumber() || value.type() == ValueType::Logical) {
          seen = true;
          result = isAnd ? (result && value.asNumber() != 0) : (result || value.asNumber() != 0);
        }
        return true;
      });
      if (error) return *error;
      continue;
    }
    const NumberOrError value = Evaluator::toLogical(arg);
    if (!value.ok) return EvalItem::err(value.error);
    seen = true;
    result = isAnd ? (result && value.value != 0) : (result || value.value != 0);
  }
  // No value took part, for example AND(A1) with A1 holding text, so a Value error is returned.
  if (!seen) return EvalItem::err(ErrorCode::Value);
  return EvalItem::boolean(result);
}

// SUMIF criteria: a number, or a text with an optional comparison operator; texts compare
// without regard to case and with the wildcards * and ?.
class Criteria {
 public:
  explicit Criteria(const EvalItem& item) {
    if (item.kind == Kind::Number || item.kind == Kind::Logical) {
      number_ = item.number;
      return;
    }
    QString text = Evaluator::toText(item);
    // The two-character operators are tried first so that "<=" is not read as "<" followed by "=".
    for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
      if (text.startsWith(QLatin1StringView(op))) {
        op_ = QString::fromLatin1(op);
        text = text.mid(op_.size());
        break;
      }
    }
    // A remainder that parses as a number makes a numeric criterion: ">=10" becomes op ">=" and
    // number 10. The blank check keeps "" and a bare "=" as text criteria.
    if (auto value = TextToNumber(text); value && !text.trimmed().isEmpty()) {
      number_ = *value;
      return;
    }
    text_ = text;
    // Only text containing a wildcard gets a pattern; otherwise pattern_ stays default-constructed
    // with an empty pattern.
    if (text.contains(u'*') || text.contains(u'?')) {
      pattern_ = QRegularExpression(
          QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
              text, QRegularExpression::UnanchoredWildcardConversion)),
          QRegularExpression::CaseInsensitiveOption);
    }
  }

  bool matches(const EvalItem& cell) const {
    if (number_) {
      // A non-number cell matches a numeric criterion only when the operator is "<>".
      if (cell.kind != Kind::Number) return op_ == u"<>";
      return compare(cell.number < *number_ ? -1 : (cell.number > *number_ ? 1 : 0));
    }
    // A blank cell matches "" or "=" and any "<>text" with non-empty text; it does not match a
    // bare "<>".
    if (cell.kind == Kind::Empty) return (text_.isEmpty() && op_ != u"<>") || (!text_.isEmpty() && op_ == u"<>");
    if (cell.kind != Kind::Text) return op_ == u"<>";
    // A default QRegularExpression is valid, so the empty-pattern check is what detects "no
    // wildcards". Ordering operators never use the pattern: "<a*" is compared literally, asterisk
    // included.
    if (pattern_.isValid() && !pattern_.pattern().isEmpty() && (op_.isEmpty() || op_ == u"=" || op_ == u"<>")) {
      const bool hit = pattern_.match(cell.text).hasMatch();
      return op_ == u"<>" ? !hit : hit;
    }
    return compare(cell.text.compare(text_, Qt::CaseInsensitive));
  }

 private:
  // order is the sign of cell against criterion; the fall-through case is ">=".
  bool compare(int order) const {
    if (op_.isEmpty() || op_ == u"=") return order == 0;
    if (op_ == u"<>") return order != 0;
    if (op_ == u"<") return order < 0;
    if (op_ == u">") return order > 0;
    if (op_ == u"<=") return order <= 0;
    return order >= 0;
  }

  QString op_;
  std::optional<double> number_;
  QString text_;
  QRegularExpression pattern_;
};

EvalItem SumIf(Evaluator& ev, const EvalItem* args, int argc) {
  const EvalItem& range = args[0];
  if (range.kind != Kind::Ref || !range.sheet) return EvalItem::err(ErrorCode::Value);
  // The criterion is reduced to a scalar, and an error there is returned as is.
  const EvalItem criteriaItem = ev.scalar(args[1]);
  if (criteriaItem.isError()) return criteriaItem;
  const Criteria criteria(criteriaItem);
  // The summed cell sits at the same offset from sumRange's top-left as the tested cell does from
  // range's top-left; only range's shape sets the size of the walk.
  EvalItem sumRange = range;
  if (argc == 3) {
    if (args[2].kind != Kind::Ref || !args[2].sheet) return EvalItem::err(ErrorCode::Value);
    sumRange = args[2];
  }
  // Rows and columns past the sum range's last used ones add nothing.
  const int lastRow = std::min(range.row2, range.row1 + (UsedBottom(sumRange) - sumRange.row1));
  const int usedRight = std::min<int>(sumRange.col2, static_cast<int>(sumRange.sheet->cells().columns.size()));
  const int lastCol = std::min(range.col2, range.col1 + (usedRight - sumRange.col1));
  double sum = 0;
  for (int r = range.row1; r <= lastRow; ++r) {
    for (int c = range.col1; c <= lastCol; ++c) {
      if (!criteria.matches(ev.cellItem(range.sheet, r, c))) continue;
      const EvalItem value =
          ev.cellItem(sumRange.sheet, sumRange.row1 + (r - range.row1), sumRange.col1 + (c - range.col1));
      // An error in a summed cell is returned; non-numbers there are skipped.
      if (value.isError()) return value;
      if (value.kind == Kind::Number) sum += value.number;
    }
  }
  return EvalItem::num(sum);
}

// On failure it sets error and returns nullopt. Otherwise the value is clamped to ±1e9 and
// truncated toward zero: 2.9 gives 2, -2.9 gives -2, and 1e12 gives 1000000000.
std::optional<int> IntegerArg(const EvalItem& item, EvalItem& error) {
  const NumberOrError number = Evaluator::toNumber(item);
  if (!number.ok) {
    error = EvalItem::err(number.error);
    return std::nullopt;
  }
  if (std::isnan(number.value)) {
    error = EvalItem::err(ErrorCode::Num);
    return std::nullopt;
  }
  return static_cast<int>(std::trunc(std::clamp(number.value, -1e9, 1e9)));
}

// INDEX(reference or array, row, [column]): the cell (a reference) or value there; row or
// column 0 takes the whole column or row. With one number, a one-row source is indexed by
// column.
EvalItem Index(Evaluator& ev, const EvalItem* args, int argc) {
  EvalItem source = args[0];
  if (source.kind == Kind::Ref && !source.sheet) return EvalItem::err(ErrorCode::Ref);
  // A plain value becomes a 1×1 array, so INDEX(5, 1, 1) returns 5.
  if (source.kind != Kind::Ref && !source.isArray()) {
    source = ev.scalar(source);
    if (source.isError()) return source;
    source = EvalItem::of(std::make_shared<const ArrayValue>(ArrayValue{1, 1, {Evaluator::toCellValue(source)}}));
  }
  const int rows = source.isArray() ? source.array->rows : source.row2 - source.row1 + 1;
  const int cols = source.isArray() ? source.array->cols : source.col2 - source.col1 + 1;
  EvalItem error;
  const auto first = IntegerArg(ev.scalar(args[1]), error);
  if (!first) return error;
  int row = *first;
  int col = 0;
  if (argc > 2 && args[2].kind != Kind::Missing) {
    const auto second = IntegerArg(ev.scalar(args[2]), error);
    if (!second) return error;
    col = *second;
  } else if (rows == 1) {
    col = row;
    row = 1;
  }
  if (row < 0 || col < 0) return EvalItem::err(ErrorCode::Value);
  if (row > rows || col > cols) return EvalItem::err(ErrorCode::Ref);
  // A reference result narrows the reference, and 0 leaves that dimension whole: INDEX(A1:C4, 0,
  // 2) gives B1:B4.
  if (!source.isArray()) {
    EvalItem ref = source;
    if (row > 0) ref.row1 = ref.row2 = source.row1 + row - 1;
    if (col > 0) ref.col1 = ref.col2 = source.col1 + col - 1;
    return ref;
  }
  const ArrayValue& array = *source.array;
  if (row > 0 && col > 0) return EvalItem::of(array.at(row - 1, col - 1));
  // One index is 0 here, so the selected row or column is copied out in row-major order.
  auto part = std::make_shared<ArrayValue>();
  part->rows = row > 0 ? 1 : rows;
  part->cols = col > 0 ? 1 : cols;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if ((row == 0 || r == row - 1) && (col == 0 || c == col - 1)) part->values.push_back(array.at(r, c));
    }
  }
  return EvalItem::of(std::move(part));
}

EvalItem TypeOf(Evaluator& ev, const EvalItem& arg) {
  // Arrays and multi-cell references give 64. Otherwise text gives 2, logicals 4, errors 16, and
  // everything else, empty included, gives 1.
  if (arg.isArray()) return EvalItem::num(64);
  if (arg.kind == Kind::Ref && arg.sheet && !arg.isSingleCell()) return EvalItem::num(64);
  const EvalItem value = ev.scalar(arg);
  switch (value.kind) {
    case Kind::Text: return EvalItem::num(2);
    case Kind::Logical: return EvalItem::num(4);
    case Kind::Error: return EvalItem::num(16);
    default: return EvalItem::num(1);
  }
}

EvalItem Evaluate(Evaluator& ev, Fn id, EvalItem* args, int argc) {
  // A single error slot is shared by the helpers. Each of them sets it and returns nullopt, and
  // the case returns it straight away.
  EvalItem error;
  auto arg = [&](int i) { return ev.scalar(args[i]); };
  auto numberArg = [&](int i) -> std::optional<double> {
    const NumberOrError number = Evaluator::toNumber(arg(i));
    if (!number.ok) {
      error = EvalItem::err(number.error);
      return std::nullopt;
    }
    return number.value;
  };
  auto textArg = [&](int i) -> std::optional<QString> {
    const EvalItem value = arg(i);
    if (value.isError()) {
      error = value;
      return std::nullopt;
    }
    return Evaluator::toText(value);
  };

  switch (id) {
    case Fn::Sum:
    case Fn::Product:
    case Fn::Min:
    case Fn::Max:
    case Fn::Average: {
      Aggregate agg;
      if (auto failure = Collect(ev, args, argc, agg, false)) return *failure;
      if (id == Fn::Sum) return EvalItem::num(agg.sum);
      // Product, Min and Max give 0 when no number was found, while Average gives Div0.
      if (id == Fn::Product) return EvalItem::num(agg.count ? agg.product : 0);
      if (id == Fn::Min) return EvalItem::num(agg.count ? agg.min : 0);
      if (id == Fn::Max) return EvalItem::num(agg.count ? agg.max : 0);
      if (agg.count == 0) return EvalItem::err(ErrorCode::Div0);
      return EvalItem::num(agg.sum / agg.count);
    }
    case Fn::Count: {
      Aggregate agg;
      // The return value is discarded; with countOnly set, errors do not stop the count.
      Collect(ev, args, argc, agg, true);
      return EvalItem::num(agg.count);
    }
    case Fn::CountA: {
      int count = 0;
      for (int i = 0; i < argc; ++i) {
        if (args[i].kind == Kind::Ref && args[i].sheet) {
          // Counts stored non-empty cells, every array element, and every direct argument that is
          // not Missing, errors and empty text included.
          ForEachSlot(args[i], [&](const CellSlot&) { return ++count, true; });
        } else if (args[i].isArray()) {
          count += static_cast<int>(args[i].array->values.size());
        } else if (args[i].kind != Kind::Missing) {
          ++count;
        }
      }
      return EvalItem::num(count);
    }
    case Fn::Choose: {
      const auto index = IntegerArg(arg(0), error);
      if (!index) return error;
      // args[0] is the index, so valid choices run from 1 to argc - 1: CHOOSE(2, "a", "b") gives
      // "b". The chosen item is returned unevaluated and may be a reference.
      if (*index < 1 || *index >= argc) return EvalItem::err(ErrorCode::Value);
      EvalItem chosen = args[*index];
      if (chosen.kind == Kind::Missing) return EvalItem::num(0);
      return chosen;
    }
    case Fn::N: {
      // For a reference, only its top-left cell is read.
      const EvalItem value = args[0].kind == Kind::Ref && args[0].sheet
                                 ? ev.cellItem(args[0].sheet, args[0].row1, args[0].col1)
                                 : arg(0);
      if (value.isError()) return value;
      if (value.kind == Kind::Number || value.kind == Kind::Logical) return EvalItem::num(value.number);
      return EvalItem::num(0);
    }
    case Fn::T: {
      const EvalItem value = args[0].kind == Kind::Ref && args[0].sheet
                                 ? ev.cellItem(args[0].sheet, args[0].row1, args[0].col1)
                                 : arg(0);
      if (value.isError() || value.kind == Kind::Text) return value;
      return EvalItem::str({});
    }
    case Fn::Type: return TypeOf(ev, args[0]);
    case Fn::If: {
      const NumberOrError condition = Evaluator::toLogical(arg(0));
      if (!condition.ok) return EvalItem::err(condition.error);
      if (condition.value != 0) {
        // The branch item is returned unevaluated; an omitted else gives FALSE.
        return args[1].kind == Kind::Missing ? EvalItem::num(0) : args[1];
      }
      if (argc < 3) return EvalItem::boolean(false);
      return args[2].kind == Kind::Missing ? EvalItem::num(0) : args[2];
    }
    case Fn::Round:
    case Fn::RoundUp:
    case Fn::RoundDown: {
      const auto value = numberArg(0);
      if (!value) return error;
      const auto digits = IntegerArg(arg(1), error);
      if (!digits) return error;
      const RoundMode mode = id == Fn::Round     ? RoundMode::HalfAwayFromZero
                             : id == Fn::RoundUp ? RoundMode::AwayFromZero
                                                 : RoundMode::TowardZero;
      return EvalItem::num(DecimalRound(*value, *digits, mode));
    }
    case Fn::Int: {
      const auto value = numberArg(0);
      if (!value) return error;
      // floor, so -2.5 gives -3.
      return EvalItem::num(std::floor(*value));
    }
    case Fn::Abs: {
      const auto value = numberArg(0);
      if (!value) return error;
      return EvalItem::num(std::fabs(*value));
    }
    case Fn::Sqrt: {
      const auto value = numberArg(0);
      if (!value) return error;
      if (*value < 0) return EvalItem::err(ErrorCode::Num);
      return EvalItem::num(std::sqrt(*value));
    }
    case Fn::Mod: {
      const auto n = numberArg(0);
      if (!n) return error;
      const auto d = numberArg(1);
      if (!d) return error;
      if (*d == 0) return EvalItem::err(ErrorCode::Div0);
      // The result takes the divisor's sign: MOD(-7, 3) = -7 - 3 * floor(-2.33) = -7 + 9 = 2.
      return EvalItem::num(*n - *d * std::floor(*n / *d));
    }
    case Fn::And:
    case Fn::Or: return Logical(ev, args, argc, id == Fn::And);
    case Fn::Not: {
      const NumberOrError value = Evaluator::toLogical(arg(0));
      if (!value.ok) return EvalItem::err(value.error);
      return EvalItem::boolean(value.value == 0);
    }
    case Fn::IsNumber: return EvalItem::boolean(arg(0).kind == Kind::Number);
    case Fn::IsText: return EvalItem::boolean(arg(0).kind == Kind::Text);
    case Fn::IsBlank: {
      // A direct value is never blank, even an empty one; only references are tested.
      if (args[0].kind != Kind::Ref) return EvalItem::boolean(false);
      return EvalItem::boolean(arg(0).kind == Kind::Empty);
    }
    case Fn::IsError: return EvalItem::boolean(arg(0).isError());
    case Fn::IsNa: {
      const EvalItem value = arg(0);
      return EvalItem::boolean(value.isError() && value.error == ErrorCode::NA);
    }
    case Fn::IfError: {
      if (arg(0).isError()) return args[1].kind == Kind::Missing ? EvalItem::num(0) : args[1];
      // When no error occurs, the original item is returned, which may be a reference.
      return args[0];
    }
    case Fn::Len: {
      const auto text = textArg(0);
      if (!text) return error;
      // The count is in UTF-16 code units.
      return EvalItem::num(text->size());
    }
    case Fn::Left:
    case Fn::Right: {
      const auto text = textArg(0);
      if (!text) return error;
      int count = 1;
      if (argc > 1 && args[1].kind != Kind::Missing) {
        const auto n = IntegerArg(arg(1), error);
        if (!n) return error;
        count = *n;
      }
      if (count < 0) return EvalItem::err(ErrorCode::Value);
      // A count past the end returns the whole text.
      return EvalItem::str(id == Fn::Left ? text->left(count) : text->right(count));
    }
    case Fn::Mid: {
      const auto text = textArg(0);
      if (!text) return error;
      const auto start = IntegerArg(arg(1), error);
      if (!start) return error;
      const auto count = IntegerArg(arg(2), error);
      if (!count) return error;
      if (*start < 1 || *count < 0) return EvalItem::err(ErrorCode::Value);
      // start is 1-based; a start past the end gives empty text.
      return EvalItem::str(text->mid(*start - 1, *count));
    }
    case Fn::Concatenate: {
      QString result;
      for (int i = 0; i < argc; ++i) {
        const auto text = textArg(i);
        if (!text) return error;
        result += *text;
      }
      return EvalItem::str(result);
    }
    case Fn::Value: {
      const EvalItem value = arg(0);
      if (value.isError()) return value;
      if (value.kind == Kind::Number || value.kind == Kind::Empty) return EvalItem::num(value.number);
      if (value.kind != Kind::Text) return EvalItem::err(ErrorCode::Value);
      QString text = value.text;
      // Thousands separators are dropped first, so "1,234.5" gives 1234.5.
      text.remove(u',');
      if (auto number = TextToNumber(text)) return EvalItem::num(*number);
      return EvalItem::err(ErrorCode::Value);
    }
    case Fn::SumIf: return SumIf(ev, args, argc);
    case Fn::Text: {
      const EvalItem value = arg(0);
      if (value.isError()) return value;
      const auto format = textArg(1);
      if (!format) return error;
      if (value.kind == Kind::Text) {
        // Text that parses as a number is formatted as that number.
        if (auto number = TextToNumber(value.text)) return EvalItem::str(FormatNumber(*number, *format));
        return EvalItem::str(FormatValue(CellValue::text(value.text), *format));
      }
      const NumberOrError number = Evaluator::toNumber(value);
      return EvalItem::str(FormatNumber(number.value, *format));
    }
    case Fn::Upper:
    case Fn::Lower:
    case Fn::Trim: {
      const auto text = textArg(0);
      if (!text) return error;
      if (id == Fn::Upper) return EvalItem::str(text->toUpper());
      if (id == Fn::Lower) return EvalItem::str(text->toLower());
      QString trimmed = text->trimmed();
      static const QRegularExpression kSpaces(QStringLiteral(" {2,}"));
      // Only runs of the plain space character are collapsed inside the text; the ends are
      // trimmed.
      trimmed.replace(kSpaces, QStringLiteral(" "));
      return EvalItem::str(trimmed);
    }
    case Fn::Index: return Index(ev, args, argc);
    case Fn::Date:
    case Fn::Year:
    case Fn::Month:
    case Fn::Day:
    case Fn::Today:
    case Fn::EDate:
    case Fn::EOMonth:
    case Fn::DateDif: return DateFunction(ev, id, args, argc);
    case Fn::Na: return EvalItem::err(ErrorCode::NA);
    case Fn::True: return EvalItem::boolean(true);
    case Fn::False: return EvalItem::boolean(false);
    case Fn::Unknown: break;
  }
  // Reached for Unknown and for any id that is not handled above.
  return EvalItem::err(ErrorCode::Name);
}

}  // namespace

const FunctionInfo* FindFunction(QStringView name) {
  for (const FunctionInfo& info : kFunctions) {
    if (name.compare(QLatin1StringView(info.name), Qt::CaseInsensitive) == 0) return &info;
  }
  return nullptr;
}

// An id missing from the table gets the first entry, SUM.
const FunctionInfo& FunctionById(std::uint16_t id) {
  for (const FunctionInfo& info : kFunctions) {
    if (static_cast<std::uint16_t>(info.id) == id) return info;
  }
  return kFunctions[0];
}

void CallFunction(Evaluator& evaluator, Fn id, int argc) {
  auto& stack = evaluator.stack();
  // The arguments are the top argc stack items in call order; the result takes their place.
  EvalItem* args = stack.data() + (stack.size() - argc);
  EvalItem result = Evaluate(evaluator, id, args, argc);
  // For example, a PRODUCT that overflows to infinity becomes a Num error.
  if (result.kind == EvalItem::Kind::Number && !std::isfinite(result.number)) {
    result = EvalItem::err(ErrorCode::Num);
  }
  stack.resize(stack.size() - argc);
  stack.push_back(std::move(result));
}

double DecimalRound(double value, int digits, RoundMode mode) {
  if (!std::isfinite(value) || value == 0) return value;
  const bool negative = value < 0;
  std::array<char, 48> buffer{};
  // %.14e gives 15 significant digits: one before the point and fourteen after it. 'e' sits at
  // index 16 and the exponent's sign at 17.
  std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(value));
  // buffer: d.dddddddddddddde[+-]xx -> 15 digits and the exponent of the first one.
  std::array<int, 15> mantissa{};
  mantissa[0] = buffer[0] - '0';
  for (int i = 1; i < 15; ++i) mantissa[i] = buffer[i + 1] - '0';
  // atoi reads the sign and digits, so "+00" gives 0 and "-05" gives -5.
  const int exponent = std::atoi(buffer.data() + 17);
  // long holds exponent + 1 + digits without overflow, since digits comes clamped to ±1e9. For
  // 2.675 printed as 2.67500000000000e+00 with digits 2, keep is 3 and mantissa[3] is 5, so kept
  // becomes 267 + 1 = 268 and the result is 268e-2 = 2.68.
  const long keep = static_cast<long>(exponent) + 1 + digits;  // significant digits kept
  if (keep >= 15) return value;
  bool roundUp = false;
  if (mode == RoundMode::HalfAwayFromZero) {
    // When keep is negative, nothing is rounded up: ROUND(4, -2) gives 0. ROUND(50, -2) has keep 0
    // and mantissa[0] 5, so kept becomes 1 and the result is 1e2 = 100.
    roundUp = keep >= 0 && mantissa[keep] >= 5;
  } else if (mode == RoundMode::AwayFromZero) {
    // Any nonzero dropped digit rounds up: ROUNDUP(4, -2) gives 1e2 = 100. TowardZero just drops
    // the digits.
    for (long i = std::max(keep, 0L); i < 15; ++i) roundUp = roundUp || mantissa[i] != 0;
  }
  long long kept = 0;
  for (long i = 0; i < keep; ++i) kept = kept * 10 + mantissa[i];
  if (roundUp) ++kept;
  if (kept == 0) return 0;
  std::array<char, 48> text{};
  // The kept digits are scaled back by writing them with exponent -digits and parsing that text;
  // the sign is restored afterwards.
  std::snprintf(text.data(), text.size(), "%llde%d", kept, -digits);
  double result = 0;
  std::from_chars(text.data(), text.data() + std::strlen(text.data()), result);
  return negative ? -result : result;
}

}  // namespace kq
