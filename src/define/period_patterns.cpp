/*
 * Holds the fixed list of period patterns for each time kind letter and turns a pattern into its
 * token. PatternsByKind builds the table once on first use, and PeriodPatternsOf picks a kind's
 * list from it. fields tells the chooser which parts a pattern's token form reads, and token fills
 * those parts in. Both work off the same placeholders, so a new placeholder has to go into
 * kPlaceholders and into token together.
 */
#include "define/period_patterns.h"

#include <QHash>

namespace kq {

namespace {

// Pads to at least two digits: 3 gives 03, while 123 stays 123 because rightJustified does not
// truncate by default.
QString TwoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

const QHash<QString, std::vector<PeriodPattern>>& PatternsByKind() {
  // Built on the first call and shared afterwards; each entry pairs the list text with its token
  // form.
  static const QHash<QString, std::vector<PeriodPattern>> patterns = {
      {QStringLiteral("N"), {{"QN   去年", "QN"}, {"???? 某年", "[{y}]"}}},
      {QStringLiteral("J"),
       {{"QNTQ 去年同期", "QNTQ"},
        {"SQ   上期", "SQ"},
        {"BNSQ 本年上期", "BNSQ"},
        {"BN?? 本年某季", "BN0{q}"},
        {"QN?? 去年某季", "QN0{q}"},
        {"???? 某年某季", "[{y}0{q}]"}}},
      {QStringLiteral("Y"),
       {{"QNTQ 去年同期", "QNTQ"},
        {"QNSQ 去年上期", "QNSY"},
        {"SQ   上期", "SQ"},
        {"BNSQ 本年上期", "BNSQ"},
        {"BN?? 本年某月", "BN{MM}"},
        {"QN?? 去年某月", "QN{MM}"},
        {"???? 某年某月", "[{y}{MM}]"},
        {"JLJ  季累计", "JLJ"},
        {"NLJ  年累计", "NLJ"},
        {"NLJPJ  年平均", "NLJPJ"}}},
      {QStringLiteral("X"),
       {{"QNTQ   去年同期", "QNTQ"},
        {"SQ     上期", "SQ"},
        {"BNSQ   本年上期", "BNSQ"},
        {"BNBY?? 本年本月某旬", "BNBY0{t}"},
        {"BN???? 本年某月某旬", "BN{MM}0{t}"},
        {"?????? 某年某月某旬", "[{y}{MM}0{t}]"}}},
      {QStringLiteral("Z"),
       {{"QNTQ", "QNTQ"},
        {"SQ", "SQ"},
        {"BNSQ", "BNSQ"},
        {"BN?? 本年某周", "BN{WW}"},
        {"QN?? 去年某周", "QN{WW}"},
        {"???? 某年某周", "[{y}{WW}]"}}},
      {QStringLiteral("R"),
       {{"QNTQ", "QNTQ"},
        {"SQ", "SQ"},
        {"BNSQ", "BNSQ"},
        {"BNBY?? 本年本月某日", "BNBY{DD}"},
        {"BN???? 本年某月某日", "BN{MM}{DD}"},
        {"?????? 某年某月某日", "[{y}{MM}{DD}]"}}},
  };
  return patterns;
}

struct Placeholder {
  const char* mark;
  PeriodField field;
};
// Only the marks listed here count in fields().
constexpr Placeholder kPlaceholders[] = {{"{y}", kPeriodYear},   {"{q}", kPeriodQuarter}, {"{MM}", kPeriodMonth},
                                         {"{WW}", kPeriodWeek},  {"{t}", kPeriodTenDay},  {"{DD}", kPeriodDay}};

}  // namespace

// ORs in the bit of each placeholder found in the token form; for BN{MM}0{t} that is kPeriodMonth
// | kPeriodTenDay, 4 | 16 = 20, and a form without placeholders such as SQ gives 0.
unsigned PeriodPattern::fields() const {
  unsigned fields = 0;
  for (const Placeholder& placeholder : kPlaceholders)
    if (tokenForm.contains(QLatin1String(placeholder.mark))) fields |= placeholder.field;
  return fields;
}

// Replaces every placeholder with its part: quarter, ten-day period and year go in as plain
// numbers, and month, week and day are padded to two digits. With quarter 2, BN0{q} gives BN02;
// with week 7, QN{WW} gives QN07.
QString PeriodPattern::token(const PeriodParts& parts) const {
  QString token = tokenForm;
  token.replace(QStringLiteral("{y}"), QString::number(parts.year));
  token.replace(QStringLiteral("{q}"), QString::number(parts.quarter));
  token.replace(QStringLiteral("{MM}"), TwoDigits(parts.month));
  token.replace(QStringLiteral("{WW}"), TwoDigits(parts.week));
  token.replace(QStringLiteral("{t}"), QString::number(parts.tenDay));
  token.replace(QStringLiteral("{DD}"), TwoDigits(parts.day));
  return token;
}

// Only the first character of the trimmed, upper-cased kind is looked up, so a kind of " y"
// selects the Y patterns. Unknown or empty kinds get a static empty list, so the returned
// reference stays valid in every case.
const std::vector<PeriodPattern>& PeriodPatternsOf(const QString& kind) {
  static const std::vector<PeriodPattern> none;
  const auto found = PatternsByKind().constFind(kind.trimmed().left(1).toUpper());
  return found == PatternsByKind().constEnd() ? none : *found;
}

}  // namespace kq
