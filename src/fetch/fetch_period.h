#pragma once
// The period range a fetch covers: from the source's period kind and bounds and the period
// argument of the fetch expression, relative to the range in force before.

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "fetch/dict_parser.h"
#include "fetch/dictionary_model.h"

namespace kq {

// Sets the parser's range. The argument holds, comma-separated, the values of the bounds that
// the source leaves to it (-1), in the order year, month, start, end; a value is a number or
// a token such as BN, QN, BY, SY (start dates as yyyy.m.d for the date kind). False, leaving
// the range as it was, for an unknown kind, a value that is no number or date, or a range
// that is no period.
bool ParsePeriodArgs(DictParser& parser, const DictSource& source, const QString& argument);

// The range cut at year ends: the first year from the start, whole years between, the last
// year up to the end. One piece when the range lies within a year.
std::vector<std::pair<QDate, QDate>> YearPieces(QDate start, QDate end);

}  // namespace kq
