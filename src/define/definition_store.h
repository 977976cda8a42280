#pragma once
// Saving a consolidated report's definition: the frame and its size in TBB_HDBF and one
// TBB_HCELL row per cell of the report area, all in one transaction, so a failure leaves the
// stored definition as it was.

#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "env/result.h"

namespace kq {

class Workbook;

// Called after each row of cells with (rows done, rows in all).
using SaveProgress = std::function<void(int done, int total)>;

// A failure says why the definition was not saved. Cells without an attribute record have no
// id and get no TBB_HCELL row.
Result<> SaveDefinition(QSqlDatabase db, const QString& number, const Workbook& book, const SaveProgress& progress = {});

// Whether TBB_HDBF holds the definition of `number`.
Result<bool> DefinitionStored(QSqlDatabase db, const QString& number);

}  // namespace kq
