#pragma once
// Product-neutral SQL macros (KQTRUE, KQCAT, KQDATE, ...) translated for one database product.

#include <QString>

namespace kq {

// Translates with the template column of the given database type ("MSSQL", "ORACLE",
// "DB2", "SYBASE", "SQLITE", "PGSQL"/"POSTGRES"); empty or unknown types use MS SQL Server's.
QString TranslateMacros(const QString& text, const QString& databaseType);
// Same, for the module-wide DatabaseType().
QString TranslateMacros(const QString& text);

}  // namespace kq
