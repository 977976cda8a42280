#pragma once
// Number formats: value + format text -> the text the grid shows.
// Supported: "General"; digit placeholders 0 # ?, decimal point, thousands separator (and
// trailing commas scaling by 1000), %, scientific E+00 / E-00, quoted literals "..",
// backslash escapes, _x (a space), *x (the character once), [colour] tags (ignored),
// @ for the text; up to four sections positive;negative;zero;text.

#include "sheet/cell_value.h"

#include <QString>

namespace kq {

QString FormatValue(const CellValue& value, const QString& numberFormat);
QString FormatNumber(double value, const QString& numberFormat);

// "General" (any case, or empty).
bool IsGeneralFormat(const QString& numberFormat);

}  // namespace kq
