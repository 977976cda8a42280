#pragma once
// The lists a report reference is chosen from: the report categories of TBB_KIND, the reports
// of the base (TBB_DBF) or consolidated (TBB_HDBF) catalog with their time kinds, and the
// units of TBB_DW.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "env/result.h"

namespace kq {

enum class ReportCatalog { Base, Consolidated };

struct CatalogReport {
  QString number;
  QString name;
  QString kindCode;  // the time kind letter
};

struct NumberAndName {
  QString number;
  QString name;
};

Result<QStringList> ReportCategoryNames(QSqlDatabase db);

// The reports in number order: of the time kind `kindCode` (every kind when empty) and among
// whose comma-separated categories is the one named `category` (every report when absent).
Result<std::vector<CatalogReport>> CatalogReports(QSqlDatabase db, ReportCatalog catalog, const QString& kindCode,
                                                  const std::optional<QString>& category);

// The units with a number, in number order.
Result<std::vector<NumberAndName>> ReferenceUnits(QSqlDatabase db);

}  // namespace kq
