#pragma once
// The report of the balance check: one line per balance formula, read only.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace kq {

class BalanceCheckDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BalanceCheckDialog(const QStringList& lines, QWidget* parent = nullptr);

  QPlainTextEdit* reportText() const { return reportText_; }

 private:
  QPlainTextEdit* reportText_ = nullptr;
};

}  // namespace kq
