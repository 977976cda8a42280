#pragma once
// Page set-up of a sheet's printing: paper, orientation, scale or fit to pages, margins,
// centring, header and footer, print area and titles, grid lines and headings, page order.
// Manual page breaks pass through unchanged.

#include "sheet/sheet_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kq {

class Workbook;

class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PageSetupDialog(QWidget* parent = nullptr);

  PrintSettings settings() const;
  void setSettings(const PrintSettings& settings);

  // Shows the dialog for a sheet of the book and stores the settings on OK.
  static bool EditSheet(QWidget* parent, Workbook& book, int sheet);

 private:
  PrintSettings initial_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QComboBox* paper_;
  QRadioButton* scaleChoice_;
  QRadioButton* fitChoice_;
  QSpinBox* scale_;
  QSpinBox* fitWide_;
  QSpinBox* fitTall_;
  QSpinBox* firstPage_;
  QDoubleSpinBox* leftMargin_;
  QDoubleSpinBox* rightMargin_;
  QDoubleSpinBox* topMargin_;
  QDoubleSpinBox* bottomMargin_;
  QDoubleSpinBox* headerMargin_;
  QDoubleSpinBox* footerMargin_;
  QCheckBox* centerHorizontally_;
  QCheckBox* centerVertically_;
  QLineEdit* header_;
  QLineEdit* footer_;
  QLineEdit* printArea_;
  QLineEdit* printTitles_;
  QCheckBox* gridLines_;
  QCheckBox* headings_;
  QCheckBox* blackAndWhite_;
  QRadioButton* downThenAcross_;
  QRadioButton* acrossThenDown_;
};

}  // namespace kq
