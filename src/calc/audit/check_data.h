#pragma once
// Stored figures read by the check formulas: consolidated reports (TBB_HDBF, TBB_HCELL,
// TBB_HDATA) or base reports (TBB_DBF, TBB_CELL, TBB_DATA). Every value is bound; sums are
// made here in ten-thousandths, so they carry no floating drift. A failing statement throws
// AuditQueryError.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>

#include "calc/audit/check_notation.h"
#include "calc/period_part.h"

namespace kq {

enum class AuditMode { Base = 0, Consolidated = 1 };

class AuditQueryError : public std::runtime_error {
 public:
  explicit AuditQueryError(const QString& message) : std::runtime_error(message.toStdString()), text_(message) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The report row the audit reads.
struct AuditedReport {
  QString number;
  QString name;
  QString kindCode;  // as stored, trimmed; "R" when empty
  int rowCount = 0;
  int colCount = 0;
  QByteArray frame;
};

class CheckData {
 public:
  CheckData(QSqlDatabase db, AuditMode mode) : db_(db), mode_(mode) {}

  AuditMode mode() const { return mode_; }
  QSqlDatabase database() const { return db_; }

  // std::nullopt when the report has no row.
  std::optional<AuditedReport> Report(const QString& report) const;
  // The stored kind of a report ("R" when empty); empty when the report has no row.
  QString KindCode(const QString& report) const;
  // FDW_NAME; std::nullopt when the unit has no row.
  std::optional<QString> UnitName(const QString& unit) const;

  // The ids of the pieces of a cell list (addresses by row and column, ids as written);
  // pieces without a cell are left out.
  QStringList CellIds(const QString& report, const QStringList& pieces) const;
  // Sum of the values of the cells over the selected periods, in ten-thousandths.
  qint64 Sum(const QString& report, const QString& unit, const PeriodSelection& period, const QStringList& ids) const;
  // The values of a whole column or row, by row (column vector) or column (row vector).
  std::map<int, qint64> Vector(const QString& report, const QString& unit, const PeriodSelection& period,
                               VectorKind kind, int index) const;

 private:
  bool consolidated() const { return mode_ == AuditMode::Consolidated; }

  QSqlDatabase db_;
  AuditMode mode_;
};

}  // namespace kq
