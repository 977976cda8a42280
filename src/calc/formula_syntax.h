#pragma once
// Reading cell formula texts: calls found by their names outside string literals and quoted
// sheet names, matching parentheses, call arguments. Names compare without regard to case.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kq {

// One call `NAME(...)` in a formula text; indexes are 0-based.
struct CallSpan {
  QString name;          // upper-cased
  qsizetype nameStart;   // first character of the name
  qsizetype open;        // the "(" after the name
  qsizetype close;       // its matching ")"
};

// The four arithmetic operators of formulas.
inline bool IsOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }
// A character of a name or an address in a formula.
inline bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

// Every call with balanced parentheses, nested ones included, in the order of their names.
std::vector<CallSpan> FindCalls(const QString& formula);

// True when the formula calls the fetch function N or T itself (MIN(, INT(, TEXT( do not
// count, nor an "N(" inside a text literal).
bool ContainsFetchCall(const QString& formula);

// Replaces every outermost call named `name` (the call with all it contains) by the text
// `replacement` gives for it.
QString ReplaceCalls(const QString& formula, const QString& name,
                     const std::function<QString(const CallSpan&)>& replacement);

// The arguments of a call, split at its own commas (not those of nested calls or literals),
// each as written.
QStringList CallArguments(const QString& formula, const CallSpan& call);

// The content of the first double-quoted literal in `text`, doubled quotes undone.
std::optional<QString> FirstLiteral(const QString& text);

// A text written as a formula literal: quoted, inner double quotes doubled.
QString QuoteLiteral(const QString& text);

}  // namespace kq
