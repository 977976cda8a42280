#pragma once
// The book "公式打印..." previews: the heading of the formula export in bold "黑体", then
// the exported lines in "宋体", one per row of a single wide column.

#include <QString>
#include <QStringList>
#include <memory>

namespace kq {

class Workbook;

// "       <report>  <name>     <unit>单位  <unit name>  计算公式"
QString FormulaListHeading(const QString& report, const QString& reportName, const QString& unit,
                           const QString& unitName);

std::unique_ptr<Workbook> FormulaPrintBook(const QString& heading, const QStringList& lines);

}  // namespace kq
