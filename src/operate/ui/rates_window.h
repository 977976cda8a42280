#pragma once
// "汇率(&L)..." of the operation window: the closing and average rates of the operated
// period, one row per currency, edited in place or imported from a sheet, and on a second tab
// the currency of every unit; stored, all or none, when accepted.

#include <QDialog>
#include <QSqlDatabase>

#include "calc/period_kind.h"

class QTableWidget;

namespace kq {

class RatesWindow : public QDialog {
 public:
  RatesWindow(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period, QWidget* parent = nullptr);

 private:
  void AddRow(const QString& currency, const QString& closing, const QString& average);
  QWidget* UnitsTab();
  void ImportSheet();
  void accept() override;

  QSqlDatabase db_;
  ReportKind kind_;
  CurrentPeriod period_;
  QTableWidget* table_ = nullptr;
  QTableWidget* units_ = nullptr;  // 单位, 名称, 币种 (editable)
};

}  // namespace kq
