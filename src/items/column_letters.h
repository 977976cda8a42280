#pragma once
// Column letters as the spreadsheet shows them: A to Z, then AA, AB and so on (CU is 99).

#include <QString>

#include "sheet/cell_range.h"

namespace kq {

inline QString ColumnLetters(int column) { return ColumnName(column); }

}  // namespace kq
