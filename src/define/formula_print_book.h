#pragma once
// The book "公式打印..." prints: the heading of the formula export in bold "黑体", then the
// exported lines in "宋体" in a single column as wide as a portrait page; a line too long for
// the page goes on in the rows below it.

#include <QString>
#include <QStringList>
#include <memory>

namespace kq {

class Workbook;

// The pieces of a line that fit `width` half-width characters each (a Chinese character
// takes two); an empty line stays one empty piece.
QStringList WrapPrintedLine(const QString& line, int width);

std::unique_ptr<Workbook> FormulaPrintBook(const QString& heading, const QStringList& lines);

}  // namespace kq
