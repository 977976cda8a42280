/*
 * Keeps, from the calls FindCalls lists, those of one scan mode, with their text, cell and 1-based
 * span; a call starting inside one already kept is skipped.
 */
#include "calc/formula_calls.h"

#include <QStringList>

#include "calc/formula_syntax.h"

namespace kq {

namespace {

bool Wanted(const QString& formula, const CallSpan& call, CallScanMode mode) {
  if (mode == CallScanMode::Fetch) return call.name == u"N" || call.name == u"T";
  // Pseudo mode needs a CHOOSE whose trimmed first argument is one of the tag words.
  return call.name == u"CHOOSE" && IsPseudoCallTag(CallArguments(formula, call).value(0));
}

}  // namespace

bool IsPseudoCallTag(const QString& argument) {
  static const QStringList tags = {QStringLiteral("它表数据"), QStringLiteral("列运算"), QStringLiteral("系统参数"),
                                   QStringLiteral("业务数据")};
  return tags.contains(argument.trimmed());
}

std::vector<BBFormula> ScanFormulaCalls(const QString& formula, int row, int col, CallScanMode mode) {
  std::vector<BBFormula> found;
  qsizetype scannedTo = 0;
  for (const CallSpan& call : FindCalls(formula)) {
    if (call.nameStart < scannedTo || !Wanted(formula, call, mode)) continue;
    // In =N("a")+1, N sits at index 1 and its ")" at 6, giving text N("a"), start 2, end 7.
    found.push_back({formula.mid(call.nameStart, call.close - call.nameStart + 1), row, col,
                     static_cast<int>(call.nameStart + 1), static_cast<int>(call.close + 1)});
    scannedTo = call.close + 1;
  }
  return found;
}

}  // namespace kq
