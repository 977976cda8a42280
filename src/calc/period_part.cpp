/*
 * Reads and writes PeriodPart texts: FromText splits on at most one comma and parses each side
 * with a strict digit reader, and text() writes the single or "first,last" form, so
 * FromText(part.text()) gives back the same part.
 */
#include "calc/period_part.h"

#include <QStringList>

namespace kq {

namespace {

bool IsBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// One to nine ASCII digits between blanks. Period numbers are never negative: "-3" is no
// period part.
std::optional<int> ToInt(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
  // Nine digits at most keeps the value below one billion, inside int.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

std::optional<PeriodPart> PeriodPart::FromText(const QString& text) {
  const QStringList pieces = text.split(QLatin1Char(','));
  // Without a comma front and back are the same piece, so "3" gives {3, 3}; two or more commas, or
  // an empty side, give nullopt.
  if (pieces.size() > 2) return std::nullopt;
  const std::optional<int> first = ToInt(pieces.front());
  const std::optional<int> last = ToInt(pieces.back());
  if (!first || !last) return std::nullopt;
  return PeriodPart{*first, *last};
}

QString PeriodPart::text() const {
  if (!isRange()) return QString::number(first);
  return QString::number(first) + QLatin1Char(',') + QString::number(last);
}

}  // namespace kq
