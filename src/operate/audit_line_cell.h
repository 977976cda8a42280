#pragma once
// The cell of the operated report that a line of the audit report names, so that choosing a
// failed check shows its figure: the first cell of a data call on that report,
// "JH(H001,C5+C6)" or "DZJH(H001,01,[20040300],C5)".

#include <QString>
#include <optional>

#include "sheet/cell_range.h"

namespace kq {

inline constexpr const char* kAuditUnsavedQuestion =
    "当前报表有尚未保存的数据，审核读取的是已保存的数据。\n是否先保存再审核？";
inline constexpr const char* kAuditOfStoredFiguresNotice =
    "注意：报表中尚未保存的数据没有参加本次审核，以下是已保存数据的审核结果。";

// std::nullopt when the line calls no data of `report`, or only whole rows or columns of it.
std::optional<CellPos> CellNamedByAuditLine(const QString& line, const QString& report);

}  // namespace kq
