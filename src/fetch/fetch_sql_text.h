#pragma once
// Text pieces of data-fetch statements: the conditions of item value lists, and the final
// tidying of a statement.

#include <QString>

#include "fetch/source_dialect.h"

namespace kq {

// The condition a list of item values puts on column (a qualified "table.column"): values
// separated by ";", each a single value V or a range A~B, written by the template of the item
// mode (the units digit of the item number). The instances are joined with " Or " inside
// parentheses; an empty list is "1=1". Values are written as literals, their quotes doubled;
// in the bare numeric modes a value that is not a number is written as a quoted text.
QString ExpandItemValues(const QString& values, int mode, const QString& column, const SourceDialect& dialect);

// Upper-cases the statement outside its quoted literals, drops every "AND 1=1", then the first
// "1=1 AND" after WHERE, and a WHERE with nothing after it.
QString TidyWhere(const QString& sql);

}  // namespace kq
