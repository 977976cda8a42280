#pragma once
// The record navigator of the item grids: first, prior, next, last, insert, delete, post.

#include <QWidget>
#include <array>

class QToolButton;

namespace kq {

class DataNavigator : public QWidget {
  Q_OBJECT

 public:
  enum Button { First, Prior, Next, Last, Insert, Delete, Post, ButtonCount };

  explicit DataNavigator(QWidget* parent = nullptr);

  QToolButton* button(Button which) const { return buttons_[which]; }
  void click(Button which);

 signals:
  void clicked(int button);

 private:
  std::array<QToolButton*, ButtonCount> buttons_{};
};

}  // namespace kq
