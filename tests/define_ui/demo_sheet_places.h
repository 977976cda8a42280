#pragma once
// Places in the demo's balance sheet: C5 cash (input), C6 an input below it, C9 current assets
// SUM(C5:C8), C13 non-current assets, C16 total assets C9+C13.

namespace kq::test {

inline constexpr int kValueColumn = 3;
inline constexpr int kCashRow = 5;
inline constexpr int kCurrentRow = 9;
inline constexpr int kTotalRow = 16;

}  // namespace kq::test
