#pragma once
// The intercompany schedule as an Excel workbook: one balance per row of the first sheet under
// the title row 年度 | 期间 | 日 | 单位编号 | 对方单位编号 | 项目 | 金额. 期间 and 日 are the period
// key's month and day fields (the month, quarter or week; 0 where the report kind has none).
// A file is taken whole or not at all: every refusal names the row it found.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "env/result.h"
#include "vouchers/intercompany.h"

namespace kq {

const QStringList& IntercompanyTitles();

struct IntercompanyFileRow {
  int row = 0;  // of the sheet, counting from 1
  IntercompanyBalance balance;
};

// The balances of the file, or every problem found, one line each ("第3行: ...").
Result<std::vector<IntercompanyFileRow>> ReadIntercompanyFile(const QString& path);
// Reads the file and stores its balances (units checked against TBB_DW with their rows); the
// number of balances stored.
Result<int> ImportIntercompanyFile(QSqlDatabase db, const QString& path);
// An empty schedule with the title row and one example row.
Result<> WriteIntercompanyTemplate(const QString& path);

}  // namespace kq
