#pragma once
// A fetch expression: database code "." source code "(" arguments ")", and its arguments:
// one value per source parameter, one value list per source item, then the period argument.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kq {

struct FetchExpression {
  QString databaseCode;  // before the first "."
  QString sourceCode;    // between that "." and the first "("
  QString arguments;     // between the first "(" and the first ")"
};

// None when the text lacks the ".", the "(" after it or the ")" after that.
std::optional<FetchExpression> SplitFetchExpression(const QString& text);

struct FetchArguments {
  QStringList parameters;  // one per parameter; empty text for a missing one
  QStringList itemLists;   // one per item
  QString period;          // everything after them, commas included
};

FetchArguments SplitFetchArguments(const QString& arguments, int parameterCount, int itemCount);

// The value of a source parameter by the kind letter of its field: a date "yyyy.m.d", an
// integer, a real, or text. An empty text is no value (null), which compares as every value;
// none when the text does not convert.
std::optional<QVariant> ParameterValue(QChar kind, const QString& text);

// The kind letter of a fetched value ('D', 'I', 'L', 'R', 'S') for a field type, which may be
// written with the expression language's letters ('T' date, 'Q' integer, 'P' logical).
QChar ValueKind(QChar fieldType);

// A date given as a whole number of days since 30 December 1899.
QDate DateFromSerial(int days);

}  // namespace kq
