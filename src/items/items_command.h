#pragma once
// The command-line list of a consolidated report's items with their cells, descriptions and
// elimination modes.

#include <QString>
#include <QStringList>
#include <vector>

namespace kq {

struct ItemRow;

inline constexpr const char* kItemsUsage = "items --report R [--format table|csv]";

// Header and one line per item: 合并单元, 合并项目名称, 对应单元, 对应单元项目, 抵消方式.
QStringList ItemListHeader();
QStringList ItemListFields(const ItemRow& row);
QString ItemTableText(const std::vector<ItemRow>& rows);
QString ItemCsvText(const std::vector<ItemRow>& rows);

// Prints to stdout; errors go to stderr. Exit code 0, 1 on an error, 2 on a usage error.
int RunItemsCommand(const QStringList& args);

}  // namespace kq
