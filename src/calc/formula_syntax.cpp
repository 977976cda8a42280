/*
 * Scans formula text by hand: a run in double or single quotes, with doubled quotes kept inside,
 * is skipped whole, so names, parentheses and commas within literals or quoted sheet names are
 * never seen. FindCalls walks the text once and pairs each name followed directly by "(" with its
 * matching ")"; ReplaceCalls and CallArguments work only on the spans it returns.
 */
#include "calc/formula_syntax.h"

namespace kq {

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// Index just past the quoted run that starts at `start` (a doubled quote stays inside).
qsizetype SkipQuoted(const QString& text, qsizetype start) {
  const QChar quote = text[start];
  qsizetype i = start + 1;
  while (i < text.size()) {
    if (text[i] != quote) {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == quote) {
      i += 2;
      continue;
    }
    return i + 1;
  }
  // An unclosed quote swallows the rest of the text.
  return text.size();
}

// The ")" that closes the "(" at `open`; -1 when there is none.
qsizetype MatchingParen(const QString& text, qsizetype open) {
  int depth = 0;
  qsizetype i = open;
  while (i < text.size()) {
    const QChar c = text[i];
    if (IsQuote(c)) {
      i = SkipQuoted(text, i);
      continue;
    }
    if (c == u'(') ++depth;
    // Depth reaches 1 at the "(" at `open`, so the match is the ")" that brings it back to 0.
    if (c == u')' && --depth == 0) return i;
    ++i;
  }
  return -1;
}

}  // namespace

std::vector<CallSpan> FindCalls(const QString& formula) {
  std::vector<CallSpan> calls;
  qsizetype i = 0;
  while (i < formula.size()) {
    const QChar c = formula[i];
    if (IsQuote(c)) {
      i = SkipQuoted(formula, i);
      continue;
    }
    if (!IsNamePart(c)) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < formula.size() && IsNamePart(formula[i])) ++i;
    // A run starting with a digit, such as 1.5, or not followed at once by "(" is no call; i stays
    // on the "(", so calls nested in this one are found next.
    if (!IsNameStart(formula[start]) || i >= formula.size() || formula[i] != u'(') continue;
    const qsizetype close = MatchingParen(formula, i);
    if (close >= 0) calls.push_back({formula.mid(start, i - start).toUpper(), start, i, close});
  }
  return calls;
}

bool ContainsFetchCall(const QString& formula) {
  for (const CallSpan& call : FindCalls(formula)) {
    if (call.name == u"N" || call.name == u"T") return true;
  }
  return false;
}

QString ReplaceCalls(const QString& formula, const QString& name,
                     const std::function<QString(const CallSpan&)>& replacement) {
  const QString wanted = name.toUpper();
  QString result;
  qsizetype copied = 0;
  for (const CallSpan& call : FindCalls(formula)) {
    // Calls starting before `copied` lie inside one already replaced and go with it, so only
    // outermost calls of the name change; for example N(1)+T(N(2)) with N replaced by 1 gives
    // 1+T(1).
    if (call.name != wanted || call.nameStart < copied) continue;
    result += formula.mid(copied, call.nameStart - copied);
    result += replacement(call);
    copied = call.close + 1;
  }
  return result + formula.mid(copied);
}

QStringList CallArguments(const QString& formula, const CallSpan& call) {
  QStringList arguments;
  qsizetype argumentStart = call.open + 1;
  int depth = 0;
  qsizetype i = argumentStart;
  while (i < call.close) {
    const QChar c = formula[i];
    if (IsQuote(c)) {
      i = SkipQuoted(formula, i);
      continue;
    }
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (c == u',' && depth == 0) {
      arguments << formula.mid(argumentStart, i - argumentStart);
      argumentStart = i + 1;
    }
    ++i;
  }
  // The text after the last comma is always added, so a call with no top-level comma gives exactly
  // one argument.
  arguments << formula.mid(argumentStart, call.close - argumentStart);
  return arguments;
}

std::optional<QString> FirstLiteral(const QString& text) {
  const qsizetype open = text.indexOf(u'"');
  if (open < 0) return std::nullopt;
  QString inner;
  for (qsizetype i = open + 1; i < text.size(); ++i) {
    if (text[i] != u'"') {
      inner += text[i];
      continue;
    }
    // Only double quotes count here; an unclosed literal yields everything after its opening
    // quote.
    if (i + 1 >= text.size() || text[i + 1] != u'"') break;
    inner += u'"';
    ++i;
  }
  return inner;
}

QString QuoteLiteral(const QString& text) {
  QString doubled = text;
  doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + doubled + u'"';
}

}  // namespace kq
