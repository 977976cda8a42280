#pragma once
// The border palette: a small tool window of twelve flat buttons below the editor's tool-bar
// button "边框"; a click puts one border pattern on the selection and hides the palette.

#include <QWidget>

class QToolButton;

namespace kq {

class WorkbookView;

class BorderPalette : public QWidget {
  Q_OBJECT

 public:
  explicit BorderPalette(WorkbookView* view, QWidget* parent = nullptr);

  QToolButton* button(int pattern) const;  // 1..12

 private:
  void Apply(int pattern);

  WorkbookView* view_;
};

}  // namespace kq
