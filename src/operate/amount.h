#pragma once
// Amounts as the report tables keep them: four decimals, held here as whole ten-thousandths
// so that sums and differences carry no floating drift.

#include <QString>
#include <QVariant>
#include <optional>

namespace kq {

using Amount = qint64;  // ten-thousandths

// Rounded to four decimals, halves away from zero.
Amount AmountFromDouble(double value);
// A database value: decimal texts (PostgreSQL numerics, SQLite sums read as text) are taken
// digit by digit; other numbers are rounded. std::nullopt for NULL or a non-number.
std::optional<Amount> AmountFromVariant(const QVariant& value);
double AmountToDouble(Amount amount);
// Shortest decimal text: 1200000 -> "120", 5 -> "0.0005".
QString AmountToText(Amount amount);

}  // namespace kq
