#pragma once
// What the item dialogs work on: a consolidated report, its base report, and the frames
// read from their blobs.

#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "define/formula_services.h"

namespace kq {

class Workbook;

struct ItemContext {
  QString report;          // FHBB_NO
  QString reportName;      // FHBB_NAME
  QString baseReport;      // FBB_NO of the consolidated report
  QString baseReportName;  // FBB_NAME, trimmed
};

// The row of TBB_HDBF with the name of its base report; absent when the report is unknown.
std::optional<ItemContext> ReadItemContext(QSqlDatabase db, const QString& report);

enum class FrameLoad { Loaded, NoNumber, Missing, Damaged };

// Reads FBB_FRAME (base) or FHBB_FRAME (consolidated) of `report` into `book` with the
// stored row and column counts as its report area. Anything but Loaded leaves the book as it was.
FrameLoad LoadStoredFrame(QSqlDatabase db, Workbook& book, const QString& report, ReportSide side);

}  // namespace kq
