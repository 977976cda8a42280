#pragma once
// Code letters stored in the report database's tables. The tables themselves are declared in
// schema.cpp; SQL names them in plain text.

namespace kq {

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
