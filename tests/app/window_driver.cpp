// Preloaded into the host program (LD_PRELOAD) by the window tests: once the application
// runs, presses the buttons or triggers the commands whose texts KQ_PRESS names (separated
// by "|"), in order, each as soon as the active window offers it, as a user would.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTimer>

namespace {

QStringList& Steps() {
  static QStringList steps;
  return steps;
}

QWidget* ActiveWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

void PressNext() {
  QWidget* window = ActiveWindow();
  if (Steps().isEmpty() || window == nullptr) return;
  const QString wanted = Steps().first();
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->text() != wanted || !button->isVisible() || !button->isEnabled()) continue;
    Steps().removeFirst();
    button->click();
    return;
  }
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->text() != wanted || !action->isEnabled()) continue;
    Steps().removeFirst();
    action->trigger();
    return;
  }
}

void StartDriving() {
  Steps() = qEnvironmentVariable("KQ_PRESS").split(u'|', Qt::SkipEmptyParts);
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, &PressNext);
  timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriving)
