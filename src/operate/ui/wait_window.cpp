#include "operate/ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace kq {

WaitWindow::WaitWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("WaitWindow"));
  setWindowTitle(QStringLiteral("请稍候......."));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("系统正在取数,请稍等......"), this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  setMinimumSize(260, 80);
  show();
  // The run that follows does not return to the event loop: paint now.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace kq
