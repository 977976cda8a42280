#pragma once
// What the formula engine needs of the report being operated: its book, number, unit,
// period and area, and where stored figures and report kinds are read.

#include <QSqlDatabase>
#include <QString>

#include "calc/period.h"
#include "calc/period_kind_lookup.h"

namespace kq {

class Workbook;

struct OperationContext {
  Workbook* book = nullptr;  // the operated book; not owned
  QString report;           // FHBB_NO
  QString unit;             // FHDW_NO
  OperatedPeriod period;    // kind and current period of the report
  int rowCount = 0;         // report area (FHBB_RCOU, FHBB_CCOU)
  int colCount = 0;
  QSqlDatabase database;    // where TBB_HDATA and TBB_HCELL are read
  ReportKindLookup kindLookup;  // kind of a referenced report; consolidated reports when unset
};

}  // namespace kq
