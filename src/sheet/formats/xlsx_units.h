#pragma once
// Size conversions between the book's twips (15 to a pixel at 96 dpi) and Excel's units.
// Column widths: callers of libxlsxwriter give characters of the default font (7 pixels
// each, plus 5 pixels of padding); the file itself holds the width with the padding
// included, so a file width times 7 is the width in pixels. Row heights are points.

#include <algorithm>

namespace kq {

inline double TwipsToCharacterWidth(int twips) {
  const double pixels = twips / 15.0;
  return pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

// Excel's widest column (255 characters) and tallest row (409 points) bound what a file may
// ask for; a negative size, or one that is not a number, is none.
inline double WithinSize(double size, double largest) { return size > 0 ? std::min(size, largest) : 0; }

inline int FileColumnWidthToTwips(double width) {
  return static_cast<int>(WithinSize(width, 255) * 7 + 0.5) * 15;
}

// Excel's column width when a sheet names none: 64 pixels.
inline constexpr int kExcelDefaultColumnTwips = 64 * 15;

inline double TwipsToPoints(int twips) { return twips / 20.0; }
inline int PointsToTwips(double points) { return static_cast<int>(WithinSize(points, 409) * 20 + 0.5); }

}  // namespace kq
