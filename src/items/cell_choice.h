#pragma once
// The report cell chooser's rules: which frame it shows and how it marks the cells, its
// status title, and whether a chosen cell may be taken.

#include <QSqlDatabase>
#include <QString>

namespace kq {

class Workbook;
struct ItemContext;

enum class ChooserPurpose { ConsolidationItem = 1, EliminationItem = 2 };
// The grid column the choice is for: the consolidated cell's name (1) or the base cell's (4).
enum class ChooserFrame { Consolidated = 1, Base = 4 };

struct ChooserSettings {
  ChooserPurpose purpose = ChooserPurpose::ConsolidationItem;
  ChooserFrame frame = ChooserFrame::Consolidated;  // an elimination choice is always consolidated
};

inline bool ShowsBaseFrame(const ChooserSettings& settings) {
  return settings.purpose == ChooserPurpose::ConsolidationItem && settings.frame == ChooserFrame::Base;
}

// "      选择合并报表单元    [ 报表编号: H001   报表名称: ... ]" and its two siblings.
QString ChooserTitle(const ItemContext& context, const ChooserSettings& settings);

// Fills and ticks the cells of the chooser's copy of the frame: cells that already are what
// is being chosen get a "√", candidates a lighter pattern.
void MarkChooserCells(QSqlDatabase db, Workbook& copy, const ItemContext& context, const ChooserSettings& settings);

// Empty when the cell at row, column of the shown frame may be taken, else the refusal.
QString CheckChosenCell(QSqlDatabase db, const Workbook& shown, int row, int column, const ItemContext& context,
                        const ChooserSettings& settings);

// The single checks behind CheckChosenCell.
QString CheckSelectionInside(const Workbook& shown, int row, int column);
QString CheckConsolidatedCell(const QString& record);
QString CheckCorrespondingCell(QSqlDatabase db, const QString& report, const QString& record);

}  // namespace kq
