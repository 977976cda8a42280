#pragma once
// Names of the report database's tables and the code letters stored in them.

namespace kq {

inline constexpr const char* kTableSys = "TBB_SYS";
inline constexpr const char* kTableUnits = "TBB_DW";
inline constexpr const char* kTableGroupMembers = "TBB_DWFZ";
inline constexpr const char* kTableBaseReports = "TBB_DBF";
inline constexpr const char* kTableConsolidatedReports = "TBB_HDBF";
inline constexpr const char* kTableBaseCells = "TBB_CELL";
inline constexpr const char* kTableConsolidatedCells = "TBB_HCELL";
inline constexpr const char* kTableBaseData = "TBB_DATA";
inline constexpr const char* kTableConsolidatedData = "TBB_HDATA";
inline constexpr const char* kTableSummarisedData = "TBB_ZHDATA";
inline constexpr const char* kTableItems = "TBB_ITEM";
inline constexpr const char* kTableVoucherLines = "TBB_DXPZ";
inline constexpr const char* kTableVoucherTemplates = "TBB_PZMB";
inline constexpr const char* kTableHoldingRatios = "TBB_ZCBL";
inline constexpr const char* kTableReportCategories = "TBB_KIND";

// FDW_TAG of TBB_DW.
inline constexpr const char* kUnitTagUnit = "D";
inline constexpr const char* kUnitTagGroup = "Z";

// FITEM_DXFS of TBB_ITEM.
inline constexpr const char* kItemPlain = "0";
inline constexpr const char* kItemAddDebit = "1";   // 加借减贷
inline constexpr const char* kItemAddCredit = "2";  // 加贷减借

// FPZ_FX of TBB_DXPZ.
inline constexpr const char* kVoucherDebit = "1";
inline constexpr const char* kVoucherCredit = "2";

}  // namespace kq
