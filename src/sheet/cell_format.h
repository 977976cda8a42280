#pragma once
// The format of a cell: a plain value, compared with ==. Colours are QColor; an invalid
// QColor means "automatic" (black text, no fill, black border).

#include <QColor>
#include <QString>
#include <cstdint>

namespace kq {

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

enum class BorderStyle : std::uint8_t {
  None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair
};

struct BorderLine {
  BorderStyle style = BorderStyle::None;
  QColor color;
  bool operator==(const BorderLine&) const = default;
};

struct CellBorders {
  BorderLine left, top, right, bottom;
  bool operator==(const CellBorders&) const = default;
};

struct FontFormat {
  QString name = QStringLiteral("宋体");
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  QColor color;
  bool operator==(const FontFormat&) const = default;
};

// Fill pattern: 0 none, 1 solid, 2.. hatch patterns of the grid.
struct CellFill {
  int pattern = 0;
  QColor color;            // foreground (the solid colour)
  QColor backgroundColor;  // second colour of hatch patterns
  bool operator==(const CellFill&) const = default;
};

struct CellFormat {
  QString numberFormat = QStringLiteral("General");
  FontFormat font;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrapText = false;
  CellBorders borders;
  CellFill fill;
  bool locked = true;
  bool hidden = false;  // formula hidden when the sheet is protected
  bool operator==(const CellFormat&) const = default;
};

size_t qHash(const CellFormat& format, size_t seed = 0) noexcept;

}  // namespace kq
