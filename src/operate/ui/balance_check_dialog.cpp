/*
 * Shows the balance-check lines, joined by newlines, in a read-only text box that takes the
 * stretch when the dialog is resized, above one button that accepts the dialog.
 */
#include "operate/ui/balance_check_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kq {

BalanceCheckDialog::BalanceCheckDialog(const QStringList& lines, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("平衡公式检查报告"));
  reportText_ = new QPlainTextEdit(this);
  reportText_->setReadOnly(true);
  reportText_->setPlainText(lines.join(u'\n'));
  auto* close = new QPushButton(QStringLiteral("退出(&X)"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(reportText_, 1);
  layout->addLayout(buttons);
  resize(560, 360);
}

}  // namespace kq
