/*
 * Lists, saves and deletes parent/child holding ratios in TBB_ZCBL, and turns save refusals into
 * message text and the field to point at. Percents travel as text inside HoldingRatio.
 * ListHoldingRatios writes them through AmountToText, and SaveHoldingRatio reads them back with
 * ParseEnteredAmount before storing a double.
 */
#include "vouchers/holding_ratios.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"
#include "vouchers/amount_text.h"

namespace kq {

std::vector<HoldingRatio> ListHoldingRatios(QSqlDatabase db) {
  std::vector<HoldingRatio> ratios;
  QSqlQuery query(db);
  // On a query failure the list comes back empty, the same as a table with no rows.
  if (!OpenOrExec(query, QStringLiteral("select FHDW_NO,FHDW_ZNO,FBL_ZCBL from TBB_ZCBL ") + FilterSuffix(0), QueryMode::Open)
           .ok()) {
    return ratios;
  }
  while (query.next()) {
    const std::optional<Amount> percent = AmountFromVariant(query.value(2));
    // An unreadable percent becomes an empty text, which ProposeEquityEliminations later refuses.
    ratios.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                      percent ? AmountToText(*percent) : QString()});
  }
  // Sorted by parent and then by child, so each parent's subsidiaries sit together.
  std::sort(ratios.begin(), ratios.end(), [](const HoldingRatio& a, const HoldingRatio& b) {
    return a.parent != b.parent ? a.parent < b.parent : a.child < b.child;
  });
  return ratios;
}

RatioRefusal SaveHoldingRatio(QSqlDatabase db, const std::optional<HoldingRatio>& original, const HoldingRatio& ratio,
                              QString* error) {
  const QString parent = ratio.parent.trimmed();
  const QString child = ratio.child.trimmed();
  // Checks run as parent, child, percent, duplicate, write, and the first one that fails decides
  // the refusal.
  if (parent.isEmpty()) return RatioRefusal::NoParent;
  if (child.isEmpty()) return RatioRefusal::NoChild;
  const std::optional<Amount> percent = ParseEnteredAmount(ratio.percent.trimmed());
  if (ratio.percent.trimmed().isEmpty() || !percent) return RatioRefusal::NoPercent;
  // Editing a row without changing its pair skips the duplicate check, which would otherwise find
  // the row itself.
  const bool sameKey = original && original->parent == parent && original->child == child;
  QSqlQuery query(db);
  if (!sameKey) {
    const QString failure = OpenOrExec(
        query, QStringLiteral("select FHDW_NO from TBB_ZCBL where FHDW_NO=? and FHDW_ZNO=? ") + FilterSuffix(0), QueryMode::Open,
        {parent, child}).error();
    // A failing duplicate query is not a refusal; the save carries on to the write.
    if (failure.isEmpty() && query.next()) return RatioRefusal::Duplicate;
  }
  const QVariant value = AmountToDouble(*percent);
  // With an original, the row found by the old pair is updated, so the pair itself can change;
  // without one, a new row is inserted.
  const QString failure =
      original ? OpenOrExec(query,
                            QStringLiteral("update TBB_ZCBL set FHDW_NO=?,FHDW_ZNO=?,FBL_ZCBL=? "
                                           "where FHDW_NO=? and FHDW_ZNO=?"),
                            QueryMode::Execute, {parent, child, value, original->parent, original->child}).error()
               : OpenOrExec(query, QStringLiteral("insert into TBB_ZCBL(FHDW_NO,FHDW_ZNO,FBL_ZCBL) values (?,?,?)"), QueryMode::Execute,
                            {parent, child, value}).error();
  if (failure.isEmpty()) return RatioRefusal::None;
  // The database text is written only when a target is given; the refusal alone says the write
  // failed.
  if (error != nullptr) *error = query.lastError().text();
  return RatioRefusal::Database;
}

bool DeleteHoldingRatio(QSqlDatabase db, const HoldingRatio& ratio) {
  QSqlQuery query(db);
  return OpenOrExec(query, QStringLiteral("delete from TBB_ZCBL where FHDW_NO=? and FHDW_ZNO=?"), QueryMode::Execute,
                    {ratio.parent, ratio.child})
      .ok();
}

// None and Database give empty text; the database message reaches callers through
// SaveHoldingRatio's error argument instead.
QString RatioRefusalText(RatioRefusal refusal) {
  switch (refusal) {
    case RatioRefusal::Duplicate:
      return QStringLiteral("输入纪录已经存在,请重输!");
    case RatioRefusal::NoParent:
      return QStringLiteral("输入记录\"总公司代号\"项不应为空!");
    case RatioRefusal::NoChild:
      return QStringLiteral("输入记录\"子公司代号\"项不应为空!");
    case RatioRefusal::NoPercent:
      return QStringLiteral("输入纪录\"资产百分比\"项不应为空!");
    case RatioRefusal::None:
    case RatioRefusal::Database:
      break;
  }
  return {};
}

// The column a refusal concerns; a duplicate points at the parent column.
QString RatioRefusalField(RatioRefusal refusal) {
  switch (refusal) {
    case RatioRefusal::Duplicate:
    case RatioRefusal::NoParent:
      return QStringLiteral("FHDW_NO");
    case RatioRefusal::NoChild:
      return QStringLiteral("FHDW_ZNO");
    case RatioRefusal::NoPercent:
      return QStringLiteral("FBL_ZCBL");
    case RatioRefusal::None:
    case RatioRefusal::Database:
      break;
  }
  return {};
}

}  // namespace kq
