#pragma once
// The other-report dialog "取报表数据": a report's frame, where the user picks cells; "确定"
// hands back the formula text for them (addresses, sums or report-reference pseudo-calls).

#include <QDialog>
#include <QString>
#include <memory>

#include "define/reference_formula.h"

class QLabel;

namespace kq {

class WorkbookView;
class Workbook;

class OtherReportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OtherReportDialog(const ReferenceTarget& target, QWidget* parent = nullptr);

  // False when the report's frame could not be read (the user has been told); do not show.
  bool isLoaded() const { return loaded_; }
  // The formula text to append; empty when cancelled.
  const QString& formula() const { return formula_; }

  Workbook& frame() const;
  QLabel* heading() const { return heading_; }
  QLabel* kindCaption() const { return kindCaption_; }

 private:
  bool LoadFrame();
  QString HeadingText(const QString& reportName) const;
  void ShowKindCaption();
  void OkClick();

  ReferenceTarget target_;
  std::shared_ptr<Workbook> frame_;
  WorkbookView* view_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* kindCaption_ = nullptr;
  bool loaded_ = false;
  QString formula_;
};

}  // namespace kq
