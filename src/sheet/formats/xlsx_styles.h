#pragma once
// The cell formats of an Excel workbook's style sheet ("xl/styles.xml"): number formats
// (built-in and custom), fonts, fills, borders, alignment and protection, one CellFormat
// per entry of cellXfs (a cell's "s" attribute indexes this list).

#include "sheet/cell_format.h"

#include <QByteArray>
#include <QColor>
#include <QXmlStreamReader>
#include <vector>

namespace kq {

// Throws BookImageError on malformed XML.
std::vector<CellFormat> ReadXlsxStyles(const QByteArray& xml);

// Excel's number format for a built-in id ("General" for ids it does not know).
QString BuiltInNumberFormat(int id);

// A colour element (rgb="AARRGGBB" or indexed="n"); invalid for theme or automatic colours.
QColor XlsxColor(const QXmlStreamAttributes& attributes);

}  // namespace kq
