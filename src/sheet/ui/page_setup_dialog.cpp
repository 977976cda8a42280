/*
 * Builds a four-tab page set-up dialog and moves a PrintSettings value into and out of its
 * widgets. setSettings stores the value in initial_ and fills every control. settings() starts
 * from initial_ and overwrites only the fields the dialog edits, so fields without a control come
 * back as they went in. The constructor ends with setSettings on a default PrintSettings, so the
 * controls never start unset. EditSheet ties the dialog to a worksheet: it loads the sheet's
 * settings, runs the dialog, and stores the result only when it differs, marking the book
 * modified.
 */
#include "sheet/ui/page_setup_dialog.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kq {

namespace {

// Margins are edited in inches, from 0 to 20 in steps of 0.1. These are the same units
// ApplyPageSetup passes to QPageLayout as QPageLayout::Inch.
QDoubleSpinBox* MarginBox(QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(0, 20);
  box->setDecimals(2);
  box->setSingleStep(0.1);
  box->setSuffix(QStringLiteral(" 英寸"));
  return box;
}

QSpinBox* NumberBox(int minimum, int maximum, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  // setValue clamps into this range later. A stored scale of 5, for example, shows as 10 and is
  // returned as 10 by settings().
  box->setRange(minimum, maximum);
  return box;
}

// Two exclusive choices in a row.
QWidget* Pair(QRadioButton* first, QRadioButton* second, QWidget* parent) {
  // The row widget is created as a child of parent, alongside any other radio buttons on that
  // page.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(first);
  layout->addWidget(second);
  layout->addStretch();
  // Each pair gets its own QButtonGroup, owned by the row. The two buttons exclude each other but
  // not other radio buttons with the same parent, which default auto-exclusivity would tie
  // together.
  auto* group = new QButtonGroup(row);
  group->addButton(first);
  group->addButton(second);
  return row;
}

}  // namespace

PageSetupDialog::PageSetupDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("页面设置"));
  auto* tabs = new QTabWidget(this);

  // Tab pages are created without a parent; addTab reparents them into the tab widget.
  auto* page = new QWidget;
  portrait_ = new QRadioButton(QStringLiteral("纵向"), page);
  landscape_ = new QRadioButton(QStringLiteral("横向"), page);
  paper_ = new QComboBox(page);
  // The item data is the paper code (the same codes as kPapers in printer_setup), and settings()
  // reads it back with currentData.
  const std::pair<int, const char*> papers[] = {{9, "A4"},  {8, "A3"},     {11, "A5"},
                                                {13, "B5"}, {1, "Letter"}, {5, "Legal"}};
  for (const auto& [code, name] : papers) paper_->addItem(QString::fromUtf8(name), code);
  scaleChoice_ = new QRadioButton(QStringLiteral("缩放比例:"), page);
  fitChoice_ = new QRadioButton(QStringLiteral("调整为:"), page);
  scale_ = NumberBox(10, 400, page);
  scale_->setSuffix(QStringLiteral(" %"));
  fitWide_ = NumberBox(1, 100, page);
  fitWide_->setSuffix(QStringLiteral(" 页宽"));
  fitTall_ = NumberBox(1, 100, page);
  fitTall_->setSuffix(QStringLiteral(" 页高"));
  firstPage_ = NumberBox(1, 9999, page);
  auto* fit = new QHBoxLayout;
  fit->addWidget(fitWide_);
  fit->addWidget(fitTall_);
  auto* pageForm = new QFormLayout(page);
  pageForm->addRow(QStringLiteral("方向:"), Pair(portrait_, landscape_, page));
  pageForm->addRow(QStringLiteral("纸张大小:"), paper_);
  pageForm->addRow(scaleChoice_, scale_);
  pageForm->addRow(fitChoice_, fit);
  pageForm->addRow(QStringLiteral("起始页码:"), firstPage_);
  // Without this group, these radio buttons, which share the page parent with portrait_ and
  // landscape_, would all exclude one another.
  auto* scaleGroup = new QButtonGroup(page);
  scaleGroup->addButton(scaleChoice_);
  scaleGroup->addButton(fitChoice_);
  tabs->addTab(page, QStringLiteral("页面"));

  auto* margins = new QWidget;
  leftMargin_ = MarginBox(margins);
  rightMargin_ = MarginBox(margins);
  topMargin_ = MarginBox(margins);
  bottomMargin_ = MarginBox(margins);
  headerMargin_ = MarginBox(margins);
  footerMargin_ = MarginBox(margins);
  centerHorizontally_ = new QCheckBox(QStringLiteral("水平居中"), margins);
  centerVertically_ = new QCheckBox(QStringLiteral("垂直居中"), margins);
  auto* marginForm = new QFormLayout(margins);
  marginForm->addRow(QStringLiteral("上:"), topMargin_);
  marginForm->addRow(QStringLiteral("下:"), bottomMargin_);
  marginForm->addRow(QStringLiteral("左:"), leftMargin_);
  marginForm->addRow(QStringLiteral("右:"), rightMargin_);
  marginForm->addRow(QStringLiteral("页眉:"), headerMargin_);
  marginForm->addRow(QStringLiteral("页脚:"), footerMargin_);
  marginForm->addRow(centerHorizontally_, centerVertically_);
  tabs->addTab(margins, QStringLiteral("页边距"));

  auto* headerFooter = new QWidget;
  header_ = new QLineEdit(headerFooter);
  footer_ = new QLineEdit(headerFooter);
  auto* headerForm = new QFormLayout(headerFooter);
  headerForm->addRow(QStringLiteral("页眉:"), header_);
  headerForm->addRow(QStringLiteral("页脚:"), footer_);
  tabs->addTab(headerFooter, QStringLiteral("页眉/页脚"));

  auto* sheet = new QWidget;
  printArea_ = new QLineEdit(sheet);
  printTitles_ = new QLineEdit(sheet);
  // The placeholder shows the absolute-range form expected for print titles.
  printTitles_->setPlaceholderText(QStringLiteral("$A$1:$IV$3"));
  gridLines_ = new QCheckBox(QStringLiteral("网格线"), sheet);
  headings_ = new QCheckBox(QStringLiteral("行号列标"), sheet);
  blackAndWhite_ = new QCheckBox(QStringLiteral("单色打印"), sheet);
  downThenAcross_ = new QRadioButton(QStringLiteral("先列后行"), sheet);
  acrossThenDown_ = new QRadioButton(QStringLiteral("先行后列"), sheet);
  auto* sheetForm = new QFormLayout(sheet);
  sheetForm->addRow(QStringLiteral("打印区域:"), printArea_);
  sheetForm->addRow(QStringLiteral("打印标题:"), printTitles_);
  sheetForm->addRow(gridLines_);
  sheetForm->addRow(headings_);
  sheetForm->addRow(blackAndWhite_);
  sheetForm->addRow(QStringLiteral("打印顺序:"), Pair(downThenAcross_, acrossThenDown_, sheet));
  tabs->addTab(sheet, QStringLiteral("工作表"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);

  // Only scaleChoice_'s toggled signal is connected. In the exclusive group, checking either
  // button toggles scaleChoice_, so one connection covers both directions.
  auto enableChoices = [this] {
    scale_->setEnabled(scaleChoice_->isChecked());
    fitWide_->setEnabled(fitChoice_->isChecked());
    fitTall_->setEnabled(fitChoice_->isChecked());
  };
  connect(scaleChoice_, &QRadioButton::toggled, this, enableChoices);
  // This fills every control and sets initial_, so settings() returns complete values even if
  // setSettings is never called again.
  setSettings(PrintSettings{});
}

PrintSettings PageSetupDialog::settings() const {
  // Starting from initial_ keeps every field the dialog has no control for.
  PrintSettings settings = initial_;
  PageSetup& page = settings.page;
  page.orientation = landscape_->isChecked() ? PageOrientation::Landscape
                                             : PageOrientation::Portrait;
  // Codes outside the built-in list were added as extra items by setSettings, so they come back
  // unchanged.
  page.paperSize = paper_->currentData().toInt();
  page.scale = scale_->value();
  // The scale and the fit counts are both stored whichever is chosen; fitToPages says which one
  // applies.
  page.fitToPages = fitChoice_->isChecked();
  page.fitPagesWide = fitWide_->value();
  page.fitPagesTall = fitTall_->value();
  page.firstPageNumber = firstPage_->value();
  page.leftMargin = leftMargin_->value();
  page.rightMargin = rightMargin_->value();
  page.topMargin = topMargin_->value();
  page.bottomMargin = bottomMargin_->value();
  page.headerMargin = headerMargin_->value();
  page.footerMargin = footerMargin_->value();
  page.centerHorizontally = centerHorizontally_->isChecked();
  page.centerVertically = centerVertically_->isChecked();
  page.header = header_->text();
  page.footer = footer_->text();
  page.printGridLines = gridLines_->isChecked();
  page.printHeadings = headings_->isChecked();
  page.blackAndWhite = blackAndWhite_->isChecked();
  // true means across-then-down order.
  page.leftToRight = acrossThenDown_->isChecked();
  // Print area and titles are trimmed of surrounding whitespace before being stored.
  settings.printArea = printArea_->text().trimmed();
  settings.printTitles = printTitles_->text().trimmed();
  return settings;
}

void PageSetupDialog::setSettings(const PrintSettings& settings) {
  initial_ = settings;
  const PageSetup& page = settings.page;
  (page.orientation == PageOrientation::Landscape ? landscape_ : portrait_)->setChecked(true);
  const int paper = paper_->findData(page.paperSize);
  // A paper code not in the list gets its own item, labelled with the number, so accepting the
  // dialog keeps the code instead of switching to the first item. A second call with the same code
  // finds that item, so no duplicate is added.
  if (paper < 0) paper_->addItem(QStringLiteral("纸张 %1").arg(page.paperSize), page.paperSize);
  // The index is looked up again because the item may have just been appended.
  paper_->setCurrentIndex(paper_->findData(page.paperSize));
  scale_->setValue(page.scale);
  (page.fitToPages ? fitChoice_ : scaleChoice_)->setChecked(true);
  // Enabled states are set directly because setChecked emits toggled only on a change. When the
  // wanted choice is already checked, the connected lambda would not run.
  scale_->setEnabled(!page.fitToPages);
  fitWide_->setEnabled(page.fitToPages);
  fitTall_->setEnabled(page.fitToPages);
  fitWide_->setValue(page.fitPagesWide);
  fitTall_->setValue(page.fitPagesTall);
  firstPage_->setValue(page.firstPageNumber);
  // Margins are written in the same inch units the margin boxes show.
  leftMargin_->setValue(page.leftMargin);
  rightMargin_->setValue(page.rightMargin);
  topMargin_->setValue(page.topMargin);
  bottomMargin_->setValue(page.bottomMargin);
  headerMargin_->setValue(page.headerMargin);
  footerMargin_->setValue(page.footerMargin);
  centerHorizontally_->setChecked(page.centerHorizontally);
  centerVertically_->setChecked(page.centerVertically);
  header_->setText(page.header);
  footer_->setText(page.footer);
  gridLines_->setChecked(page.printGridLines);
  headings_->setChecked(page.printHeadings);
  blackAndWhite_->setChecked(page.blackAndWhite);
  (page.leftToRight ? acrossThenDown_ : downThenAcross_)->setChecked(true);
  // Print area and titles are shown as stored; trimming happens only when settings() reads them
  // back.
  printArea_->setText(settings.printArea);
  printTitles_->setText(settings.printTitles);
}

bool PageSetupDialog::EditSheet(QWidget* parent, Workbook& book, int sheet) {
  PageSetupDialog dialog(parent);
  Worksheet& worksheet = book.worksheet(sheet);
  // The dialog opens with the sheet's current settings, so fields it does not edit survive through
  // initial_.
  dialog.setSettings(worksheet.printSettings());
  if (dialog.exec() != QDialog::Accepted) return false;
  const PrintSettings edited = dialog.settings();
  // An unchanged result returns true without touching the sheet or the modified flag. The return
  // value reports acceptance, not a change.
  if (edited == worksheet.printSettings()) return true;
  worksheet.setPrintSettings(edited);
  // Only a real change marks the book modified.
  book.setModified(true);
  return true;
}

}  // namespace kq
