#include "calc/audit/ui/audit_progress_dialog.h"

#include <QLabel>
#include <algorithm>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kq {

AuditProgressDialog::AuditProgressDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("进度显示"));
  auto* layout = new QVBoxLayout(this);
  Hint_Lbl = new QLabel(QStringLiteral("进度提示"), this);
  PrgBar = new QProgressBar(this);
  PrgBar->setMinimum(0);
  layout->addWidget(Hint_Lbl);
  layout->addWidget(PrgBar);
  setMinimumWidth(360);
}

void AuditProgressDialog::SetMaximum(int maximum) { PrgBar->setMaximum(std::max(maximum, 1)); }

void AuditProgressDialog::StepBy(int count) {
  PrgBar->setValue(std::min(PrgBar->value() + count, PrgBar->maximum()));
  PrgBar->repaint();
}

void AuditProgressDialog::SetHint(const QString& hint) {
  Hint_Lbl->setText(hint);
  Hint_Lbl->repaint();
}

void AuditProgressDialog::Start(int maximum, int) {
  SetMaximum(maximum);
  PrgBar->setValue(0);
  show();
}

void AuditProgressDialog::StepBy(int count, const QString& hint) {
  SetHint(hint);
  StepBy(count);
}

void AuditProgressDialog::Finish() { hide(); }

}  // namespace kq
