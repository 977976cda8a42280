/*
 * Lists the consolidating units a report is defined for, and reads or writes the mark that makes a
 * parent take sub-groups by their consolidated figures. Each public function first calls
 * EnsureTable, which keeps a process-wide set of connection, database and table keys so that later
 * calls skip the creation. Reads go through kept statements. StoreSubgroupMark deletes and
 * re-inserts the mark in its own transaction.
 */
#include "operate/report_units.h"

#include <QSet>
#include <QSqlQuery>
#include <mutex>

#include "env/database.h"
#include "env/kept_statements.h"
#include "schema/schema.h"

namespace kq {
namespace {

const QString kUnitsTable = QStringLiteral("TBB_HBDW");
const QString kMarksTable = QStringLiteral("TBB_HBFS");
const QString kConsolidatedMark = QStringLiteral("1");

// Databases made before the table existed get it here, once per database and process
// (connections of several threads may ask at once).
Result<> EnsureTable(QSqlDatabase db, const QString& table) {
  static std::mutex guard;
  static QSet<QString> seen;
  // The key joins the connection name, the database name and the table with newlines. Two
  // connections to the same database each check once, and a connection opened on another database
  // checks again.
  const QString key = db.connectionName() + u'\n' + db.databaseName() + u'\n' + table;
  {
    const std::lock_guard lock(guard);
    if (seen.contains(key)) return {};
  }
  // The lock is released before the table is created, so two threads that both miss the key may
  // both call CreateTableIfMissing. Only a successful creation is remembered, so a failed one is
  // tried again on the next call.
  if (const QString error = CreateTableIfMissing(db, table); !error.isEmpty()) return Failure(error);
  const std::lock_guard lock(guard);
  seen.insert(key);
  return {};
}

}  // namespace

Result<QStringList> ReportUnits(QSqlDatabase db, const ReportDefinition& report) {
  if (Result<> table = EnsureTable(db, kUnitsTable); !table) return Failure(table.error());
  // Read at every opening: a kept statement.
  const Result<KeptQuery> read =
      RunKeptStatement(db, QStringLiteral("SELECT FHDW_NO FROM TBB_HBDW WHERE FHBB_NO = ? ORDER BY FHDW_NO"),
                       {report.number});
  if (!read) return Failure(read.error());
  QSqlQuery& query = **read;
  // The report's own unit goes first and is never filtered. Listed codes are trimmed and blanks
  // are skipped, and a code equal to one already present apart from case or padding is dropped.
  // With own unit "A01", a listed "a01 " is not added again.
  QStringList units{report.unit};
  while (query.next()) {
    const QString unit = query.value(0).toString().trimmed();
    if (!unit.isEmpty() && MatchingUnit(units, unit).isEmpty()) units << unit;
  }
  return units;
}

// Only the sought unit is trimmed, not the entries of `units`, and the first entry that matches
// without regard to case is returned.
QString MatchingUnit(const QStringList& units, const QString& unit) {
  for (const QString& code : units) {
    if (code.compare(unit.trimmed(), Qt::CaseInsensitive) == 0) return code;
  }
  return {};
}

Result<SubgroupFigures> ReadSubgroupMark(QSqlDatabase db, const QString& report) {
  if (Result<> table = EnsureTable(db, kMarksTable); !table) return Failure(table.error());
  // Read at every summation: a kept statement.
  const Result<KeptQuery> read =
      RunKeptStatement(db, QStringLiteral("SELECT FHBB_XJHB FROM TBB_HBFS WHERE FHBB_NO = ?"), {report});
  if (!read) return Failure(read.error());
  QSqlQuery& query = **read;
  // Only the first row is read, and only a trimmed value equal to the mark gives Consolidated. No
  // row, another value or a null reads as Members.
  const bool consolidated = query.next() && query.value(0).toString().trimmed() == kConsolidatedMark;
  return consolidated ? SubgroupFigures::Consolidated : SubgroupFigures::Members;
}

Result<> StoreSubgroupMark(QSqlDatabase db, const QString& report, SubgroupFigures figures) {
  if (Result<> table = EnsureTable(db, kMarksTable); !table) return table;
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  // Storing Members leaves no row: the delete always runs, the insert runs only for Consolidated,
  // and the commit comes only after both succeeded.
  if (Result<> removed = OpenOrExec(query, QStringLiteral("DELETE FROM TBB_HBFS WHERE FHBB_NO = ?"),
                                    QueryMode::Execute, {report});
      !removed)
    return removed;
  if (figures == SubgroupFigures::Consolidated) {
    if (Result<> stored = OpenOrExec(query, QStringLiteral("INSERT INTO TBB_HBFS (FHBB_NO, FHBB_XJHB) VALUES (?, ?)"),
                                     QueryMode::Execute, {report, kConsolidatedMark});
        !stored)
      return stored;
  }
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

}  // namespace kq
