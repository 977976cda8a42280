#pragma once
// A side of a check formula in words: JH and DZJH calls name their report, unit, period and
// cells; XS( reads "系数(". Frames of the reports named are read once per explainer.

#include <QString>
#include <map>
#include <memory>

#include "calc/audit/check_data.h"

namespace kq {

class TF1Book;

class CheckExplainer {
 public:
  explicit CheckExplainer(const CheckData& data);
  ~CheckExplainer();
  CheckExplainer(const CheckExplainer&) = delete;
  CheckExplainer& operator=(const CheckExplainer&) = delete;

  QString Explain(const QString& side);

 private:
  struct Frame {
    QString report;
    QString name;
    QString kindCode;
    std::unique_ptr<TF1Book> book;
  };

  // nullptr when the report has no row or its frame cannot be read.
  const Frame* FrameOf(const QString& report);
  QString ExplainCall(const QString& name, const QStringList& arguments);
  QString DescribeCells(const Frame& frame, const QString& cells) const;
  QString DescribePiece(const Frame& frame, const QString& piece) const;

  const CheckData& data_;
  std::map<QString, std::unique_ptr<Frame>> frames_;
};

}  // namespace kq
