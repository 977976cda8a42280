#pragma once
// What the period tests share: report kinds by code, and resolved periods as one text.

#include <QString>
#include <QStringList>

#include "calc/period_kind.h"
#include "calc/period.h"

namespace kq::test {

inline ReportKind Kind(const char* code) { return ReportKindFromCode(QString::fromLatin1(code)).value(); }

inline QString Describe(const PeriodResolution& resolved) {
  if (!resolved.ok()) return QStringLiteral("error: ") + resolved.error;
  const PeriodSelection& s = *resolved.selection;
  return QStringList{s.year.text(), s.month.text(), s.day.text()}.join(QLatin1Char(' '));
}

}  // namespace kq::test
