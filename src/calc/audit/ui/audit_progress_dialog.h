#pragma once
// The progress window of the audit run: a bar and a hint, repainted at once. The bar moves by
// the counts it is stepped by; the run's step size has no use here.

#include <QDialog>

#include "calc/audit/audit_run.h"

class QLabel;
class QProgressBar;

namespace kq {

class AuditProgressDialog : public QDialog, public AuditProgress {
  Q_OBJECT

 public:
  explicit AuditProgressDialog(QWidget* parent = nullptr);

  void SetMaximum(int maximum);
  void StepBy(int count);
  void SetHint(const QString& hint);

  void Start(int maximum, int step) override;
  void StepBy(int count, const QString& hint) override;
  void Finish() override;

  QProgressBar* progressBar() const { return progressBar_; }
  QLabel* hintLabel() const { return hintLabel_; }

 private:
  QProgressBar* progressBar_ = nullptr;
  QLabel* hintLabel_ = nullptr;
};

}  // namespace kq
