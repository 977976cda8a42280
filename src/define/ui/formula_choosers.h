#pragma once
// The small choosers of the formula dialog: a system parameter, and cells of the report
// being defined.

#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QListWidget;

namespace kq {

class Workbook;

// "系统参数": the year, month or day of the operated period.
class SystemParameterChooser : public QDialog {
  Q_OBJECT

 public:
  explicit SystemParameterChooser(QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  // The pseudo-call of the chosen parameter, e.g. CHOOSE(系统参数,0,"MM").
  QString call() const;

 private:
  QListWidget* list_ = nullptr;
};

// "表内运算数据": the cells of the report that a formula may use (every kind but unset,
// label and row number), each with its description. Several may be chosen, and added one by
// one or, with "区域求和" ticked, summed by ranges.
class ReportCellChooser : public QDialog {
  Q_OBJECT

 public:
  explicit ReportCellChooser(const Workbook& book, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  QCheckBox* sumCheck() const { return sumCheck_; }
  // The chosen addresses joined by "+", or their SUMs over ranges; empty when none is chosen.
  QString addresses() const;

 private:
  QListWidget* list_ = nullptr;
  QCheckBox* sumCheck_ = nullptr;
};

}  // namespace kq
