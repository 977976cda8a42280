#pragma once
// The pages of the cell format dialogs. Each edits one part of a CellFormat and can be set
// and read back without being shown.

#include "sheet/cell_format.h"
#include "sheet/cell_value.h"

#include <QToolButton>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kq {

// A button showing a colour; a click picks another. An invalid colour is "automatic".
class ColorButton : public QToolButton {
  Q_OBJECT
 public:
  explicit ColorButton(QWidget* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
 signals:
  void colorChanged(const QColor& color);
 private:
  QColor color_;
};

class FontPage : public QWidget {
  Q_OBJECT
 public:
  explicit FontPage(QWidget* parent = nullptr);
  FontFormat value() const;
  void setValue(const FontFormat& font);
 private:
  void updatePreview();
  QComboBox* family_;
  QComboBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeout_;
  ColorButton* color_;
  QLabel* preview_;
};

struct AlignmentFormat {
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrapText = false;
  bool operator==(const AlignmentFormat&) const = default;
};

class AlignmentPage : public QWidget {
  Q_OBJECT
 public:
  explicit AlignmentPage(QWidget* parent = nullptr);
  AlignmentFormat value() const;
  void setValue(const AlignmentFormat& alignment);
 private:
  QComboBox* horizontal_;
  QComboBox* vertical_;
  QCheckBox* wrap_;
};

class NumberFormatPage : public QWidget {
  Q_OBJECT
 public:
  explicit NumberFormatPage(QWidget* parent = nullptr);
  QString value() const;
  void setValue(const QString& numberFormat);
  // The value the preview formats (the active cell's).
  void setSample(const CellValue& sample);
  QString previewText() const;
 private:
  void updatePreview();
  QListWidget* list_;
  QLineEdit* text_;
  QLabel* preview_;
  CellValue sample_ = CellValue::number(-1234.5);
};

class BorderPage : public QWidget {
  Q_OBJECT
 public:
  explicit BorderPage(QWidget* parent = nullptr);
  CellBorders value() const;
  void setValue(const CellBorders& borders);
  // Applied to a range: only its outer edges get the left/top/right/bottom lines.
  bool outlineOnly() const;
  void setOutlineOnly(bool outline);
 private:
  std::array<QComboBox*, 4> styles_{};  // left, top, right, bottom
  std::array<ColorButton*, 4> colors_{};
  QCheckBox* outline_;
};

class FillPage : public QWidget {
  Q_OBJECT
 public:
  explicit FillPage(QWidget* parent = nullptr);
  CellFill value() const;
  void setValue(const CellFill& fill);
 private:
  QComboBox* pattern_;
  ColorButton* color_;
  ColorButton* background_;
};

}  // namespace kq
