/*
 * Reads and rewrites the text of a fetch call. Every search skips the three characters before the
 * expression and treats the last three characters as the closing ")\")". The argument editors
 * split the argument body at commas, so a comma inside an argument counts as a separator.
 */
#include "fetch/fetch_formula_text.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The calls read N(" or T(" before the expression.
constexpr qsizetype kExpressionStart = 3;
// Closes the argument list, the quoted expression and the call, in that order.
const QString kCallEnd = u")\")"_s;

qsizetype ArgumentsOpen(const QString& formula) { return formula.indexOf(u'(', kExpressionStart); }

}  // namespace

QString FetchCallDatabase(const QString& formula) {
  const qsizetype dot = formula.indexOf(u'.', kExpressionStart);
  if (dot < 0) return {};
  return formula.mid(kExpressionStart, dot - kExpressionStart);
}

QString FetchCallSource(const QString& formula) {
  const qsizetype open = ArgumentsOpen(formula);
  if (open < 0) return {};
  const qsizetype dot = formula.lastIndexOf(u'.', open);
  if (dot < kExpressionStart) return {};
  return formula.mid(dot + 1, open - dot - 1);
}

QStringList FetchCallArguments(const QString& formula) {
  const qsizetype open = ArgumentsOpen(formula);
  // Example: N("A.B(x,y)") has 13 characters and its "(" at 6, so the body is the 3 characters
  // from 7, "x,y".
  if (open < 0 || formula.size() - kCallEnd.size() < open + 1) return {};
  return formula.mid(open + 1, formula.size() - kCallEnd.size() - open - 1).split(u',');
}

QString MakeFetchCall(bool textValue, const QString& database, const QString& source, const QString& arguments) {
  return (textValue ? u"T(\""_s : u"N(\""_s) + database + u'.' + source + u'(' + arguments + kCallEnd;
}

QString ReplaceArgumentsFrom(const QString& formula, int n, const QString& text) {
  // Argument n is first emptied. The text is then cut just after the comma ending argument n-1, so
  // text replaces argument n and all that follow it.
  const QString kept = ReplaceArgument(formula, n, QString());
  const qsizetype open = ArgumentsOpen(kept);
  if (open < 0 || n < 1) return formula;
  qsizetype start = open + 1;
  for (int comma = 1; comma < n; ++comma) {
    const qsizetype at = kept.indexOf(u',', start);
    // When fewer commas exist, the text is appended as a new last argument.
    if (at < 0) return kept.left(kept.size() - kCallEnd.size()) + u',' + text + kCallEnd;
    start = at + 1;
  }
  return kept.left(start) + text + kCallEnd;
}

QString ReplaceArgument(const QString& formula, int n, const QString& value) {
  const qsizetype open = ArgumentsOpen(formula);
  if (open < 0 || n < 1) return formula;
  const qsizetype bodyEnd = formula.size() - kCallEnd.size();
  // The positions of the argument separators, then the end of the arguments.
  QList<qsizetype> commas;
  for (qsizetype i = open + 1; i < bodyEnd; ++i)
    if (formula[i] == u',') commas << i;
  // When argument n is missing, the value is appended as one extra argument, even if more than one
  // is missing.
  if (commas.size() < n - 1) return formula.left(bodyEnd) + u',' + value + kCallEnd;
  const qsizetype start = n == 1 ? open + 1 : commas[n - 2] + 1;
  // The rest starts at the comma that ends argument n, so later arguments stay. Example: replacing
  // argument 2 of N("A.B(x,y,z)") with q gives N("A.B(x,q,z)").
  const QString rest = n - 1 < commas.size() ? formula.mid(commas[n - 1]) : kCallEnd;
  return formula.left(start) + value + rest;
}

}  // namespace kq
