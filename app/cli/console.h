#pragma once
// What a command writes and how it ends. The exit codes mean the same for every command:
//   0 done; 1 a check failed (an audit formula, the report's items, an expression, the
//   database); 2 input refused, nothing done (options, values, periods, reports, units, files);
//   3 partly done (a range of periods stopped part way, after printing the earlier ones).

#include <QString>

namespace kq::cli {

enum ExitCode : int {
  kDone = 0,
  kCheckFailed = 1,
  kRefused = 2,
  kPartlyDone = 3,
};

// The text to stdout as UTF-8, as it is.
void Print(const QString& text);
// The text and a line break to stdout.
void PrintLine(const QString& text);
// A line of progress to stderr, at once.
void Note(const QString& text);
// The message (unless empty: it has been shown already) and a line break to stderr; returns `code`, so that `return
// Fail(...)` ends a command.
int Fail(ExitCode code, const QString& message);
// A failure in a range of periods: partly done when an earlier period was done, else `code`.
int FailAfter(int periodsDone, ExitCode code, const QString& message);

}  // namespace kq::cli
