#pragma once
// How the audit shows and compares values: the value as the spreadsheet shows it, then fixed
// notation with 3 decimals when either value has exactly three, else 2. The comparison is
// made on the shown values, held as whole thousandths or hundredths, so no binary fraction
// can tip a verdict.

#include <QString>
#include <optional>

namespace kq {

// At most 15 significant digits and 6 decimals, trailing zeros dropped: 100.005 stays
// "100.005" however the sum that made it rounded in binary.
QString CheckValueText(double value);

// 3 when the text after the decimal point of either value is three characters long, else 2.
int CheckDecimals(const QString& left, const QString& right);

// The value text rounded to `decimals` places (halves away from zero), as a whole number of
// those places; std::nullopt for a text that is no plain decimal number.
std::optional<qint64> ScaledValue(const QString& valueText, int decimals);

// Fixed notation with `decimals` places; "0" for zero.
QString FixedText(qint64 scaled, int decimals);

// The verdict of one of "=", ">", "<", "<>", ">=", "<="; std::nullopt for any other operator.
std::optional<bool> CompareValues(const QString& op, qint64 left, qint64 right);

}  // namespace kq
