#pragma once
// The small non-modal window shown while a long run keeps the window busy.

#include <QWidget>

namespace kq {

class WaitWindow : public QWidget {
  Q_OBJECT

 public:
  // Shown and painted at once, closed when destroyed.
  explicit WaitWindow(QWidget* parent = nullptr);
};

}  // namespace kq
