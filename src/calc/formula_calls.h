#pragma once
// Locating the calls the evaluator works on inside one cell formula: pseudo-calls
// CHOOSE(<tag>,...) and fetch calls N("...") / T("...").

#include <QString>
#include <vector>

namespace kq {

// One call inside one cell formula; positions are 1-based in the formula text.
struct BBFormula {
  QString text;   // from the first letter of the name through the closing parenthesis
  int row = 0;
  int col = 0;
  int start = 0;  // first letter of the call name
  int end = 0;    // the call's closing parenthesis

  friend bool operator==(const BBFormula&, const BBFormula&) = default;
};

enum class CallScanMode {
  Fetch = 0,   // N(...) and T(...)
  Pseudo = 1,  // CHOOSE(它表数据|列运算|系统参数|业务数据, ...)
};

// The tag words of pseudo-calls.
bool IsPseudoCallTag(const QString& argument);

// The calls of one mode in the order they appear. A call nested inside a found call is not
// found separately; text literals are not searched.
std::vector<BBFormula> ScanFormulaCalls(const QString& formula, int row, int col, CallScanMode mode);

}  // namespace kq
