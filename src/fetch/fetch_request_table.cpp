/*
 * Holds the registered fetch requests with their values and owns the engine that serves them. Each
 * registration also raises the largest request count, taken from the line counts of two of the
 * registered texts.
 */
#include "fetch/fetch_request_table.h"

#include <QStringList>
#include <algorithm>

namespace kq {

namespace {

// Lines of a text as a string list holds them: a final line break adds no line.
int LineCount(const QString& text) {
  if (text.isEmpty()) return 0;
  QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  // "\r\n" counts as one break, so "a\r\nb\r\n" is 2 lines.
  if (lines.back().isEmpty()) lines.removeLast();
  return static_cast<int>(lines.size());
}

}  // namespace

FetchRequestTable::FetchRequestTable() : engine_(std::make_unique<FetchEngine>()) {}

void FetchRequestTable::RegisterFetch(const QString& expression, const QString& first, int countA, const QString& second,
                         const QString& third, int countB, const QString& fourth) {
  // Each call appends a new entry. The values are stored in the struct's field order, not the
  // parameter order.
  requests_.emplace_back(expression, RegisteredValues{first, fourth, countB, third, second, countA});
  const int fourthLines = LineCount(fourth);
  const int secondLines = LineCount(second);
  // Example: fourth with 3 lines and second with 2 gives 6. With second empty, it gives 3.
  const int count = fourthLines != 0 && secondLines != 0 ? fourthLines * secondLines : fourthLines + secondLines;
  largestRequestCount_ = std::max(largestRequestCount_, count);
}

}  // namespace kq
