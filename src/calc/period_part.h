#pragma once
// One part (year, month field or day field) of a resolved period: a single number or an
// inclusive range written "first,last". A range whose first number is above its last wraps
// around the end of the field: a week from 28 February to 6 March selects days 28 to 31 of
// the first month and 1 to 6 of the second.

#include <QString>
#include <optional>

namespace kq {

struct PeriodPart {
  int first = 0;
  int last = 0;

  static PeriodPart Single(int value) { return {value, value}; }
  static PeriodPart Range(int first, int last) { return {first, last}; }
  // "3", " 03 " or "1,12" (numbers without sign); std::nullopt for anything else.
  static std::optional<PeriodPart> FromText(const QString& text);

  bool isRange() const { return first != last; }
  bool wraps() const { return first > last; }
  QString text() const;

  friend bool operator==(const PeriodPart&, const PeriodPart&) = default;
};

// Year, month field and day field that select stored rows.
struct PeriodSelection {
  PeriodPart year;
  PeriodPart month;
  PeriodPart day;

  friend bool operator==(const PeriodSelection&, const PeriodSelection&) = default;
};

}  // namespace kq
