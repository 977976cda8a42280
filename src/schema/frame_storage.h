#pragma once
// Frames (report format books) move between the database's blob columns and a book as the
// book's native image, in memory: no file, so no other process or user ever sees a frame on
// its way, whatever its size.

#include <QByteArray>
#include <QString>

class QSqlRecord;

namespace kq {

class Workbook;

// Readers throw BookImageError for an empty or damaged frame and leave the book as it was.
QByteArray SaveFrameToBytes(const Workbook& book);
void LoadFrameFromBytes(Workbook& book, const QByteArray& frame);

// The same on a blob field of a record the caller then posts (or has read). A field the
// record lacks is a programming error: std::invalid_argument.
void SaveFrameToField(const Workbook& book, QSqlRecord& record, const QString& field);
void LoadFrameFromField(Workbook& book, const QSqlRecord& record, const QString& field);

}  // namespace kq
