/*
 * A titled dialog-style widget with one centred label, shown in its constructor. Paint() handles
 * pending events, without user input, so the window appears during a blocking run. setText()
 * repaints only when more than kRepaintMilliseconds have passed since the last paint.
 */
#include "env/ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace kq {

namespace {

constexpr int kRepaintMilliseconds = 100;

}  // namespace

WaitWindow::WaitWindow(QWidget* parent, const QString& caption, const QString& text)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("WaitWindow"));
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(text, this);
  text_->setAlignment(Qt::AlignCenter);
  layout->addWidget(text_);
  setMinimumSize(260, 80);
  show();
  Paint();
}

QString WaitWindow::text() const { return text_->text(); }

void WaitWindow::setText(const QString& text) {
  text_->setText(text);
  // With calls every 30 ms, those at 30, 60 and 90 ms only change the label. The call at 120 ms
  // repaints and restarts the timer.
  if (sincePaint_.hasExpired(kRepaintMilliseconds)) Paint();
}

void WaitWindow::Paint() {
  // The run that follows does not return to the event loop: paint now.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  sincePaint_.start();
}

}  // namespace kq
