#pragma once
// Printing the rows of a list grid (any item model): a title and the column titles on every
// page, then the rows with their display texts and alignments, ruled, and "第 n 页 共 m 页"
// at the foot. Columns too wide for the paper are narrowed together to fit.

#include "sheet/sheet_settings.h"

#include <QPageSize>
#include <QString>
#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;

namespace kq {

struct ListPrintOptions {
  QString title;                 // above the column titles; none when empty
  std::vector<int> columns;      // model columns to print, in order; empty: all of them
  std::vector<double> widths;    // their widths in screen pixels (e.g. the view's); empty:
                                 // measured from the texts
  QPageSize pageSize = QPageSize(QPageSize::A4);
  PageOrientation orientation = PageOrientation::Portrait;
  double marginInches = 0.6;
};

struct ListPageLayout {
  std::vector<int> columns;
  std::vector<double> widths;  // twips, after fitting to the paper
  double rowHeight = 0;        // twips
  int rowsPerPage = 0;
  int pages = 0;
};

ListPageLayout LayoutList(const QAbstractItemModel& model, const ListPrintOptions& options);

// Returns the number of pages printed; 0 when the device cannot be painted.
int PrintItemModel(const QAbstractItemModel& model, QPagedPaintDevice& device,
                   const ListPrintOptions& options);

}  // namespace kq
