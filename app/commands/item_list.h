#pragma once
// The item list of the "items" command: a consolidated report's items with their cells,
// descriptions and elimination modes.

#include <QString>
#include <vector>

namespace kq {
struct ItemRow;
}  // namespace kq

namespace kq::commands {

// Header and one line per item: 合并单元, 合并项目名称, 对应单元, 对应单元项目, 抵消方式.
QString ItemTableText(const std::vector<ItemRow>& rows);
QString ItemCsvText(const std::vector<ItemRow>& rows);

}  // namespace kq::commands
