#pragma once
// The value lists of the parameter wizard, read for its editors.

#include <QString>
#include <QStringList>
#include <vector>

#include "env/result.h"

namespace kq {

class FetchEngine;

// A value list as the wizard's editors show it: the column titles and, per value, the value
// (a date as the wizard writes it) and, when the list has notes, its note.
struct ValueListRows {
  QStringList titles;
  std::vector<QStringList> rows;
};

// The field's value list in the database: a failure where the engine gives its placeholder
// list "#" (the database or the field cannot be read); a database that cannot be connected
// gives an empty list.
Result<ValueListRows> ReadValueList(FetchEngine& engine, const QString& databaseCode, const QString& fieldCode);

}  // namespace kq
