/*
 * Reads the lists a report reference is chosen from, each through one forward-only query built by
 * CatalogQuery, with every text column trimmed. ReportCategoryNames and ReferenceUnits read one
 * table straight through. CatalogReports first turns a category name into its number, then queries
 * the base or consolidated catalog and keeps only the rows whose comma list holds that number. A
 * failing query ends the call with the Failure of its error text, so no partial list is ever
 * returned.
 */
#include "define/report_catalog.h"

#include <QSqlQuery>
#include <QVariant>

#include "env/database.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Forward-only is enough because every caller steps through the rows once with next(). A non-empty
// OpenQuery error text becomes the Failure; otherwise the query itself is returned for reading.
Result<QSqlQuery> CatalogQuery(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (QString error = OpenQuery(query, sql, values).error(); !error.isEmpty()) return Failure(std::move(error));
  return query;
}

// Trimming lets read values compare against trimmed keys, such as categoryNumber in the category
// filter.
QString TrimmedValue(const QSqlQuery& query, int column) { return query.value(column).toString().trimmed(); }

}  // namespace

Result<QStringList> ReportCategoryNames(QSqlDatabase db) {
  Result<QSqlQuery> query = CatalogQuery(db, u"SELECT FKIND_NAME FROM TBB_KIND"_s);
  if (!query) return Failure(query.error());
  QStringList names;
  while (query->next()) names << TrimmedValue(*query, 0);
  return names;
}

Result<std::vector<CatalogReport>> CatalogReports(QSqlDatabase db, ReportCatalog catalog, const QString& kindCode,
                                                  const std::optional<QString>& category) {
  QString categoryNumber;  // a name without a row leaves the reports without categories
  if (category) {
    Result<QSqlQuery> kind = CatalogQuery(db, u"SELECT FKIND_NO FROM TBB_KIND WHERE FKIND_NAME=?"_s, {*category});
    if (!kind) return Failure(kind.error());
    // Only the first matching row is read; a second row with the same name is ignored.
    if (kind->next()) categoryNumber = TrimmedValue(*kind, 0);
  }
  const bool base = catalog == ReportCatalog::Base;
  // The consolidated columns are aliased to the base names, so the ORDER BY below and the column
  // positions 0-3 serve both tables.
  QString sql = base ? u"SELECT FBB_NO, FBB_NAME, FBB_DKIND, FBB_KINDS FROM TBB_DBF"_s
                     : u"SELECT FHBB_NO FBB_NO, FHBB_NAME FBB_NAME, FHBB_DKIND FBB_DKIND, FHBB_KINDS FBB_KINDS "
                       "FROM TBB_HDBF"_s;
  QVariantList values;
  if (!kindCode.isEmpty()) {
    // The WHERE clause names the real column per table, because a select-list alias cannot be used
    // in WHERE.
    sql += base ? u" WHERE FBB_DKIND=?"_s : u" WHERE FHBB_DKIND=?"_s;
    values << kindCode;
  }
  sql += u" ORDER BY FBB_NO"_s;
  Result<QSqlQuery> query = CatalogQuery(db, sql, values);
  if (!query) return Failure(query.error());
  std::vector<CatalogReport> reports;
  while (query->next()) {
    // The match is by whole list element, not by substring: FBB_KINDS "1,13" splits to ["1","13"],
    // so category number "13" keeps the row and "3" drops it.
    if (category && !TrimmedValue(*query, 3).split(u',').contains(categoryNumber)) continue;
    reports.push_back({TrimmedValue(*query, 0), TrimmedValue(*query, 1), TrimmedValue(*query, 2)});
  }
  return reports;
}

Result<std::vector<NumberAndName>> ReferenceUnits(QSqlDatabase db) {
  // The consolidated editor holds no own unit number: only an empty number is left out.
  Result<QSqlQuery> query =
      CatalogQuery(db, u"SELECT FDW_NO, FDW_NAME FROM TBB_DW WHERE FDW_NO<>? ORDER BY FDW_NO"_s, {u""_s});
  if (!query) return Failure(query.error());
  std::vector<NumberAndName> units;
  while (query->next()) units.push_back({TrimmedValue(*query, 0), TrimmedValue(*query, 1)});
  return units;
}

}  // namespace kq
