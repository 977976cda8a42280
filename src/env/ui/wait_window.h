#pragma once
// The small non-modal window shown while a long run keeps the window busy.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;

namespace kq {

class WaitWindow : public QWidget {
  Q_OBJECT

 public:
  // Shown and painted at once, closed when destroyed.
  explicit WaitWindow(QWidget* parent = nullptr, const QString& caption = QStringLiteral("请稍候......."),
                      const QString& text = QStringLiteral("系统正在取数,请稍等......"));

  QString text() const;
  // The run reports its progress; the window is repainted now and then, not at every step,
  // so that reporting costs the run little.
  void setText(const QString& text);

 private:
  void Paint();

  QLabel* text_ = nullptr;
  QElapsedTimer sincePaint_;
};

}  // namespace kq
