#pragma once
// The report chooser "选择报表" of a report reference: the report (filtered by time kind and
// report category), the unit (this unit or another) and the period (this period or a pattern
// of the report's kind with the year, quarter, month, week, ten-day period or day it needs).

#include <QDialog>
#include <QString>

#include "define/report_catalog.h"

class QComboBox;
class QFormLayout;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kq {

class ReportReferenceChooser : public QDialog {
  Q_OBJECT

 public:
  ReportReferenceChooser(ReportCatalog catalog, const QString& preselectedReport, QWidget* parent = nullptr);

  // The answer after "确定[&Q]": report number, unit (empty for this unit), period token.
  const QString& reportNumber() const { return reportNumber_; }
  const QString& unit() const { return unit_; }
  const QString& periodToken() const { return periodToken_; }

  QComboBox* kindFilter() const { return kindFilter_; }
  QComboBox* categoryFilter() const { return categoryFilter_; }
  QTableWidget* reportGrid() const { return grid_; }
  QRadioButton* otherUnitButton() const { return otherUnit_; }
  QComboBox* unitList() const { return unitList_; }
  QRadioButton* otherPeriodButton() const { return otherPeriod_; }
  QComboBox* patternList() const { return patternList_; }
  QSpinBox* yearSpin() const { return year_; }
  QSpinBox* quarterSpin() const { return quarter_; }
  QSpinBox* monthSpin() const { return month_; }
  QSpinBox* weekSpin() const { return week_; }
  QComboBox* tenDayList() const { return tenDay_; }
  QSpinBox* daySpin() const { return day_; }

  // The time kind letter of the report on the grid's current row.
  QString currentKind() const;

 private:
  QWidget* CreateFilters();
  QWidget* CreateUnitGroup();
  QWidget* CreatePeriodGroup();
  // A list whose read failed has been reported; it stays empty.
  void FillCategories();
  void FillReports();
  void FillUnits();
  void FillPatterns();
  void ShowPeriodFields();
  void OkClick();

  ReportCatalog catalog_;
  QString preselected_;
  QComboBox* kindFilter_ = nullptr;
  QComboBox* categoryFilter_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QRadioButton* otherUnit_ = nullptr;
  QComboBox* unitList_ = nullptr;
  QRadioButton* otherPeriod_ = nullptr;
  QComboBox* patternList_ = nullptr;
  QFormLayout* periodFields_ = nullptr;
  QSpinBox* year_ = nullptr;
  QSpinBox* quarter_ = nullptr;
  QSpinBox* month_ = nullptr;
  QSpinBox* week_ = nullptr;
  QComboBox* tenDay_ = nullptr;
  QSpinBox* day_ = nullptr;
  QString reportNumber_;
  QString unit_;
  QString periodToken_;
};

}  // namespace kq
