#pragma once
// Frames loaded by report number for the item, balance, check, voucher and explanation
// dialogs, with their messages.

#include <QSqlDatabase>
#include <QString>

#include "define/formula_services.h"
#include "env/result.h"

namespace kq {

class Workbook;

// Reads FBB_FRAME of TBB_DBF (base) or FHBB_FRAME of TBB_HDBF (consolidated) into `book`,
// with the report area of the stored row and column counts. Refusals are "提示:" boxes:
// "报表编号为空.", "报表[ <no> ]不存在.", "报表[ <no> ]已损坏."; the book is then unchanged.
bool LoadReportFrame(Workbook& book, const QString& report, ReportSide side);

// Reads the frame of base report `report` into `book`, with the report area of the stored
// row and column counts, and gives the report's name. Fails when the report has no row or its
// frame does not load.
Result<QString> ReadBaseReportFrame(QSqlDatabase db, const QString& report, Workbook& book);

}  // namespace kq
