#pragma once
// The operation window's work table TBB_HDATA2 (declared in schema.cpp): a temporary table of
// the connection on SQLite and PostgreSQL, a shared table on the other products.

#include <QSqlDatabase>
#include <QString>

#include "env/result.h"

namespace kq {

inline constexpr const char* kWorkTableHData2 = "TBB_HDATA2";

// The existence test of the connection's product; false where the product has none.
bool WorkTableExists(QSqlDatabase db, const QString& table);

// Drops TBB_HDATA2 when it exists (errors ignored).
void DropHData2(QSqlDatabase db);

// Drops TBB_HDATA2 when it exists and creates it empty.
Result<> RecreateHData2(QSqlDatabase db);

// Creates TBB_HDATA2 when the connection does not have it; rows already there stay.
Result<> EnsureHData2(QSqlDatabase db);

}  // namespace kq
