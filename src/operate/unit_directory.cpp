/*
 * Reads every unit of TBB_DW and every group row of TBB_DWFZ through one forward-only query, then
 * answers name, tag and member questions from memory. If either statement fails, its error is
 * returned and no directory. members relies on codes_ being sorted, so that a unit's prefixed
 * codes sit in one run.
 */
#include "operate/unit_directory.h"

#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"
#include "schema/tables.h"

namespace kq {

Result<UnitDirectory> UnitDirectory::Read(QSqlDatabase db) {
  UnitDirectory directory;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (Result<> read = OpenOrExec(query, QStringLiteral("SELECT FDW_NO, FDW_TAG, FDW_NAME FROM TBB_DW ORDER BY FDW_NO"),
                                 QueryMode::Open);
      !read)
    return Failure(read.error());
  while (query.next()) {
    const QString code = query.value(0).toString().trimmed();
    directory.codes_ << code;
    directory.tags_.insert(code, query.value(1).toString().trimmed().toUpper());
    directory.names_.insert(code, query.value(2).toString().trimmed());
  }
  // lower_bound in members needs codes_ in QString's own ordering, whatever order the rows arrived
  // in.
  std::sort(directory.codes_.begin(), directory.codes_.end());  // the database's collation may differ
  if (Result<> read = OpenOrExec(query, QStringLiteral("SELECT FDW_ZNO, FDW_NO FROM TBB_DWFZ ORDER BY FDW_ZNO, FDW_NO"),
                                 QueryMode::Open);
      !read)
    return Failure(read.error());
  while (query.next()) directory.groups_[query.value(0).toString().trimmed()] << query.value(1).toString().trimmed();
  return directory;
}

QStringList UnitDirectory::members(const QString& unit, MemberPurpose purpose) const {
  const QString code = unit.trimmed();
  const QString tag = tags_.value(code);
  if (tag == QLatin1String(kUnitTagUnit)) {
    // Codes in order: the prefixed ones follow the unit's own code in one run.
    QStringList found;
    auto it = std::lower_bound(codes_.cbegin(), codes_.cend(), code);
    // Example: for "01" among "01", "0101", "0102", "02", the run stops at "02"; elimination keeps
    // all three, and summation drops "01".
    for (; it != codes_.cend() && it->startsWith(code); ++it) {
      if (purpose == MemberPurpose::Elimination || *it != code) found << *it;
    }
    return found;
  }
  // For summation, any non-D tag takes the group rows, which is an empty list when there are none;
  // for elimination, only group-tagged units get them.
  if (purpose == MemberPurpose::Elimination && tag != QLatin1String(kUnitTagGroup)) return {};
  return groups_.value(code);
}

}  // namespace kq
