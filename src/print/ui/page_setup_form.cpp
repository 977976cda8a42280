/*
 * A modal form edits a sheet's PageSetup. The constructor fills its controls from a set-up,
 * pageSetup() reads them back over a copy of that set-up, and EditPageSetup stores the result in
 * the sheet only when it differs. EditPrinterSetup instead presets a QPrinter from the sheet's
 * paper, orientation and margins, runs Qt's page set-up dialog, and maps its choice back through
 * the kPapers table. Margins are in inches on both paths. Each editor marks the book modified only
 * when the sheet's print settings change.
 */
#include "print/ui/page_setup_form.h"

#include "print/page_layout.h"
#include "sheet/f1book.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kq {
namespace {

// Paper codes the form offers, in combo box order, each with its shown name. PaperCode maps a
// chosen page size back through this same list, so a size missing from it comes back as the first
// entry's code.
const std::pair<int, const char*> kPapers[] = {{9, "A4"},    {8, "A3"},     {11, "A5"},
                                               {13, "B5"},   {12, "B4"},    {1, "Letter"},
                                               {5, "Legal"}, {7, "Executive"}};

// The range is set before the value, so a stored margin above 5 shows as 5 and is rounded to two
// decimals. That shown value is what pageSetup() later returns.
QDoubleSpinBox* MarginBox(double inches, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(0, 5);
  box->setDecimals(2);
  box->setSingleStep(0.1);
  box->setSuffix(QStringLiteral(" 英寸"));
  box->setValue(inches);
  return box;
}

// The range must come before the value. Setting the value first would clamp a stored scale of 500
// to the spin box's default maximum of 99, and the later range of 10–400 would keep 99; in this
// order it shows as 400.
QSpinBox* NumberBox(int minimum, int maximum, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  box->setValue(value);
  return box;
}

// Compares by QPageSize id. A size matching no entry falls back to 9, the code of the first entry.
int PaperCode(const QPageSize& size) {
  for (const auto& [code, name] : kPapers)
    if (PaperSize(code).id() == size.id()) return code;
  return 9;
}

}  // namespace

TPageSetupForm::TPageSetupForm(const PageSetup& setup, QWidget* parent)
    : QDialog(parent), original_(setup) {
  setWindowTitle(QStringLiteral("页面设置"));

  auto* page = new QGroupBox(QStringLiteral("页面"), this);
  paper = new QComboBox(page);
  for (const auto& [code, name] : kPapers) paper->addItem(QLatin1String(name), code);
  // findData gives -1 for a code not in kPapers; clamping to 0 selects the first entry instead of
  // leaving the box with no selection.
  paper->setCurrentIndex(std::max(0, paper->findData(setup.paperSize)));
  portrait = new QRadioButton(QStringLiteral("纵向"), page);
  landscape = new QRadioButton(QStringLiteral("横向"), page);
  useScale = new QRadioButton(QStringLiteral("缩放比例"), page);
  scale = NumberBox(10, 400, setup.scale, page);
  scale->setSuffix(QStringLiteral("%"));
  fitToPages = new QRadioButton(QStringLiteral("调整为"), page);
  pagesWide = NumberBox(1, 100, setup.fitPagesWide, page);
  // The tall count may be 0, while the wide count starts at 1.
  pagesTall = NumberBox(0, 100, setup.fitPagesTall, page);
  // Two separate choices inside one box: orientation, and scale or fit.
  auto* orientationGroup = new QButtonGroup(page);
  orientationGroup->addButton(portrait);
  orientationGroup->addButton(landscape);
  // All four radio buttons share the parent `page`, so without explicit groups auto-exclusivity
  // would make them one set. Checking landscape would then uncheck the scale choice.
  auto* scaleGroup = new QButtonGroup(page);
  scaleGroup->addButton(useScale);
  scaleGroup->addButton(fitToPages);
  (setup.orientation == PageOrientation::Landscape ? landscape : portrait)->setChecked(true);
  (setup.fitToPages ? fitToPages : useScale)->setChecked(true);
  auto* orientationRow = new QHBoxLayout;
  orientationRow->addWidget(portrait);
  orientationRow->addWidget(landscape);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(useScale);
  scaleRow->addWidget(scale);
  auto* fitRow = new QHBoxLayout;
  fitRow->addWidget(fitToPages);
  fitRow->addWidget(pagesWide);
  fitRow->addWidget(new QLabel(QStringLiteral("页宽"), page));
  fitRow->addWidget(pagesTall);
  fitRow->addWidget(new QLabel(QStringLiteral("页高"), page));
  auto* pageForm = new QFormLayout(page);
  pageForm->addRow(QStringLiteral("纸张大小"), paper);
  pageForm->addRow(QStringLiteral("方向"), orientationRow);
  pageForm->addRow(scaleRow);
  pageForm->addRow(fitRow);

  auto* margins = new QGroupBox(QStringLiteral("页边距"), this);
  leftMargin = MarginBox(setup.leftMargin, margins);
  rightMargin = MarginBox(setup.rightMargin, margins);
  topMargin = MarginBox(setup.topMargin, margins);
  bottomMargin = MarginBox(setup.bottomMargin, margins);
  headerMargin = MarginBox(setup.headerMargin, margins);
  footerMargin = MarginBox(setup.footerMargin, margins);
  auto* marginForm = new QFormLayout(margins);
  marginForm->addRow(QStringLiteral("左"), leftMargin);
  marginForm->addRow(QStringLiteral("右"), rightMargin);
  marginForm->addRow(QStringLiteral("上"), topMargin);
  marginForm->addRow(QStringLiteral("下"), bottomMargin);
  marginForm->addRow(QStringLiteral("页眉"), headerMargin);
  marginForm->addRow(QStringLiteral("页脚"), footerMargin);

  auto* sheet = new QGroupBox(QStringLiteral("页眉/页脚与工作表"), this);
  header = new QLineEdit(setup.header, sheet);
  footer = new QLineEdit(setup.footer, sheet);
  centerHorizontally = new QCheckBox(QStringLiteral("水平居中"), sheet);
  centerHorizontally->setChecked(setup.centerHorizontally);
  centerVertically = new QCheckBox(QStringLiteral("垂直居中"), sheet);
  centerVertically->setChecked(setup.centerVertically);
  gridLines = new QCheckBox(QStringLiteral("网格线"), sheet);
  gridLines->setChecked(setup.printGridLines);
  headings = new QCheckBox(QStringLiteral("行号列标"), sheet);
  headings->setChecked(setup.printHeadings);
  leftToRight = new QCheckBox(QStringLiteral("先行后列"), sheet);
  leftToRight->setChecked(setup.leftToRight);
  firstPageNumber = NumberBox(1, 9999, setup.firstPageNumber, sheet);
  auto* sheetForm = new QFormLayout(sheet);
  sheetForm->addRow(QStringLiteral("页眉"), header);
  sheetForm->addRow(QStringLiteral("页脚"), footer);
  sheetForm->addRow(centerHorizontally, centerVertically);
  sheetForm->addRow(gridLines, headings);
  sheetForm->addRow(leftToRight);
  sheetForm->addRow(QStringLiteral("起始页码"), firstPageNumber);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page);
  layout->addWidget(margins);
  layout->addWidget(sheet);
  layout->addWidget(buttons);
}

PageSetup TPageSetupForm::pageSetup() const {
  // Starting from the copy kept at construction carries over every PageSetup field that no control
  // edits; each control then overwrites its own field.
  PageSetup setup = original_;
  setup.paperSize = paper->currentData().toInt();
  setup.orientation = landscape->isChecked() ? PageOrientation::Landscape : PageOrientation::Portrait;
  setup.scale = scale->value();
  // Scale and both page counts are written whatever mode is checked, so switching modes keeps the
  // other mode's numbers.
  setup.fitToPages = fitToPages->isChecked();
  setup.fitPagesWide = pagesWide->value();
  setup.fitPagesTall = pagesTall->value();
  setup.leftMargin = leftMargin->value();
  setup.rightMargin = rightMargin->value();
  setup.topMargin = topMargin->value();
  setup.bottomMargin = bottomMargin->value();
  setup.headerMargin = headerMargin->value();
  setup.footerMargin = footerMargin->value();
  setup.header = header->text();
  setup.footer = footer->text();
  setup.centerHorizontally = centerHorizontally->isChecked();
  setup.centerVertically = centerVertically->isChecked();
  setup.printGridLines = gridLines->isChecked();
  setup.printHeadings = headings->isChecked();
  setup.leftToRight = leftToRight->isChecked();
  setup.firstPageNumber = firstPageNumber->value();
  return setup;
}

// The form lives on the stack, and its controls are read after exec() returns while it still
// exists.
bool EditPageSetup(TF1Book& book, int sheet, QWidget* parent) {
  Worksheet& ws = book.worksheet(sheet);
  TPageSetupForm form(ws.printSettings().page, parent);
  if (form.exec() != QDialog::Accepted) return false;
  PrintSettings print = ws.printSettings();
  // An unchanged set-up returns true without touching the sheet or the modified flag, so accepting
  // is still reported.
  if (print.page == form.pageSetup()) return true;
  print.page = form.pageSetup();
  ws.setPrintSettings(print);
  book.setModified(true);
  return true;
}

bool EditPrinterSetup(TF1Book& book, int sheet, QWidget* parent) {
  Worksheet& ws = book.worksheet(sheet);
  PrintSettings print = ws.printSettings();
  // Only this printer's page layout is used, as the carrier between the sheet's values and the
  // dialog.
  QPrinter printer(QPrinter::HighResolution);
  // QMarginsF takes left, top, right, bottom, so the sheet's margins are reordered to match; with
  // QPageLayout::Inch they stay in inches.
  const QMarginsF margins(print.page.leftMargin, print.page.topMargin, print.page.rightMargin,
                          print.page.bottomMargin);
  printer.setPageLayout(QPageLayout(PaperSize(print.page.paperSize),
                                    print.page.orientation == PageOrientation::Landscape
                                        ? QPageLayout::Landscape
                                        : QPageLayout::Portrait,
                                    margins, QPageLayout::Inch));
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The dialog leaves its choice in the printer's page layout, which is read back here. Header and
  // footer margins, scale and every other set-up field keep their sheet values.
  const QPageLayout chosen = printer.pageLayout();
  const QMarginsF inches = chosen.margins(QPageLayout::Inch);
  // A page size the dialog offers that is not in kPapers is stored as code 9.
  print.page.paperSize = PaperCode(chosen.pageSize());
  print.page.orientation = chosen.orientation() == QPageLayout::Landscape
                               ? PageOrientation::Landscape
                               : PageOrientation::Portrait;
  print.page.leftMargin = inches.left();
  print.page.topMargin = inches.top();
  print.page.rightMargin = inches.right();
  print.page.bottomMargin = inches.bottom();
  // Compares the whole print settings, so confirming the same paper, orientation and margins
  // leaves the book unmodified.
  if (print == ws.printSettings()) return true;
  ws.setPrintSettings(print);
  book.setModified(true);
  return true;
}

}  // namespace kq
