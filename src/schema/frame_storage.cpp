/*
 * Frames travel as the book's native image bytes. The field variants only add a lookup of the blob
 * column by name, which throws std::invalid_argument naming the field when the record lacks it.
 */
#include "schema/frame_storage.h"

#include <QSqlRecord>
#include <stdexcept>

#include "sheet/native_file.h"

namespace kq {
namespace {

int FieldIndex(const QSqlRecord& record, const QString& field) {
  const int index = record.indexOf(field);
  if (index < 0) throw std::invalid_argument("record has no field " + field.toStdString());
  return index;
}

}  // namespace

QByteArray SaveFrameToBytes(const Workbook& book) { return WriteNativeImage(book); }

void LoadFrameFromBytes(Workbook& book, const QByteArray& frame) { ReadNativeImage(book, frame); }

void SaveFrameToField(const Workbook& book, QSqlRecord& record, const QString& field) {
  record.setValue(FieldIndex(record, field), SaveFrameToBytes(book));
}

void LoadFrameFromField(Workbook& book, const QSqlRecord& record, const QString& field) {
  LoadFrameFromBytes(book, record.value(FieldIndex(record, field)).toByteArray());
}

}  // namespace kq
