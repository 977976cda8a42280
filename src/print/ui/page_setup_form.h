#pragma once
// Page set-up of a sheet: paper and orientation, scale or fit to pages, margins, header and
// footer, centring, grid lines and headings, page order and first page number. The printer
// set-up goes through the system's page dialog and keeps what it chose in the same set-up.

#include "sheet/sheet_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kq {

class TF1Book;

class TPageSetupForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPageSetupForm(const PageSetup& setup, QWidget* parent = nullptr);

  PageSetup pageSetup() const;  // the set-up as the controls show it

  // Controls, named for callers and tests.
  QComboBox* paper = nullptr;
  QRadioButton* portrait = nullptr;
  QRadioButton* landscape = nullptr;
  QRadioButton* useScale = nullptr;
  QSpinBox* scale = nullptr;
  QRadioButton* fitToPages = nullptr;
  QSpinBox* pagesWide = nullptr;
  QSpinBox* pagesTall = nullptr;
  QDoubleSpinBox* leftMargin = nullptr;
  QDoubleSpinBox* rightMargin = nullptr;
  QDoubleSpinBox* topMargin = nullptr;
  QDoubleSpinBox* bottomMargin = nullptr;
  QDoubleSpinBox* headerMargin = nullptr;
  QDoubleSpinBox* footerMargin = nullptr;
  QLineEdit* header = nullptr;
  QLineEdit* footer = nullptr;
  QCheckBox* centerHorizontally = nullptr;
  QCheckBox* centerVertically = nullptr;
  QCheckBox* gridLines = nullptr;
  QCheckBox* headings = nullptr;
  QCheckBox* leftToRight = nullptr;
  QSpinBox* firstPageNumber = nullptr;

 private:
  PageSetup original_;  // keeps what the form does not show
};

// Shows the page set-up of `sheet`; on OK stores it in the sheet and marks the book
// modified. Returns whether it was accepted.
bool EditPageSetup(TF1Book& book, int sheet, QWidget* parent = nullptr);

// The system's printer page dialog, preset from and written back to the sheet's paper,
// orientation and margins. Returns whether it was accepted.
bool EditPrinterSetup(TF1Book& book, int sheet, QWidget* parent = nullptr);

}  // namespace kq
