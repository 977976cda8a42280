#pragma once
// The report chooser: every consolidated report of TBB_HDBF by number and name.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QTableWidget;

namespace kq {

class ReportChooser : public QDialog {
  Q_OBJECT

 public:
  explicit ReportChooser(QSqlDatabase db, QWidget* parent = nullptr);

  // The chosen FHBB_NO after the dialog closed; empty when cancelled.
  const QString& reportNumber() const { return reportNumber_; }
  QTableWidget* grid() const { return grid_; }

 private:
  // "确 定" or a double click: the current row's number, refused without a row.
  void Choose();

  QTableWidget* grid_ = nullptr;
  QString reportNumber_;
};

}  // namespace kq
