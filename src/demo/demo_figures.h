#pragma once
// The demo group and its figures: who is who, who holds what, every member's monthly balance
// sheet and income statement inputs, and the month's elimination vouchers. Deterministic:
// the same figures on every run. Amounts are whole cents.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kq::demo {

using Cents = qint64;

inline const QString kParentUnit = QStringLiteral("01");       // the consolidating unit
inline const QString kParentBooks = QStringLiteral("0100");    // the parent company's own statements
inline const QString kSegmentGroup = QStringLiteral("Z01");    // a "Z" group of two subsidiaries

struct DemoUnit {
  QString code;
  QString name;
  QString tag;  // "D" or "Z"
};
// The consolidating parent, its own books, three subsidiaries and one group, in code order.
const std::vector<DemoUnit>& DemoUnits();
// The units whose base reports hold figures (the parent's books and the subsidiaries).
QStringList ReportingUnits();
// Members listed for the group kSegmentGroup.
QStringList SegmentMembers();

struct Holding {
  QString subsidiary;
  int percent = 100;
  Cents investment = 0;  // the parent's cost: its share of the capital paid in
};
const std::vector<Holding>& DemoHoldings();

struct MonthFigures {
  QHash<QString, Cents> balance;      // balance sheet inputs by line label
  QHash<QString, Cents> incomeMonth;  // income statement inputs of the month
  QHash<QString, Cents> incomeYear;   // income statement inputs of the year so far
};

struct VoucherLine {
  QString label;  // the balance sheet line posted to
  QString unit;
  bool debit = true;
  Cents amount = 0;  // never 0, never negative
};

struct Voucher {
  QString description;
  std::vector<VoucherLine> lines;
};

struct DemoFigures {
  // months[0] is January.
  QHash<QString, std::array<MonthFigures, 12>> units;
  std::array<std::vector<Voucher>, 12> vouchers;
};

DemoFigures ComputeDemoFigures();

}  // namespace kq::demo
