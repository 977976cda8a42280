/*
 * Turns a workbook's style-sheet XML into one CellFormat per cellXfs entry. StylesReader reads the
 * stream once. It stores custom number formats in a map and keeps fonts, fills, borders and xf
 * records in lists, in file order. Only after the whole stream is read does it resolve each xf's
 * ids against those lists, so the order of the sections in the file does not matter.
 * BuiltInNumberFormat and XlsxColor are declared in the header so other code can call them.
 */
#include "sheet/formats/xlsx_styles.h"

#include "sheet/book_image.h"
#include "sheet/formats/xlsx_units.h"

#include <QHash>
#include <array>

namespace kq {
namespace {

const QHash<int, QString>& BuiltInFormats() {
  static const QHash<int, QString> formats{
      {0, QStringLiteral("General")},          {1, QStringLiteral("0")},
      {2, QStringLiteral("0.00")},             {3, QStringLiteral("#,##0")},
      {4, QStringLiteral("#,##0.00")},         {9, QStringLiteral("0%")},
      {10, QStringLiteral("0.00%")},           {11, QStringLiteral("0.00E+00")},
      {12, QStringLiteral("# ?/?")},           {13, QStringLiteral("# ?\?/?\?")},
      {14, QStringLiteral("yyyy/m/d")},        {15, QStringLiteral("d-mmm-yy")},
      {16, QStringLiteral("d-mmm")},           {17, QStringLiteral("mmm-yy")},
      {18, QStringLiteral("h:mm AM/PM")},      {19, QStringLiteral("h:mm:ss AM/PM")},
      {20, QStringLiteral("h:mm")},            {21, QStringLiteral("h:mm:ss")},
      {22, QStringLiteral("yyyy/m/d h:mm")},   {37, QStringLiteral("#,##0 ;(#,##0)")},
      {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
      {39, QStringLiteral("#,##0.00;(#,##0.00)")},
      {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
      {45, QStringLiteral("mm:ss")},           {46, QStringLiteral("[h]:mm:ss")},
      {47, QStringLiteral("mmss.0")},          {48, QStringLiteral("##0.0E+0")},
      {49, QStringLiteral("@")},
  };
  return formats;
}

// The first colours of Excel's indexed palette (the rest are rarely written by hand).
constexpr std::array<QRgb, 16> kIndexedColors{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

// One cellXfs entry as read. It holds ids into the font, fill, border and number-format tables
// until toFormat resolves them. Each default is what applies when the element or attribute is
// absent, so locked starts true.
struct Xf {
  int numFmt = 0;
  int font = 0;
  int fill = 0;
  int border = 0;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  bool locked = true;
  bool hidden = false;
};

// An absent or empty value counts as on, so a bare <b/> means bold. Only "0" or "false" turn the
// flag off; "1", "true" or any other text turn it on.
bool OnAttribute(const QXmlStreamAttributes& attributes, const char* name) {
  const QStringView value = attributes.value(QLatin1String(name));
  return value.isEmpty() || (value != QLatin1String("0") && value != QLatin1String("false"));
}

// Returns the fallback when the attribute is missing or is not an integer, so fontId="x" gives 0.
int IntAttribute(const QXmlStreamAttributes& attributes, const char* name, int fallback = 0) {
  bool ok = false;
  const int value = attributes.value(QLatin1String(name)).toInt(&ok);
  return ok ? value : fallback;
}

// Maps each Excel style to the nearest style the book has, so "slantDashDot" becomes Dashed. A
// missing or unknown style gives None.
BorderStyle ToBorderStyle(QStringView name) {
  static const QHash<QString, BorderStyle> styles{
      {QStringLiteral("thin"), BorderStyle::Thin},
      {QStringLiteral("medium"), BorderStyle::Medium},
      {QStringLiteral("dashed"), BorderStyle::Dashed},
      {QStringLiteral("dotted"), BorderStyle::Dotted},
      {QStringLiteral("thick"), BorderStyle::Thick},
      {QStringLiteral("double"), BorderStyle::Double},
      {QStringLiteral("hair"), BorderStyle::Hair},
      {QStringLiteral("mediumDashed"), BorderStyle::Dashed},
      {QStringLiteral("dashDot"), BorderStyle::Dashed},
      {QStringLiteral("mediumDashDot"), BorderStyle::Dashed},
      {QStringLiteral("dashDotDot"), BorderStyle::Dotted},
      {QStringLiteral("mediumDashDotDot"), BorderStyle::Dotted},
      {QStringLiteral("slantDashDot"), BorderStyle::Dashed},
  };
  return styles.value(name.toString(), BorderStyle::None);
}

// The result is the position in this list, so "gray125" gives 17. indexOf returns -1 for an
// unknown name, and std::max turns that into 0 ("none").
int ToPattern(QStringView name) {
  static const QStringList patterns{
      QStringLiteral("none"),         QStringLiteral("solid"),        QStringLiteral("mediumGray"),
      QStringLiteral("darkGray"),     QStringLiteral("lightGray"),    QStringLiteral("darkHorizontal"),
      QStringLiteral("darkVertical"), QStringLiteral("darkDown"),     QStringLiteral("darkUp"),
      QStringLiteral("darkGrid"),     QStringLiteral("darkTrellis"),  QStringLiteral("lightHorizontal"),
      QStringLiteral("lightVertical"), QStringLiteral("lightDown"),   QStringLiteral("lightUp"),
      QStringLiteral("lightGrid"),    QStringLiteral("lightTrellis"), QStringLiteral("gray125"),
      QStringLiteral("gray0625")};
  return std::max(0, static_cast<int>(patterns.indexOf(name.toString())));
}

HAlign ToHAlign(QStringView name) {
  if (name == QLatin1String("left")) return HAlign::Left;
  if (name == QLatin1String("center")) return HAlign::Center;
  if (name == QLatin1String("right")) return HAlign::Right;
  if (name == QLatin1String("fill")) return HAlign::Fill;
  if (name == QLatin1String("justify") || name == QLatin1String("distributed"))
    return HAlign::Justify;
  if (name == QLatin1String("centerContinuous")) return HAlign::CenterAcross;
  return HAlign::General;
}

// Any value other than top or center, including an absent one, "justify" or "distributed", gives
// Bottom.
VAlign ToVAlign(QStringView name) {
  if (name == QLatin1String("top")) return VAlign::Top;
  if (name == QLatin1String("center")) return VAlign::Center;
  return VAlign::Bottom;
}

class StylesReader {
 public:
  explicit StylesReader(const QByteArray& xml) : xml_(xml) {}

  // styleSheet is entered rather than skipped, so its children become the next start elements.
  // Sections not handled here are skipped whole. readNextStartElement returns false on a parse
  // error, so the error is checked only after the loop.
  std::vector<CellFormat> read() {
    while (xml_.readNextStartElement()) {
      const QStringView name = xml_.name();
      if (name == QLatin1String("styleSheet")) continue;
      if (name == QLatin1String("numFmts")) readNumFmts();
      else if (name == QLatin1String("fonts")) readList(&StylesReader::readFont);
      else if (name == QLatin1String("fills")) readList(&StylesReader::readFill);
      else if (name == QLatin1String("borders")) readList(&StylesReader::readBorder);
      else if (name == QLatin1String("cellXfs")) readList(&StylesReader::readXf);
      else xml_.skipCurrentElement();
    }
    if (xml_.hasError())
      throw BookImageError(QStringLiteral("xl/styles.xml: %1").arg(xml_.errorString()));
    std::vector<CellFormat> formats;
    for (const Xf& xf : xfs_) formats.push_back(toFormat(xf));
    return formats;
  }

 private:
  // Calls readItem once for each child element. Every item reader must consume up to its own end
  // element, or the next sibling would be taken as a child.
  void readList(void (StylesReader::*readItem)()) {
    while (xml_.readNextStartElement()) (this->*readItem)();
  }

  // A missing numFmtId becomes 0. For a duplicate id the later entry replaces the earlier one, and
  // any entry here overrides the built-in format with the same id.
  void readNumFmts() {
    while (xml_.readNextStartElement()) {
      const QXmlStreamAttributes attributes = xml_.attributes();
      numFmts_.insert(IntAttribute(attributes, "numFmtId"),
                      attributes.value(QLatin1String("formatCode")).toString());
      xml_.skipCurrentElement();
    }
  }

  // bold is cleared first, so a font without <b> is not bold whatever FontFormat's default is. An
  // absent u val is empty, not "none", so it counts as underlined. A zero, negative or non-numeric
  // size becomes 1 and a size above 409 becomes 409, e.g. sz="500" gives 409.
  void readFont() {
    FontFormat font;
    font.bold = false;
    while (xml_.readNextStartElement()) {
      const QStringView name = xml_.name();
      // The attributes are copied before skipCurrentElement moves the reader past this element.
      const QXmlStreamAttributes attributes = xml_.attributes();
      if (name == QLatin1String("b")) font.bold = OnAttribute(attributes, "val");
      else if (name == QLatin1String("i")) font.italic = OnAttribute(attributes, "val");
      else if (name == QLatin1String("strike")) font.strikeout = OnAttribute(attributes, "val");
      else if (name == QLatin1String("u"))
        font.underline = attributes.value(QLatin1String("val")) != QLatin1String("none");
      else if (name == QLatin1String("sz"))
        font.size = std::max(WithinSize(attributes.value(QLatin1String("val")).toDouble(), 409), 1.0);
      else if (name == QLatin1String("name"))
        font.name = attributes.value(QLatin1String("val")).toString();
      else if (name == QLatin1String("color")) font.color = XlsxColor(attributes);
      xml_.skipCurrentElement();
    }
    fonts_.push_back(font);
  }

  // Only patternFill is read; other fill kinds, such as gradientFill, are skipped.
  void readFill() {
    CellFill fill;
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("patternFill")) {
        xml_.skipCurrentElement();
        continue;
      }
      fill.pattern = ToPattern(xml_.attributes().value(QLatin1String("patternType")));
      while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("fgColor")) fill.color = XlsxColor(xml_.attributes());
        else if (xml_.name() == QLatin1String("bgColor"))
          fill.backgroundColor = XlsxColor(xml_.attributes());
        xml_.skipCurrentElement();
      }
    }
    // A "none" or unknown pattern resets the whole fill, so colours listed with it are dropped.
    if (fill.pattern == 0) fill = CellFill{};
    fills_.push_back(fill);
  }

  // "start" and "end" are read as left and right. Other edges, such as diagonal, are skipped.
  void readBorder() {
    CellBorders borders;
    while (xml_.readNextStartElement()) {
      BorderLine* line = nullptr;
      const QStringView name = xml_.name();
      if (name == QLatin1String("left") || name == QLatin1String("start")) line = &borders.left;
      else if (name == QLatin1String("right") || name == QLatin1String("end")) line = &borders.right;
      else if (name == QLatin1String("top")) line = &borders.top;
      else if (name == QLatin1String("bottom")) line = &borders.bottom;
      if (!line) {
        xml_.skipCurrentElement();
        continue;
      }
      line->style = ToBorderStyle(xml_.attributes().value(QLatin1String("style")));
      while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("color")) line->color = XlsxColor(xml_.attributes());
        xml_.skipCurrentElement();
      }
      // An edge with no recognised style drops any colour it listed.
      if (line->style == BorderStyle::None) *line = BorderLine{};
    }
    borders_.push_back(borders);
  }

  // The attributes are read before the children, because reading the children moves the reader
  // past them.
  void readXf() {
    const QXmlStreamAttributes attributes = xml_.attributes();
    Xf xf;
    xf.numFmt = IntAttribute(attributes, "numFmtId");
    xf.font = IntAttribute(attributes, "fontId");
    xf.fill = IntAttribute(attributes, "fillId");
    xf.border = IntAttribute(attributes, "borderId");
    while (xml_.readNextStartElement()) {
      const QXmlStreamAttributes inner = xml_.attributes();
      if (xml_.name() == QLatin1String("alignment")) {
        xf.hAlign = ToHAlign(inner.value(QLatin1String("horizontal")));
        xf.vAlign = ToVAlign(inner.value(QLatin1String("vertical")));
        // Because OnAttribute treats an absent value as on, wrapping is turned on only when
        // wrapText is actually present.
        xf.wrap = inner.hasAttribute(QLatin1String("wrapText")) && OnAttribute(inner, "wrapText");
      } else if (xml_.name() == QLatin1String("protection")) {
        // No presence check here, so a protection element without locked leaves the cell locked,
        // as the Xf default already does.
        xf.locked = OnAttribute(inner, "locked");
        xf.hidden = inner.hasAttribute(QLatin1String("hidden")) && OnAttribute(inner, "hidden");
      }
      xml_.skipCurrentElement();
    }
    xfs_.push_back(xf);
  }

  // A custom format for the id takes priority over the built-in one, so numFmtId="164" with no
  // numFmts entry gives "General". A font, fill or border id that is negative or past its list
  // leaves that part of the format at its CellFormat default.
  CellFormat toFormat(const Xf& xf) const {
    CellFormat format;
    format.numberFormat = numFmts_.contains(xf.numFmt) ? numFmts_.value(xf.numFmt)
                                                       : BuiltInNumberFormat(xf.numFmt);
    if (xf.font >= 0 && xf.font < static_cast<int>(fonts_.size())) format.font = fonts_[xf.font];
    if (xf.fill >= 0 && xf.fill < static_cast<int>(fills_.size())) format.fill = fills_[xf.fill];
    if (xf.border >= 0 && xf.border < static_cast<int>(borders_.size()))
      format.borders = borders_[xf.border];
    format.hAlign = xf.hAlign;
    format.vAlign = xf.vAlign;
    format.wrapText = xf.wrap;
    format.locked = xf.locked;
    format.hidden = xf.hidden;
    return format;
  }

  // Reads the bytes given to the constructor. Each vector below is indexed by the position of its
  // entry in the file, which is the id that xf records refer to.
  QXmlStreamReader xml_;
  QHash<int, QString> numFmts_;
  std::vector<FontFormat> fonts_;
  std::vector<CellFill> fills_;
  std::vector<CellBorders> borders_;
  std::vector<Xf> xfs_;
};

}  // namespace

// Ids that are not built in give "General".
QString BuiltInNumberFormat(int id) {
  return BuiltInFormats().value(id, QStringLiteral("General"));
}

// Takes the last six hex digits of rgb, so "FF00FF00" gives 0x00FF00 and the alpha byte is
// dropped. An rgb value of another length, or one that is not hex, falls through to indexed.
QColor XlsxColor(const QXmlStreamAttributes& attributes) {
  const QStringView rgb = attributes.value(QLatin1String("rgb"));
  if (rgb.size() == 8 || rgb.size() == 6) {
    bool ok = false;
    const uint value = rgb.right(6).toUInt(&ok, 16);
    if (ok) return QColor::fromRgb(value);
  }
  bool ok = false;
  const int indexed = attributes.value(QLatin1String("indexed")).toInt(&ok);
  // Only the first 16 palette entries are known. A higher index, a theme colour or an automatic
  // colour returns an invalid QColor.
  if (ok && indexed >= 0 && indexed < static_cast<int>(kIndexedColors.size()))
    return QColor::fromRgb(kIndexedColors[indexed]);
  return {};
}

// Each call builds a new reader over the bytes and reads them once.
std::vector<CellFormat> ReadXlsxStyles(const QByteArray& xml) { return StylesReader(xml).read(); }

}  // namespace kq
