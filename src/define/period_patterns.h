#pragma once
// The period patterns the report chooser offers for "其它时期", by the time kind of the
// chosen report, and the period token each produces from the year, quarter, month, week,
// ten-day period and day the user sets.

#include <QString>
#include <vector>

namespace kq {

// The fields a pattern reads; the chooser shows only these.
enum PeriodField : unsigned {
  kPeriodYear = 1u << 0,
  kPeriodQuarter = 1u << 1,
  kPeriodMonth = 1u << 2,
  kPeriodWeek = 1u << 3,
  kPeriodTenDay = 1u << 4,
  kPeriodDay = 1u << 5,
};

struct PeriodParts {
  int year = 0;
  int quarter = 1;
  int month = 1;
  int week = 1;
  int tenDay = 1;  // 1 上, 2 中, 3 下
  int day = 1;
};

struct PeriodPattern {
  QString entry;     // the text of the list entry, e.g. "BN?? 本年某季"
  QString tokenForm; // the token with {y} {q} {MM} {WW} {t} {DD} where the parts go
  unsigned fields() const;
  QString token(const PeriodParts& parts) const;
};

// The patterns of a time kind letter ("N" ... "R"); empty for any other letter.
const std::vector<PeriodPattern>& PeriodPatternsOf(const QString& kind);

// The token of "本期".
inline const QString kThisPeriodToken = QStringLiteral("TQ");

}  // namespace kq
