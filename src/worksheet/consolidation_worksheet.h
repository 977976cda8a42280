#pragma once
// The consolidation worksheet (合并底稿) of one consolidated report, parent unit and period:
// how each consolidated figure is made up from the member units' figures, the eliminations
// and the minority interests, built as one sheet of a book from the stored figures.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "calc/period_kind.h"
#include "worksheet/worksheet_writer.h"

namespace kq {

class Workbook;

inline constexpr const char* kWorksheetCaption = "提示:";
inline constexpr const char* kNoReportNumberMessage = "合并报表编号为空, 不能生成合并底稿.   ";
inline constexpr const char* kNoUnitCodeMessage = "合并单位编号为空, 不能生成合并底稿.   ";
inline constexpr const char* kUnknownUnitMessage = "合并单位编号不存在, 不能生成合并底稿.   ";
inline constexpr const char* kNoMembersMessage = "参与合并的下属单位不存在, 不能生成合并底稿.   ";

// The period kind of the report's base report (TBB_DBF.FBB_DKIND); daily when unknown.
ReportKind ReadWorksheetKind(QSqlDatabase db, const QString& report);

class ConsolidationWorksheet {
 public:
  // `date` names the period: its year, month and day (1 where the period has none).
  ConsolidationWorksheet(QSqlDatabase db, const QString& report, const QString& unit, const QDate& date);

  const QString& report() const { return report_; }
  const QString& unit() const { return unit_; }
  const QString& unitName() const { return unitName_; }  // kUnknownUnitName when missing
  ReportKind kind() const { return kind_; }
  const PeriodKey& key() const { return key_; }
  const QString& periodText() const { return periodText_; }
  const QString& sheetName() const { return sheetName_; }
  // The window's status line: report number, unit name and period.
  QString statusText() const;

  // Builds the worksheet into `sheet` of `book`. Returns the message (caption
  // kWorksheetCaption) of what stops the build, with the book untouched; empty when built.
  QString Build(Workbook& book, int sheet, const WorksheetProgress& progress = {}) const;

 private:
  QSqlDatabase db_;
  QString report_;
  QString unit_;
  QString unitName_;
  bool unitKnown_ = false;
  ReportKind kind_ = ReportKind::Daily;
  PeriodKey key_;
  QString periodText_;
  QString sheetName_;
};

}  // namespace kq
