#pragma once
// The audit run: every check formula of sheet 3 of a report's frame is evaluated against the
// stored figures for a unit and period, and written into two reports, one with every formula
// and one with the failures only.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "calc/audit/check_data.h"
#include "env/database.h"
#include "schema/period.h"

namespace kq {

class Workbook;

// Progress of a run; the window shows it as a bar and a hint.
class AuditProgress {
 public:
  virtual ~AuditProgress() = default;
  virtual void Start(int maximum, int step) = 0;
  virtual void StepBy(int count, const QString& hint) = 0;
  virtual void Finish() = 0;
};

inline constexpr const char* kNoUnitCaption = "提示：";
inline constexpr const char* kNoUnitMessage = "请您选择需要审核的单位！";

class AuditRun {
 public:
  explicit AuditRun(QSqlDatabase db = ReportDatabase());
  AuditRun(const AuditRun&) = delete;
  AuditRun& operator=(const AuditRun&) = delete;

  // The audited period: P0 the year, P1 the month field (0, the quarter, month or week by the
  // report's kind), P2 the day field (0, the ten-day period or day).
  void SetPeriod(const PeriodKey& period);
  // 1: consolidated reports (the default of the operation window), 0: base reports.
  void SetMode(AuditMode mode) { mode_ = mode; }
  void SetProgress(AuditProgress* progress) { progress_ = progress; }

  // Audits every report for every unit. Period lines, when given, replace the period (three
  // lines: P0, P1, P2). Whether every formula passed; a failure when the run stopped on a
  // query error.
  Result<bool> Run(const QStringList& reports, const QStringList& periodLines, const QStringList& units);

  const QStringList& fullReport() const { return fullReport_; }
  const QStringList& failuresReport() const { return failuresReport_; }
  // Check formulas of the last run that passed and that failed.
  int passedCount() const { return passed_; }
  int failedCount() const { return failed_; }

 private:
  void AuditBook(const CheckData& data, const Workbook& book, const AuditedReport& report, const QString& unit);

  QSqlDatabase db_;
  AuditMode mode_ = AuditMode::Base;
  AuditProgress* progress_ = nullptr;  // not owned
  QString p0_, p1_, p2_;
  QStringList fullReport_;
  QStringList failuresReport_;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace kq
