#pragma once
// Amount texts of the voucher windows: thousands separators and two decimals, worked on the
// decimal digits themselves so that no binary fraction changes a shown amount.

#include <QString>
#include <optional>

#include "operate/amount.h"

namespace kq {

// "1234567" -> "1,234,567.00", "0.995" -> "1.00", "1234.5" -> "1,234.50", "-123" -> "-123.00":
// always `decimals` decimals, so that amounts line up in a column. More decimals are rounded
// half up on the next digit; fewer are filled with zeros.
// A text that is no plain decimal number comes back unchanged.
QString FormatAmount(const QString& numberText, int decimals = 2);
QString FormatAmount(Amount amount);

// A typed amount: every "," removed, then read as a number; std::nullopt when it is none.
std::optional<Amount> ParseEnteredAmount(const QString& typed);

}  // namespace kq
