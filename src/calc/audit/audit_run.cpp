/*
 * Audits reports for a list of units: Run trims and drops blank report and unit lines, clears both
 * reports and both counters, then loads each report's frame into a workbook and hands it to
 * AuditBook once per unit. AuditBook walks the check sheet row by row, expands and compares the
 * two sides, and appends lines to the full report and the failures report. The period fields are
 * shared state: SetPeriod fills them, and period lines given to Run overwrite them. An
 * AuditQueryError stops the whole run, while a missing report or an unreadable frame is skipped.
 */
#include "calc/audit/audit_run.h"

#include "calc/audit/check_comparison.h"
#include "calc/audit/check_explanation.h"
#include "calc/audit/side_expansion.h"
#include "env/messages.h"
#include "schema/frame_book.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq {

namespace {

constexpr int kProgressStep = 5;

// Kept lines are returned trimmed, so {" 01 ", "", "  "} gives {"01"}.
QStringList NonEmptyLines(const QStringList& lines) {
  QStringList kept;
  for (const QString& line : lines) {
    if (!line.trimmed().isEmpty()) kept << line.trimmed();
  }
  return kept;
}

// A value as the report shows it: the expression it came from, "=" and the value, unless the
// two read the same.
QString Shown(const QString& expression, const QString& value) {
  // For example, "1+2" with "3" gives "1+2=3", while "5" with "5" gives just "5".
  return expression == value ? value : expression + u'=' + value;
}

}  // namespace

AuditRun::AuditRun(QSqlDatabase db) : db_(db) {}

// The fields hold decimal text, so year 2004, month 3, day 0 become "2004", "3" and "0".
void AuditRun::SetPeriod(const PeriodKey& period) {
  p0_ = QString::number(period.year);
  p1_ = QString::number(period.month);
  p2_ = QString::number(period.day);
}

Result<bool> AuditRun::Run(const QStringList& reports, const QStringList& periodLines, const QStringList& units) {
  const QStringList unitList = NonEmptyLines(units);
  // This check comes before anything is cleared, so an empty unit list leaves the previous run's
  // reports and counts in place. It returns false rather than a failure.
  if (unitList.isEmpty()) {
    ShowInfo(QString::fromUtf8(kNoUnitCaption), QString::fromUtf8(kNoUnitMessage));
    return false;
  }
  const QStringList reportList = NonEmptyLines(reports);
  fullReport_.clear();
  failuresReport_.clear();
  passed_ = failed_ = 0;
  // The maximum counts report and unit pairs, so 3 reports and 2 units give 6, including pairs of
  // reports that are skipped below.
  if (progress_) progress_->Start(int(reportList.size() * unitList.size()), kProgressStep);
  const CheckData data(db_, mode_);
  QString queryError;
  try {
    for (const QString& number : reportList) {
      const std::optional<AuditedReport> report = data.Report(number);
      if (!report) continue;
      Workbook book;
      try {
        LoadFrameFromBytes(book, report->frame);
      } catch (const BookImageError&) {
        continue;
      }
      // Fewer than three lines empty all three fields instead of keeping the period from
      // SetPeriod. The same lines are applied again for each report.
      if (!periodLines.isEmpty()) {
        const bool complete = periodLines.size() >= 3;
        p0_ = complete ? periodLines[0].trimmed() : QString();
        p1_ = complete ? periodLines[1].trimmed() : QString();
        p2_ = complete ? periodLines[2].trimmed() : QString();
      }
      for (const QString& unit : unitList) {
        if (progress_) {
          progress_->StepBy(1, QStringLiteral("系统正在审核%1单位的报表%2,请稍等......").arg(unit, number));
        }
        AuditBook(data, book, *report, unit);
      }
    }
  } catch (const AuditQueryError& error) {
    // Lines appended before the error stay in both reports, and progress is still finished before
    // the failure is returned.
    queryError = error.text();
  }
  if (progress_) progress_->Finish();
  if (!queryError.isEmpty()) return Failure(queryError);
  // This is also true when no report yielded a formula.
  return failuresReport_.isEmpty();
}

void AuditRun::AuditBook(const CheckData& data, const Workbook& book, const AuditedReport& report,
                        const QString& unit) {
  const SideExpander expander(data, unit, {report.kindCode, p0_, p1_, p2_});
  CheckExplainer explainer(data);
  const QString heading =
      QStringLiteral("[%1]%2,报表%3的审核公式的审核情况").arg(unit, data.UnitName(unit).value_or(QString()), report.number);
  fullReport_ << QString() << heading;
  bool failed = false;
  // Rows are read from 1 up to the first row with a blank left or right side, so rows after such a
  // gap are never audited.
  for (int row = 1;; ++row) {
    const auto text = [&](int col) { return book.value(kCheckSheet, row, col).toString(); };
    const QString label = text(1);
    const QString left = text(2);
    const QString op = text(3).trimmed();
    const QString right = text(4);
    if (left.trimmed().isEmpty() || right.trimmed().isEmpty()) break;

    const ExpandedSide leftSide = expander.Expand(left);
    const ExpandedSide rightSide = expander.Expand(right);
    const CheckOutcome outcome = CompareSides(leftSide, op, rightSide);
    const QString formulaLine = QStringLiteral("    %1: %2 %3 %4").arg(label, left, op, right);
    const QStringList explanations = {QStringLiteral("      左表达式解释：") + explainer.Explain(left),
                                      QStringLiteral("      右表达式解释：") + explainer.Explain(right)};
    const QString valueLine = QStringLiteral("      左表达式=") + Shown(leftSide.text, outcome.leftValue) +
                              QStringLiteral("    右表达式=") + Shown(rightSide.text, outcome.rightValue);
    const QString differenceLine = QStringLiteral("      差额=") + outcome.difference;
    ++(outcome.passed ? passed_ : failed_);
    // A passing formula goes into the full report only, with its explanations placed before its
    // values.
    if (outcome.passed) {
      fullReport_ << formulaLine << explanations << valueLine << differenceLine + QStringLiteral("    审核通过");
      continue;
    }
    // For a failure, the full report lists formula, values, explanations and verdict, while the
    // failures report lists formula, explanations, values and verdict. The unit's heading goes
    // into the failures report once per book, just before that book's first failure.
    fullReport_ << formulaLine << valueLine;
    if (!failed) failuresReport_ << QString() << heading;
    failed = true;
    failuresReport_ << formulaLine;
    fullReport_ << explanations;
    failuresReport_ << explanations << valueLine;
    const QString verdict = differenceLine + QStringLiteral("    审核未通过");
    fullReport_ << verdict;
    failuresReport_ << verdict;
  }
}

}  // namespace kq
