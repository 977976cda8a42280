#pragma once
// What a consolidation worksheet reads besides the frame: the member units with their names,
// every member's base figure of every item's base cell, and the stored consolidated figures
// of the item cells. Each is one statement, however many units and items there are.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "calc/period_kind.h"
#include "operate/amount.h"

namespace kq {

inline constexpr const char* kUnknownUnitName = "未知单位";

struct MemberUnit {
  QString code;
  QString name;  // kUnknownUnitName when TBB_DW lacks the unit
};

// The units summed into `unit` (its code prefix for a "D" unit, TBB_DWFZ otherwise), in code
// order.
std::vector<MemberUnit> ReadMemberUnits(QSqlDatabase db, const QString& unit);

// The members' figures of the base report (TBB_DATA) for the cells the report's items name.
class MemberFigures {
 public:
  static MemberFigures Read(QSqlDatabase db, const QString& report, const QString& baseReport, const QString& unit,
                            const PeriodKey& key);
  // 0 when the member has no row for the cell.
  Amount figure(const QString& unit, const QString& baseCell) const;

 private:
  QHash<QString, Amount> figures_;
};

// A stored row of TBB_HDATA: the consolidated figure, the elimination debit and credit and
// the members' total.
struct ConsolidatedFigure {
  Amount value = 0;
  Amount debit = 0;
  Amount credit = 0;
  Amount summed = 0;
};

// The stored rows of the report, unit and period key, by cell id (CellIdKey).
QHash<QString, ConsolidatedFigure> ReadConsolidatedFigures(QSqlDatabase db, const QString& report,
                                                           const QString& unit, const PeriodKey& key);

}  // namespace kq
