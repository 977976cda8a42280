#pragma once
// Lays out one consolidation worksheet on a sheet of a book: title, unit and period line,
// per item column a block of the label and row-number columns, one column per member unit,
// their total, the elimination debit and credit, the minority interest and the consolidated
// figure.

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "worksheet/frame_layout.h"
#include "worksheet/worksheet_figures.h"

namespace kq {

class Workbook;

// Rows of a worksheet besides the data rows, and columns of a block besides the members.
inline constexpr int kWorksheetExtraRows = 8;
inline constexpr int kBlockExtraCols = 7;

struct WorksheetContent {
  const Workbook& frame;
  FrameLayout layout;
  QString title;
  QString unitName;
  QString periodText;
  std::vector<MemberUnit> members;
  QHash<QString, QString> baseCells;  // item cell (CellIdKey) -> its base cell
  MemberFigures memberFigures;
  QHash<QString, ConsolidatedFigure> consolidated;
  // Members reporting in another currency: the rates, shown under the member's name, and
  // their figures translated (by TranslatedFigureKey), shown instead of the stored ones.
  QHash<QString, QString> memberNotes = {};
  QHash<QString, Amount> translatedFigures = {};
};

using WorksheetProgress = std::function<void(int done, int total)>;

// Writes the worksheet into `sheet` (added when the book has fewer sheets; what the sheet
// held before is cleared) and names the sheet `sheetName`.
void WriteWorksheet(Workbook& book, int sheet, const QString& sheetName, const WorksheetContent& content,
                    const WorksheetProgress& progress);

}  // namespace kq
