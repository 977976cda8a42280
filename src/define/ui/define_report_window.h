#pragma once
// Opens the definition editor on a stored consolidated report, modally, as HBBB_DEFONE does
// once the report passed its checks.

#include <QString>

#include "define/ui/item_dialogs.h"

namespace kq {

void DefineConsolidatedReport(const QString& number, const ItemDialogs& itemDialogs);

}  // namespace kq
