#pragma once
// The pieces of a fetch call N("<database>.<source>(<arguments>)") or T("...") as the wizard
// reads and writes them.

#include <QString>
#include <QStringList>

namespace kq {

// From the fourth character up to the first "."; empty for an empty formula.
QString FetchCallDatabase(const QString& formula);
// Between the last "." before the first "(" and that "(", both searched from the fourth character.
QString FetchCallSource(const QString& formula);
// The ","-separated arguments between the first "(" from the fourth character and the closing ")\")".
QStringList FetchCallArguments(const QString& formula);
// The fetch call of a source: T for a source of text values, N otherwise.
QString MakeFetchCall(bool textValue, const QString& database, const QString& source, const QString& arguments);
// Argument n (from 1) replaced by value; appended as a new last argument when there are fewer.
QString ReplaceArgument(const QString& formula, int n, const QString& value);
// Every argument from n (from 1) on replaced by text.
QString ReplaceArgumentsFrom(const QString& formula, int n, const QString& text);

}  // namespace kq
