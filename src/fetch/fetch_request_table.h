#pragma once
// The request list of the operation window: the fetch expressions of a book, registered once
// each, with the data-fetch engine that will serve them.

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "fetch/fetch_engine.h"

namespace kq {

// The values registered with an expression, in the order the record keeps them.
struct RegisteredValues {
  QString first;
  QString fourth;
  int countB = 0;
  QString third;
  QString second;
  int countA = 0;
};

class FetchRequestTable {
 public:
  FetchRequestTable();

  // Keeps the values with the expression, then raises the largest request count to the
  // product of the line counts of fourth and second (or to the one that is not zero).
  void RegisterFetch(const QString& expression, const QString& first = {}, int countA = 0, const QString& second = {},
                     const QString& third = {}, int countB = 0, const QString& fourth = {});

  const std::vector<std::pair<QString, RegisteredValues>>& Requests() const { return requests_; }
  int RequestCount() const { return static_cast<int>(requests_.size()); }
  int LargestRequestCount() const { return largestRequestCount_; }
  FetchEngine& Engine() { return *engine_; }

 private:
  std::unique_ptr<FetchEngine> engine_;
  std::vector<std::pair<QString, RegisteredValues>> requests_;
  int largestRequestCount_ = 0;
};

}  // namespace kq
