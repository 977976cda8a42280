#pragma once
// An item of a consolidated report as a user names it: by its cell id (FITEM_SID) or by the
// address of its cell on the face ("C11"), as the item lists show it.

#include <QSqlDatabase>
#include <QString>

namespace kq {

// The cell id of the report's cell at the address `text`; `text` itself when it is no address
// or no cell is there.
QString ItemIdOfText(QSqlDatabase db, const QString& report, const QString& text);
// The address of the item's cell ("C11"); empty when the cell is unknown.
QString ItemAddress(QSqlDatabase db, const QString& report, const QString& item);

}  // namespace kq
