/*
 * Helpers that read the demo group back in cents and throw std::runtime_error on any failure, so a
 * test stops at the first bad query or value. Select prepares and binds values by position;
 * ReadBaseFigures joins a base report's data to its cells into a map from (unit, month) to (row,
 * column) to cents. Line finds a face label's value cell in that map, and Count reads a single
 * number.
 */
#pragma once
// Reading the demo group back for the tests: figures by unit, month and face line, in cents.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <map>
#include <stdexcept>
#include <tuple>

#include "demo/demo_faces.h"
#include "demo/demo_figures.h"
#include "operate/amount.h"

namespace kq::demo::test {

inline QSqlQuery Select(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  // Forward-only, since every caller reads the rows once in order.
  query.setForwardOnly(true);
  if (!query.prepare(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  // The failure text includes the SQL, so the failing statement can be told apart.
  if (!query.exec()) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
  return query;
}

inline Cents CentsOf(const QVariant& value) {
  const std::optional<Amount> amount = AmountFromVariant(value);
  if (!amount) throw std::runtime_error("not an amount: " + value.toString().toStdString());
  // An Amount holds hundredths of a cent: 12.34 arrives as 123400 and becomes 1234; any remainder
  // means more than two decimals.
  if (*amount % 100 != 0) throw std::runtime_error("more than two decimals: " + value.toString().toStdString());
  return *amount / 100;
}

// Figures of one base report: (unit, month) -> (row, col) -> cents.
using CellFigures = std::map<std::pair<int, int>, Cents>;
using ReportFigures = std::map<std::pair<QString, int>, CellFigures>;

inline ReportFigures ReadBaseFigures(QSqlDatabase db, const QString& report) {
  QSqlQuery query = Select(db,
                           "SELECT D.FDW_NO, D.FDATA_MON, C.FCELL_RNO, C.FCELL_CNO, D.FDATA_VALUE FROM TBB_DATA D, "
                           "TBB_CELL C WHERE C.FBB_NO = D.FBB_NO AND C.FCELL_ID = D.FCELL_ID AND D.FBB_NO = ?",
                           {report});
  ReportFigures figures;
  while (query.next()) {
    // A repeated (unit, month, row, column) keeps the last value read.
    figures[{query.value(0).toString(), query.value(1).toInt()}][{query.value(2).toInt(), query.value(3).toInt()}] =
        CentsOf(query.value(4));
  }
  return figures;
}

inline Cents Line(const CellFigures& cells, const ReportFace& face, const QString& label, size_t column = 0) {
  // column picks among the label's value cells; at() throws when the label has fewer columns.
  const CellPos cell = face.valueCells.value(label).at(column);
  const auto found = cells.find({cell.row, cell.col});
  if (found == cells.end()) throw std::runtime_error("no figure for " + label.toStdString());
  return found->second;
}

inline int Count(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query = Select(db, sql, values);
  // -1 marks a query that returned no row.
  return query.next() ? query.value(0).toInt() : -1;
}

}  // namespace kq::demo::test
