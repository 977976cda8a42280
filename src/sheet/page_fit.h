#pragma once
// The page a sheet prints on when nobody chose one: scaled down to the paper's width.

#include "sheet/sheet_settings.h"

namespace kq {

// A page left at its defaults prints scaled down to the paper's width (never enlarged, and
// as many pages down as it takes): a report a little wider than the paper must not lose its
// last column to a second page.
inline void FitToPageWidthByDefault(PageSetup& page) {
  if (page.fitToPages || page.scale != 100) return;
  page.fitToPages = true;
  page.fitPagesWide = 1;
  page.fitPagesTall = 0;
}

}  // namespace kq
