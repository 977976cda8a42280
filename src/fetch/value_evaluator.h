#pragma once
// Values of expression trees, and the texts SQL and names are written with.

#include <QVariant>

#include "fetch/dict_parser.h"

namespace kq {

class ValueEvaluator {
 public:
  ValueEvaluator(TDictParser& parser, const TSQL& dialect) : parser_(parser), dialect_(dialect) {}

  QVariant Eval(const TToken& node);
  // Whether a condition of IF or CASE holds.
  bool Holds(const TToken& condition);

 private:
  QVariant Arithmetic(const TToken& node);
  bool Compare(const TToken& node);
  QVariant Function(const TToken& node);
  QVariant DatePartOf(const TToken& node);

  TDictParser& parser_;
  const TSQL& dialect_;
};

// The text of a value: dates as yyyy-MM-dd, logical values as TRUE / FALSE.
QString ValueText(const QVariant& value);

}  // namespace kq
