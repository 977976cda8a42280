/*
 * Same progress window as AuditProgressDialog, under other member names: a label above a bar.
 * Start sets the range and shows the window, each StepBy with a hint updates the label and then
 * advances the bar, and Finish hides it. Every change is repainted at once.
 */
#include "calc/audit/ui/progress_frm.h"

#include <QLabel>
#include <algorithm>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kq {

TProgress_Frm::TProgress_Frm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("进度显示"));
  auto* layout = new QVBoxLayout(this);
  Hint_Lbl = new QLabel(QStringLiteral("进度提示"), this);
  PrgBar = new QProgressBar(this);
  PrgBar->setMinimum(0);
  layout->addWidget(Hint_Lbl);
  layout->addWidget(PrgBar);
  setMinimumWidth(360);
}

// A maximum of 0 or less becomes 1, so an empty run gets a normal bar and not a busy indicator.
void TProgress_Frm::SetMaximum(int maximum) { PrgBar->setMaximum(std::max(maximum, 1)); }

void TProgress_Frm::StepBy(int count) {
  // The value is capped at the maximum. For example, with a maximum of 5, value 4 plus 3 gives 5.
  PrgBar->setValue(std::min(PrgBar->value() + count, PrgBar->maximum()));
  PrgBar->repaint();
}

void TProgress_Frm::SetHint(const QString& hint) {
  Hint_Lbl->setText(hint);
  Hint_Lbl->repaint();
}

// The step size argument is not used.
void TProgress_Frm::Start(int maximum, int) {
  SetMaximum(maximum);
  PrgBar->setValue(0);
  show();
}

void TProgress_Frm::StepBy(int count, const QString& hint) {
  SetHint(hint);
  StepBy(count);
}

void TProgress_Frm::Finish() { hide(); }

}  // namespace kq
