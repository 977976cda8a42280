#pragma once
// Period tokens of fetch arguments and the Chinese labels authors see for them.

#include <QString>

namespace kq {

// BN -> 本年, SX -> 前旬...; anything else as written.
QString PeriodTokenLabel(const QString& token);
// The reverse, for the wizard's period editors: 本年 -> BN, 上旬 -> 1...; anything else as written.
QString PeriodLabelToken(const QString& label);

}  // namespace kq
