#pragma once
// One check formula's two sides, evaluated as spreadsheet arithmetic and compared.

#include <QString>
#include <map>
#include <vector>

#include "calc/audit/check_notation.h"

namespace kq {

// A side after its data calls were read: scalar calls are numbers in `text`; each whole row
// or column call is still written as its DZJH call, with its values by position.
struct ExpandedSide {
  struct VectorCall {
    QString callText;  // the DZJH(...) text in `text`
    VectorKind kind = VectorKind::Column;
    std::map<int, QString> values;  // by row (column vector) or column (row vector)
  };

  QString text;
  std::vector<VectorCall> vectors;

  bool isVector() const { return !vectors.empty(); }
  VectorKind vectorKind() const { return vectors.empty() ? VectorKind::None : vectors.front().kind; }
};

struct CheckOutcome {
  QString leftValue;   // as shown
  QString rightValue;
  QString difference;
  bool passed = false;
};

// Scalars: both values shown with the decimals of CheckDecimals. Vectors (a scalar side
// stands for every position): every position either side has a value is compared with 3
// decimals; the values shown are those of the first failing position, else of the last one.
CheckOutcome CompareSides(const ExpandedSide& left, const QString& op, const ExpandedSide& right);

}  // namespace kq
