#pragma once
// Opens the definition editor on a stored consolidated report, modally, as HBBB_DEFONE does
// once the report passed its checks.

#include <QString>

namespace kq {

void DefineConsolidatedReport(const QString& number);

}  // namespace kq
