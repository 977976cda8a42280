#pragma once
// The built-in worksheet functions (engine internal).

#include <QStringView>
#include <cstdint>

namespace kq {

enum class Fn : std::uint16_t {
  Sum, Choose, N, T, Type, If, Round, RoundUp, RoundDown, Int, Abs, Mod, Min, Max, Average,
  Count, CountA, And, Or, Not, IsNumber, IsText, IsBlank, IsError, IsNa, IfError, Len, Left,
  Right, Mid, Concatenate, Value, SumIf, Sqrt, Text, Upper, Lower, Trim, Product, Na, True,
  False, Index, Date, Year, Month, Day, Today, EDate, EOMonth, DateDif, Unknown = 0xFFFF
};

struct FunctionInfo {
  const char* name;
  Fn id;
  int minArgs;
  int maxArgs;
};

const FunctionInfo* FindFunction(QStringView name);  // case-insensitive; nullptr if unknown
const FunctionInfo& FunctionById(std::uint16_t id);

class Evaluator;
struct EvalItem;
// Replaces the function's `argc` arguments on the evaluator's stack by its result.
void CallFunction(Evaluator& evaluator, Fn id, int argc);
// The date functions (DATE to DATEDIF) on serial dates.
EvalItem DateFunction(Evaluator& evaluator, Fn id, const EvalItem* args, int argc);

// Rounds on the decimal representation (15 significant digits), as the spreadsheet shows.
enum class RoundMode { HalfAwayFromZero, AwayFromZero, TowardZero };
double DecimalRound(double value, int digits, RoundMode mode);

}  // namespace kq
