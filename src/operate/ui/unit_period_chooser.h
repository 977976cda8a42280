#pragma once
// The unit-and-period chooser: the consolidating unit of the report and the period, with
// the controls the report's kind needs.

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "calc/period_kind.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kq {

// What the chooser hands back: texts as the controls hold them, "0" for a hidden control.
struct LoadAnswer {
  QString unit;     // FHDW_NO
  QString tenDay;   // "上旬", "中旬", "下旬" or "0"
  QString day, month, quarter, week;
  int year = 0;
  QString kind;     // FHBB_DKIND, "Y" when empty
};

// The period preset from a date: quarter, ten-day part and week of that date; 29 February
// of a common year becomes 28.
struct PresetPeriod {
  int year = 0, month = 1, day = 1, quarter = 1, tenDay = 1, week = 1;
};
PresetPeriod PresetFromDate(int year, int month, int day);

class UnitPeriodChooser : public QDialog {
  Q_OBJECT

 public:
  UnitPeriodChooser(QSqlDatabase db, const QString& reportNumber, QWidget* parent = nullptr);

  // Set when "确认(&Y)" accepted the choice.
  const std::optional<LoadAnswer>& answer() const { return answer_; }

  QListWidget* unitList() const { return unitList_; }
  QSpinBox* yearSpin() const { return yearSpin_; }
  QSpinBox* monthSpin() const { return monthSpin_; }
  QComboBox* quarterList() const { return quarterList_; }
  QComboBox* tenDayList() const { return tenDayList_; }
  QComboBox* weekList() const { return weekList_; }
  QLineEdit* dayEdit() const { return dayEdit_; }
  QDateEdit* datePicker() const { return datePicker_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* exitButton() const { return exitButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillUnits();
  void ShowControlsByKind();
  void Preset();
  void SetDate(const QDate& date);
  void PickDate();
  void Confirm();
  bool FilterMonthKey(const QString& typed);

  QSqlDatabase db_;
  QString reportNumber_;
  ReportKind kind_ = ReportKind::Daily;
  QString kindCode_;
  std::optional<LoadAnswer> answer_;

  QListWidget* unitList_ = nullptr;
  QSpinBox* yearSpin_ = nullptr;
  QSpinBox* monthSpin_ = nullptr;
  QComboBox* quarterList_ = nullptr;
  QComboBox* tenDayList_ = nullptr;
  QComboBox* weekList_ = nullptr;
  QLineEdit* dayEdit_ = nullptr;
  QToolButton* calendarButton_ = nullptr;
  QDateEdit* datePicker_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
};

}  // namespace kq
