#pragma once
// The sheets of a report's frame book, the workbook that holds one report format.

namespace kq {

inline constexpr int kFaceSheet = 1;       // the report face, what the user sees and prints
inline constexpr int kAttributeSheet = 2;  // the cell attribute records, cell by cell
inline constexpr int kCheckSheet = 3;      // the check formulas
inline constexpr int kFirstUnitSheet = 4;  // from here: balance formulas, units' own formulas

}  // namespace kq
