#pragma once
// Minority-interest marks: character 114 of a cell's attribute record (sheet 2 of the frame
// book) is "1" for a cell whose figures belong partly to minority shareholders.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace kq {

class Workbook;

// The record with the mark set: positions 1-113 kept, padded with blanks when shorter, "1",
// then whatever followed position 114.
QString WithMinorityMark(const QString& record);
// The record with a blank at position 114; a record too short to hold a mark is kept as it is.
QString WithoutMinorityMark(const QString& record);

struct MinorityCell {
  QString id;     // the record's cell id, trimmed
  QString entry;  // "B12=[row heading][column heading]"
};

// The marked cells of the frame, row by row over the report area.
std::vector<MinorityCell> MarkedMinorityCells(const Workbook& frame);

// Marks every cell of `ids` (in order) and unmarks those of `markedBefore` no longer listed.
// Ids are found in TBB_HCELL of `report`; an id not found there is skipped. Only the book in
// memory changes.
void StoreMinorityMarks(QSqlDatabase db, const QString& report, Workbook& frame, const QStringList& ids,
                        const QStringList& markedBefore);

}  // namespace kq
