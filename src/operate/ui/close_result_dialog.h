#pragma once
// The result of a group close: one row per unit and period, read only.

#include <QDialog>
#include <vector>

#include "operate/group_close.h"

class QTableWidget;

namespace kq {

class CloseResultDialog : public QDialog {
  Q_OBJECT

 public:
  CloseResultDialog(const std::vector<CloseLine>& lines, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_ = nullptr;
};

}  // namespace kq
