/*
 * Implements the pages the cell format dialog shows, one per part of a cell format. Each page
 * builds its controls in its constructor; setValue then loads a format into them and value() reads
 * them back, with no state kept beyond the controls except the number page's sample. Combo items
 * hold enum values as int data, which SelectData and CurrentEnum convert. ColorButton represents
 * an automatic colour as an invalid QColor and is used by the font, border and fill pages.
 */
#include "sheet/ui/format_pages.h"

#include "sheet/cell_painter.h"
#include "sheet/number_format.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// Sets the combo to the item holding `data`; the first item when none does.
void SelectData(QComboBox* combo, const QVariant& data) {
  // findData gives -1 for a value no item holds; max turns that into item 0, so an unlisted style
  // shows as the first listed one.
  combo->setCurrentIndex(std::max(0, combo->findData(data)));
}

template <typename Enum>
Enum CurrentEnum(const QComboBox* combo) {
  // Reverses the static_cast<int> used when the items were added.
  return static_cast<Enum>(combo->currentData().toInt());
}

}  // namespace

// Colour button -----------------------------------------------------------------------------

ColorButton::ColorButton(QWidget* parent) : QToolButton(parent) {
  // MenuButtonPopup splits the button: a click on the main part opens the colour dialog, and the
  // arrow opens the menu holding the automatic action.
  setPopupMode(QToolButton::MenuButtonPopup);
  setColor(QColor());
  connect(this, &QToolButton::clicked, this, [this] {
    // Automatic has no colour to start from, so black is offered instead; a cancelled dialog
    // returns an invalid colour and leaves the button unchanged.
    const QColor chosen = QColorDialog::getColor(color_.isValid() ? color_ : Qt::black, this);
    if (chosen.isValid()) setColor(chosen);
  });
  auto* automatic = new QAction(QStringLiteral("自动"), this);
  connect(automatic, &QAction::triggered, this, [this] { setColor(QColor()); });
  addAction(automatic);
}

void ColorButton::setColor(const QColor& color) {
  color_ = color;
  // An invalid colour means automatic, shown with no swatch.
  if (!color.isValid()) {
    setIcon({});
    setText(QStringLiteral("自动"));
  } else {
    QPixmap swatch(16, 16);
    swatch.fill(color);
    setIcon(QIcon(swatch));
    setText(color.name());
  }
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Emitted on every call, including from setValue, so the font preview and the fill page's
  // pattern rule also react to loaded values.
  emit colorChanged(color);
}

// Font -------------------------------------------------------------------------------------

FontPage::FontPage(QWidget* parent) : QWidget(parent) {
  family_ = new QComboBox(this);
  // Both combos are editable, so any family or size can be typed, and value() reads the edit text.
  family_->setEditable(true);
  // The fixed families come first and the installed ones follow, so a name can appear twice.
  QStringList families{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                       QStringLiteral("仿宋_GB2312")};
  families.append(QFontDatabase::families());
  family_->addItems(families);
  size_ = new QComboBox(this);
  size_->setEditable(true);
  for (const int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    size_->addItem(QString::number(points));
  bold_ = new QCheckBox(QStringLiteral("粗体"), this);
  italic_ = new QCheckBox(QStringLiteral("斜体"), this);
  underline_ = new QCheckBox(QStringLiteral("下划线"), this);
  strikeout_ = new QCheckBox(QStringLiteral("删除线"), this);
  color_ = new ColorButton(this);
  preview_ = new QLabel(QStringLiteral("坤舟 AaBbCc 123"), this);
  preview_->setMinimumHeight(48);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("字体:"), family_);
  form->addRow(QStringLiteral("字号:"), size_);
  auto* styles = new QHBoxLayout;
  for (QCheckBox* box : {bold_, italic_, underline_, strikeout_}) styles->addWidget(box);
  form->addRow(QStringLiteral("字形:"), styles);
  form->addRow(QStringLiteral("颜色:"), color_);
  form->addRow(QStringLiteral("预览:"), preview_);

  connect(family_, &QComboBox::currentTextChanged, this, &FontPage::updatePreview);
  connect(size_, &QComboBox::currentTextChanged, this, &FontPage::updatePreview);
  for (QCheckBox* box : {bold_, italic_, underline_, strikeout_})
    connect(box, &QCheckBox::toggled, this, &FontPage::updatePreview);
  connect(color_, &ColorButton::colorChanged, this, &FontPage::updatePreview);
  setValue(FontFormat{});
}

FontFormat FontPage::value() const {
  FontFormat font;
  font.name = family_->currentText().trimmed();
  bool ok = false;
  const double size = size_->currentText().toDouble(&ok);
  // A size that does not parse or is not positive falls back to the default FontFormat size;
  // typing abc or 0 yields that default.
  font.size = ok && size > 0 ? size : FontFormat{}.size;
  font.bold = bold_->isChecked();
  font.italic = italic_->isChecked();
  font.underline = underline_->isChecked();
  font.strikeout = strikeout_->isChecked();
  font.color = color_->color();
  return font;
}

void FontPage::setValue(const FontFormat& font) {
  family_->setEditText(font.name);
  size_->setEditText(QString::number(font.size));
  bold_->setChecked(font.bold);
  italic_->setChecked(font.italic);
  underline_->setChecked(font.underline);
  strikeout_->setChecked(font.strikeout);
  color_->setColor(font.color);
  // Control signals fire only when a control's state actually changes, so the preview is refreshed
  // here unconditionally.
  updatePreview();
}

void FontPage::updatePreview() {
  const FontFormat font = value();
  preview_->setFont(CellFont(font, 1.0 / 15));
  QPalette palette = preview_->palette();
  // An automatic colour previews as black.
  palette.setColor(QPalette::WindowText, font.color.isValid() ? font.color : QColor(Qt::black));
  preview_->setPalette(palette);
}

// Alignment --------------------------------------------------------------------------------

AlignmentPage::AlignmentPage(QWidget* parent) : QWidget(parent) {
  horizontal_ = new QComboBox(this);
  const std::pair<HAlign, const char*> horizontals[] = {
      {HAlign::General, "常规"},     {HAlign::Left, "靠左"},    {HAlign::Center, "居中"},
      {HAlign::Right, "靠右"},       {HAlign::Fill, "填充"},    {HAlign::Justify, "两端对齐"},
      {HAlign::CenterAcross, "跨列居中"}};
  for (const auto& [align, caption] : horizontals)
    horizontal_->addItem(QString::fromUtf8(caption), static_cast<int>(align));
  vertical_ = new QComboBox(this);
  const std::pair<VAlign, const char*> verticals[] = {
      {VAlign::Top, "靠上"}, {VAlign::Center, "居中"}, {VAlign::Bottom, "靠下"}};
  for (const auto& [align, caption] : verticals)
    vertical_->addItem(QString::fromUtf8(caption), static_cast<int>(align));
  wrap_ = new QCheckBox(QStringLiteral("自动换行"), this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("水平对齐:"), horizontal_);
  form->addRow(QStringLiteral("垂直对齐:"), vertical_);
  form->addRow(QString(), wrap_);
  // An empty AlignmentFormat selects General, Bottom and no wrapping.
  setValue({});
}

AlignmentFormat AlignmentPage::value() const {
  return {CurrentEnum<HAlign>(horizontal_), CurrentEnum<VAlign>(vertical_), wrap_->isChecked()};
}

void AlignmentPage::setValue(const AlignmentFormat& alignment) {
  SelectData(horizontal_, static_cast<int>(alignment.hAlign));
  SelectData(vertical_, static_cast<int>(alignment.vAlign));
  wrap_->setChecked(alignment.wrapText);
}

// Number format -----------------------------------------------------------------------------

NumberFormatPage::NumberFormatPage(QWidget* parent) : QWidget(parent) {
  list_ = new QListWidget(this);
  list_->addItems({QStringLiteral("General"), QStringLiteral("0"), QStringLiteral("0.00"),
                   QStringLiteral("#,##0"), QStringLiteral("#,##0.00"),
                   QStringLiteral("#,##0.00;-#,##0.00"), QStringLiteral("0%"),
                   QStringLiteral("0.00%"), QStringLiteral("0.00E+00"), QStringLiteral("@"),
                   QStringLiteral("\"**\";\"**\";\"**\";\"**\"")});
  text_ = new QLineEdit(this);
  preview_ = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("格式:"), this));
  layout->addWidget(text_);
  layout->addWidget(list_, 1);
  layout->addWidget(preview_);
  // Picking a listed format copies it into the editor. The guard skips the copy when the texts
  // already match, and the empty text sent when the selection is cleared is ignored.
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty() && text != text_->text()) text_->setText(text);
  });
  // Only the editor drives the preview, so a typed format that is not in the list is previewed
  // too.
  connect(text_, &QLineEdit::textChanged, this, &NumberFormatPage::updatePreview);
  setValue(QStringLiteral("General"));
}

QString NumberFormatPage::value() const {
  const QString text = text_->text();
  // A blank or whitespace-only entry reads as General; any other text is returned untrimmed.
  return text.trimmed().isEmpty() ? QStringLiteral("General") : text;
}

void NumberFormatPage::setValue(const QString& numberFormat) {
  text_->setText(numberFormat);
  // Keeps the list in step with the editor: an exact match is selected and anything else clears
  // the selection. The list's signals are blocked so its handler does not write back into the
  // editor.
  const QList<QListWidgetItem*> matches = list_->findItems(numberFormat, Qt::MatchExactly);
  const QSignalBlocker block(list_);
  list_->setCurrentItem(matches.isEmpty() ? nullptr : matches.front());
  updatePreview();
}

void NumberFormatPage::setSample(const CellValue& sample) {
  sample_ = sample;
  updatePreview();
}

// Until setSample is called, the sample is the negative number -1234.5.
QString NumberFormatPage::previewText() const { return FormatValue(sample_, value()); }

void NumberFormatPage::updatePreview() {
  preview_->setText(QStringLiteral("示例: ") + previewText());
}

// Borders ----------------------------------------------------------------------------------

BorderPage::BorderPage(QWidget* parent) : QWidget(parent) {
  const std::pair<BorderStyle, const char*> styles[] = {
      {BorderStyle::None, "无"},     {BorderStyle::Thin, "细线"},   {BorderStyle::Medium, "中线"},
      {BorderStyle::Thick, "粗线"},  {BorderStyle::Double, "双线"}, {BorderStyle::Dashed, "虚线"},
      {BorderStyle::Dotted, "点线"}, {BorderStyle::Hair, "极细线"}};
  // Row i holds side i in the order left, top, right, bottom; setValue maps that order onto the
  // named CellBorders members.
  const char* sides[] = {"左", "上", "右", "下"};
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 4; ++i) {
    styles_[i] = new QComboBox(this);
    for (const auto& [style, caption] : styles)
      styles_[i]->addItem(QString::fromUtf8(caption), static_cast<int>(style));
    colors_[i] = new ColorButton(this);
    grid->addWidget(new QLabel(QString::fromUtf8(sides[i]) + QStringLiteral(":"), this), i, 0);
    grid->addWidget(styles_[i], i, 1);
    grid->addWidget(colors_[i], i, 2);
  }
  outline_ = new QCheckBox(QStringLiteral("仅外框"), this);
  grid->addWidget(outline_, 4, 1);
  auto* none = new QPushButton(QStringLiteral("无边框"), this);
  auto* all = new QPushButton(QStringLiteral("全部细线"), this);
  grid->addWidget(none, 5, 1);
  grid->addWidget(all, 5, 2);
  // These buttons only load the controls; nothing reaches the book until the dialog is accepted
  // and applied.
  connect(none, &QPushButton::clicked, this, [this] { setValue({}); });
  connect(all, &QPushButton::clicked, this, [this] {
    // Thin lines with an invalid, that is automatic, colour on all four sides.
    const BorderLine thin{BorderStyle::Thin, QColor()};
    setValue({thin, thin, thin, thin});
  });
}

CellBorders BorderPage::value() const {
  auto line = [&](int i) {
    return BorderLine{CurrentEnum<BorderStyle>(styles_[i]), colors_[i]->color()};
  };
  return {line(0), line(1), line(2), line(3)};
}

void BorderPage::setValue(const CellBorders& borders) {
  const BorderLine* lines[] = {&borders.left, &borders.top, &borders.right, &borders.bottom};
  for (int i = 0; i < 4; ++i) {
    SelectData(styles_[i], static_cast<int>(lines[i]->style));
    colors_[i]->setColor(lines[i]->color);
  }
}

// Not part of CellBorders; the dialog reads it separately when applying borders.
bool BorderPage::outlineOnly() const { return outline_->isChecked(); }
void BorderPage::setOutlineOnly(bool outline) { outline_->setChecked(outline); }

// Fill -------------------------------------------------------------------------------------

FillPage::FillPage(QWidget* parent) : QWidget(parent) {
  pattern_ = new QComboBox(this);
  // The item data is the stored pattern number: 0 is none, 1 is solid, and 2..13 are listed as
  // numbered patterns, so data 2 is labelled 图案 1.
  pattern_->addItem(QStringLiteral("无"), 0);
  pattern_->addItem(QStringLiteral("实心"), 1);
  for (int pattern = 2; pattern <= 13; ++pattern)
    pattern_->addItem(QStringLiteral("图案 %1").arg(pattern - 1), pattern);
  color_ = new ColorButton(this);
  background_ = new ColorButton(this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("图案:"), pattern_);
  form->addRow(QStringLiteral("颜色:"), color_);
  form->addRow(QStringLiteral("背景色:"), background_);
  // Picking a colour with no pattern means a solid fill.
  connect(color_, &ColorButton::colorChanged, this, [this](const QColor& color) {
    // Only a fill still at pattern 0 switches to solid; an automatic colour or an existing pattern
    // is left alone.
    if (color.isValid() && pattern_->currentData().toInt() == 0) SelectData(pattern_, 1);
  });
}

CellFill FillPage::value() const {
  return {pattern_->currentData().toInt(), color_->color(), background_->color()};
}

void FillPage::setValue(const CellFill& fill) {
  // The colours are set before the pattern because setting a colour can switch pattern 0 to solid.
  // Selecting fill.pattern last restores the stored value, so a colour stored with pattern 0 stays
  // at 0.
  color_->setColor(fill.color);
  background_->setColor(fill.backgroundColor);
  SelectData(pattern_, fill.pattern);
}

}  // namespace kq
