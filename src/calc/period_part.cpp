#include "calc/period_part.h"

#include <QRegularExpression>
#include <QStringList>

namespace kq {

namespace {

// Period numbers are never negative: "-3" is no period part.
std::optional<int> ToInt(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
  if (!digits.match(text).hasMatch()) return std::nullopt;
  return text.trimmed().toInt();
}

}  // namespace

std::optional<PeriodPart> PeriodPart::FromText(const QString& text) {
  const QStringList pieces = text.split(QLatin1Char(','));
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
