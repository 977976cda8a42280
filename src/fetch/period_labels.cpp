/*
 * Translates period tokens to Chinese labels and back by linear search over two small tables;
 * unknown inputs pass through unchanged.
 */
#include "fetch/period_labels.h"

#include <array>
#include <utility>

namespace kq {

namespace {

using Pair = std::pair<const char16_t*, const char16_t*>;

// Fifteen token pairs, shared by both directions of the lookup.
constexpr std::array<Pair, 15> kTokenLabels{{
    {u"BN", u"本年"}, {u"QN", u"去年"}, {u"BJ", u"本季"}, {u"SJ", u"上季"}, {u"BY", u"本月"},
    {u"SY", u"上月"}, {u"XY", u"下月"}, {u"JSY", u"季开始月"}, {u"JEY", u"季结束月"}, {u"BX", u"本旬"},
    {u"SX", u"前旬"}, {u"BZ", u"本周"}, {u"SZ", u"上周"}, {u"BR", u"本日"}, {u"SR", u"上日"},
}};

// Ten-day editors show the three ten-days of a month by name.
constexpr std::array<Pair, 3> kTenDayLabels{{{u"1", u"上旬"}, {u"2", u"中旬"}, {u"3", u"下旬"}}};

}  // namespace

QString PeriodTokenLabel(const QString& token) {
  for (const auto& [code, label] : kTokenLabels)
    if (token == QStringView(code)) return QString::fromUtf16(label);
  return token;
}

// Searches token labels first, then the ten-day names, so 上旬 gives "1"; the forward direction
// never turns "1" back into 上旬.
QString PeriodLabelToken(const QString& label) {
  for (const auto& [code, text] : kTokenLabels)
    if (label == QStringView(text)) return QString::fromUtf16(code);
  for (const auto& [code, text] : kTenDayLabels)
    if (label == QStringView(text)) return QString::fromUtf16(code);
  return label;
}

}  // namespace kq
