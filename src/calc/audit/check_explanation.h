#pragma once
// A side of a check formula in words: JH and DZJH calls name their report, unit, period and
// cells; XS( reads "系数(". Frames of the reports named are read once per explainer.

#include <QString>
#include <map>
#include <memory>

#include "calc/audit/check_data.h"
#include "calc/descriptions.h"

namespace kq {

class Workbook;

class CheckExplainer {
 public:
  explicit CheckExplainer(const CheckData& data, ServiceSet set = ServiceSet::Editor);
  ~CheckExplainer();
  CheckExplainer(const CheckExplainer&) = delete;
  CheckExplainer& operator=(const CheckExplainer&) = delete;

  QString Explain(const QString& side);

  // A report being edited: described from its open book under `name` rather than from its
  // stored frame. The book must outlive the explainer.
  void UseOpenFrame(const QString& report, const QString& name, const QString& kindCode, const Workbook& book);

 private:
  struct Frame {
    QString report;
    QString name;
    QString kindCode;
    const Workbook* book = nullptr;
    std::unique_ptr<Workbook> owned;  // a frame read from the database
  };

  // nullptr when the report has no row or its frame cannot be read.
  const Frame* FrameOf(const QString& report);
  QString ExplainCall(const QString& name, const QStringList& arguments);
  QString DescribeCells(const Frame& frame, const QString& cells) const;
  QString DescribePiece(const Frame& frame, const QString& piece) const;

  const CheckData& data_;
  ServiceSet set_;
  std::map<QString, std::unique_ptr<Frame>> frames_;
};

}  // namespace kq
