#pragma once
// The stored figures of a consolidated report (TBB_HDATA) and the work rows of the last
// consolidation run (TBB_HDATA2). Writers that belong together run in the caller's
// transaction; each returns an error text, empty on success.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "calc/period_kind.h"
#include "env/database.h"
#include "env/result.h"
#include "operate/amount.h"

namespace kq {

// A stored row with the position of its cell; formula and text are empty when not stored.
struct StoredFigure {
  int row = 0;
  int col = 0;
  QString formula;
  QString text;
  std::optional<Amount> value;
};

// The rows of the report, unit and period key that hold a formula, a text or a value (rows of
// a summation alone hold none); rows whose cell has no position are left out.
std::vector<StoredFigure> ReadStoredFigures(QSqlDatabase db, const QString& report, const QString& unit,
                                            const PeriodKey& key, QString& error);

// Locks the stored rows of the report, unit and period for the caller's transaction, before
// any of them is deleted or written: two writers of the same rows queue, the second waiting
// until the first has committed and then replacing its rows. Fails with the database's
// message, or LockTimeoutMessage naming the rows when another writer held them too long.
Result<> LockStoredRows(Transaction& transaction, const QString& report, const QString& unit, const PeriodKey& key);

// Removes the stored rows of the report and unit whose period fields match (PeriodCondition).
QString DeleteConsolidatedRows(QSqlDatabase db, const QString& report, const QString& unit, ReportKind kind,
                               const PeriodKey& key);

struct SummedRow {
  QString cellId;
  Amount summed = 0;
};
// One row per item cell holding only the summed value (FHDATA_HVALUE).
QString InsertSummedRows(QSqlDatabase db, const QString& report, const QString& unit, const PeriodKey& key,
                         const std::vector<SummedRow>& rows);

// A row of TBB_HDATA2: the item's cell and position, the chooser's period, the totals.
struct WorkRow {
  QString cellId;
  int row = 0;
  int col = 0;
  Amount debit = 0;
  Amount credit = 0;
  Amount summed = 0;
};
// Empties the work table and writes the rows of this run.
QString ReplaceWorkRows(QSqlDatabase db, const QString& report, const QString& unit, int year, int month, int day,
                        const std::vector<WorkRow>& rows);
// The work rows of the report and unit, by cell id (CellIdKey).
QHash<QString, WorkRow> ReadWorkRows(QSqlDatabase db, const QString& report, const QString& unit);

// What a save writes for one cell.
struct SavedFigure {
  QString cellId;
  Amount value = 0;
  std::optional<QString> text;     // text cells
  std::optional<QString> formula;  // kept only after a summation
  std::optional<WorkRow> work;     // item cells after a consolidation run
};
// Replaces the period's rows of the report and unit by `figures`, all or nothing, once the
// rows are locked (LockStoredRows).
Result<> ReplaceStoredFigures(QSqlDatabase db, const QString& report, const QString& unit, const PeriodKey& key,
                             const std::vector<SavedFigure>& figures);

}  // namespace kq
