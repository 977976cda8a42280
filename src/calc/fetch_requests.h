#pragma once
// The fetch expressions met while report references are expanded, kept for the data-fetch
// engine to run.

#include <QString>
#include <QStringList>

namespace kq {

class FetchRequestList {
 public:
  void Register(const QString& expression) { expressions_ << expression; }
  const QStringList& expressions() const { return expressions_; }
  bool isEmpty() const { return expressions_.isEmpty(); }

 private:
  QStringList expressions_;
};

}  // namespace kq
