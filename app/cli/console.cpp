/*
 * Writes command text to stdout and progress or failure lines to stderr, and maps a failure to the
 * exit code the command returns.
 */
#include "cli/console.h"

#include <cstdio>

namespace kq::cli {

void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

void PrintLine(const QString& text) { Print(text + u'\n'); }

void Note(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  std::fflush(stderr);
}

int Fail(ExitCode code, const QString& message) {
  // Flushed first so that buffered results reach the terminal before the error line.
  std::fflush(stdout);
  if (!message.isEmpty()) std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return code;
}

int FailAfter(int periodsDone, ExitCode code, const QString& message) {
  return Fail(periodsDone > 0 ? kPartlyDone : code, message);
}

}  // namespace kq::cli
