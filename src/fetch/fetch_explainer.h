#pragma once
// Fetch expressions in words: "账务.余额(科目代码=1001,年参数=本年,...)" from the dictionary's
// descriptions of the database, the source and each argument.

#include <QString>

#include "fetch/fetch_engine.h"

namespace kq {

class FetchExplainer {
 public:
  // Builds the description of expression (kept, see Description) and the kinds of its argument
  // positions, one line each: "0" parameter, "1" item, "2" period argument. With argumentsOnly
  // the description starts with "(" instead of the database and source descriptions.
  // False for an expression that does not split or names an unknown database, source or field.
  bool Explain(const QString& expression, QString& kinds, bool argumentsOnly);
  QString Description() const { return description_; }

 private:
  bool Split();
  bool ExplainExternal(const DictDatabase& database, const QString& written, QString& kinds, bool argumentsOnly);
  bool ExplainSource(const DictDatabase& database, const DictSource& source, QStringList& kinds, bool argumentsOnly);
  void ExplainPeriod(const DictSource& source, QStringList& kinds);
  // A start and end bound read from the arguments: both, one or none of them.
  void AppendBoundPair(const QString& caption, int start, int end, QStringList& kinds);
  void AppendPiece(const QString& piece);
  QString NextArgumentLabel();
  QString ArgumentLabel(int n) const;  // n from 1

  QString expression_;
  int argumentCounter_ = 0;
  QString databaseCode_;
  QString sourceCode_;
  QString argumentText_;
  QString description_;
  FetchEngine engine_;
};

// The description of a fetch expression, or "业务数据错误" when it cannot be explained.
QString ExplainFetch(const QString& expression);

}  // namespace kq
