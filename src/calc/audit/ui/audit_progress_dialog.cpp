/*
 * Builds the progress window as a label above a bar and drives it through the AuditProgress calls:
 * Start sets the range, resets the bar and shows the window, each StepBy with a hint replaces the
 * label text and then advances the bar, and Finish hides the window. Every change is followed by
 * repaint(), so it is painted at once instead of waiting for the event loop.
 */
#include "calc/audit/ui/audit_progress_dialog.h"

#include <QLabel>
#include <algorithm>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kq {

AuditProgressDialog::AuditProgressDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("进度显示"));
  auto* layout = new QVBoxLayout(this);
  hintLabel_ = new QLabel(QStringLiteral("进度提示"), this);
  progressBar_ = new QProgressBar(this);
  progressBar_->setMinimum(0);
  layout->addWidget(hintLabel_);
  layout->addWidget(progressBar_);
  setMinimumWidth(360);
}

// A maximum of 0 or less becomes 1, so an empty run still gets a normal bar and not Qt's busy
// indicator, which a 0..0 range would show.
void AuditProgressDialog::SetMaximum(int maximum) { progressBar_->setMaximum(std::max(maximum, 1)); }

void AuditProgressDialog::StepBy(int count) {
  // The value is capped at the maximum. For example, with a maximum of 10 and a value of 9, a step
  // of 3 sets 10.
  progressBar_->setValue(std::min(progressBar_->value() + count, progressBar_->maximum()));
  progressBar_->repaint();
}

void AuditProgressDialog::SetHint(const QString& hint) {
  hintLabel_->setText(hint);
  hintLabel_->repaint();
}

// The step size argument is ignored. The bar only moves by the counts passed to StepBy.
void AuditProgressDialog::Start(int maximum, int) {
  SetMaximum(maximum);
  progressBar_->setValue(0);
  show();
}

void AuditProgressDialog::StepBy(int count, const QString& hint) {
  SetHint(hint);
  StepBy(count);
}

void AuditProgressDialog::Finish() { hide(); }

}  // namespace kq
