#pragma once
// Values of expression trees, and the texts SQL and names are written with.

#include <QVariant>

#include "fetch/dict_parser.h"

namespace kq {

class ValueEvaluator {
 public:
  ValueEvaluator(DictParser& parser, const SourceDialect& dialect) : parser_(parser), dialect_(dialect) {}

  QVariant Eval(const DictToken& node);
  // Whether a condition of IF or CASE holds.
  bool Holds(const DictToken& condition);

 private:
  QVariant Arithmetic(const DictToken& node);
  bool Compare(const DictToken& node);
  QVariant Function(const DictToken& node);
  QVariant DatePartOf(const DictToken& node);

  DictParser& parser_;
  const SourceDialect& dialect_;
};

// The text of a value: dates as yyyy-MM-dd, logical values as TRUE / FALSE.
QString ValueText(const QVariant& value);

}  // namespace kq
