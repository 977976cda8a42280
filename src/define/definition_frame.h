#pragma once
// The frame book of the definition editor: read from TBB_HDBF and prepared for editing.

#include <QSqlDatabase>
#include <QString>

namespace kq {

class Workbook;
struct DefinitionParams;

// A frame has 8..999 rows and 3..99 columns.
inline constexpr int kMinFrameRows = 8;
inline constexpr int kMaxFrameRows = 999;
inline constexpr int kMinFrameColumns = 3;
inline constexpr int kMaxFrameColumns = 99;

enum class FrameLoad { Loaded, Missing, Damaged };

// FHBB_FRAME of the report into `book`; the book is unchanged unless Loaded.
FrameLoad LoadDefinitionFrame(QSqlDatabase db, Workbook& book, const QString& number);

// Report area of sheets 1 and 2 from the stored counts, the cell-id counter checked, the
// names the formulas expect, the data of input and fetch cells cleared, sheet 1 current.
void PrepareFrameForEditing(Workbook& book, const DefinitionParams& params);

// A frame made from an outside book: `rows` x `columns` (held to the frame limits), default
// row height 290 and column width 1080, and a new record for every cell of the report area
// with the ids 1, 2, 3... row by row; "索引号" the last id, "审核公式" "0".
void PrepareBlankFrame(Workbook& book, int rows, int columns);

// The largest cell id of the attribute records of the report area, written to "索引号"
// when that name is missing or not a number. Returns the counter's value.
int EnsureCellIdCounter(Workbook& book);

}  // namespace kq
