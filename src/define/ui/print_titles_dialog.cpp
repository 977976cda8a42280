/*
 * Edits the print title end row and, for category "Q" reports, the manual row and column page
 * breaks of a book. The constructor reads the stored end row and the defined break texts, checking
 * the break group when either text is set. OkClick writes the end row, puts the first selected
 * range back after that write, then either clears the breaks or checks and writes the typed ones.
 */
#include "define/ui/print_titles_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "define/print_titles.h"
#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The end row takes digits only; an empty field reads as 1 and a value above the limit as the limit.
class EndRowSpin : public QSpinBox {
 public:
  // Values run from 1 to kMaxTitleRows.
  EndRowSpin() { setRange(1, kMaxTitleRows); }

 protected:
  // Any non-digit makes the text Invalid, so it is refused as typed; an empty text is Acceptable
  // and left to valueFromText.
  QValidator::State validate(QString& text, int&) const override {
    for (const QChar c : text)
      if (!c.isDigit()) return QValidator::Invalid;
    return QValidator::Acceptable;
  }
  // Per the class rule, an empty text reads as 1 and a number above kMaxTitleRows as
  // kMaxTitleRows.
  int valueFromText(const QString& text) const override { return BoundedTitleEndRow(text); }
  void fixup(QString& text) const override { text = QString::number(BoundedTitleEndRow(text)); }
};

}  // namespace

PrintTitlesDialog::PrintTitlesDialog(Workbook& book, const QString& category, QWidget* parent)
    : QDialog(parent), book_(book) {
  setObjectName(u"PrintTitlesDialog"_s);
  setWindowTitle(u"设置打印标题"_s);
  endRow_ = new EndRowSpin;
  // With no stored end row the field shows 1.
  endRow_->setValue(PrintTitleEndRow(book).value_or(1));

  rowBreaks_ = new QLineEdit;
  columnBreaks_ = new QLineEdit;
  breaks_ = new QGroupBox(u"手工分页"_s);
  breaks_->setCheckable(true);
  auto* grid = new QGridLayout(breaks_);
  grid->addWidget(new QLabel(u"从"_s), 1, 0);
  grid->addWidget(rowBreaks_, 1, 1);
  grid->addWidget(new QLabel(u"行"_s), 1, 2);
  grid->addWidget(new QLabel(u"列分页"_s), 2, 0);
  grid->addWidget(columnBreaks_, 2, 1);
  grid->addWidget(new QLabel(u"多个之间用‘，’分隔"_s), 3, 0, 1, 3);
  // The group is shown only for category "Q", compared after trimming and ignoring case; when
  // hidden it is still checked from the defined texts and still read by OkClick.
  breaks_->setVisible(category.trimmed().compare(u"Q"_s, Qt::CaseInsensitive) == 0);
  const QString rows = DefinedText(book, u"行分页"_s);
  const QString columns = DefinedText(book, u"列分页"_s);
  breaks_->setChecked(!rows.isEmpty() || !columns.isEmpty());
  rowBreaks_->setText(rows);
  columnBreaks_->setText(columns);
  // Called directly because setChecked ran before the toggled connection, so the edits' read-only
  // state must be set by hand to match.
  ManualToggled(breaks_->isChecked());
  connect(breaks_, &QGroupBox::toggled, this, &PrintTitlesDialog::ManualToggled);

  const Worksheet& face = book.worksheet(1);
  // The size shown is taken from worksheet 1.
  size_ = new QLabel(u"(当前报表共"_s + QString::number(face.MaxRow()) + u"行"_s + QString::number(face.MaxCol()) +
                     u"列)"_s);
  ok_ = new QPushButton(u"确定"_s);
  cancel_ = new QPushButton(u"取消"_s);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &PrintTitlesDialog::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* endRow = new QHBoxLayout;
  endRow->addWidget(new QLabel(u"打印标题终止行"_s));
  endRow->addWidget(endRow_);
  endRow->addWidget(size_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(endRow);
  layout->addWidget(breaks_);
  layout->addLayout(buttons);
}

// The spin box's inner line edit, found among its children.
QLineEdit* PrintTitlesDialog::endRowEdit() const { return endRow_->findChild<QLineEdit*>(); }

void PrintTitlesDialog::ManualToggled(bool manual) {
  rowBreaks_->setReadOnly(!manual);
  columnBreaks_->setReadOnly(!manual);
  // Unchecking drops the typed breaks, so checking again starts from empty fields.
  if (!manual) {
    rowBreaks_->clear();
    columnBreaks_->clear();
  }
}

void PrintTitlesDialog::OkClick() {
  // Has the spin box process its pending text before the end row is read from text().
  endRow_->interpretText();
  // A default CellRange stands when nothing is selected; it is only used when a selection exists.
  const CellRange selection = book_.SelectionCount() > 0 ? book_.selection(0) : CellRange{};
  // The end row comes from the text through BoundedTitleEndRow, so an empty field writes 1.
  SetPrintTitleRows(book_, BoundedTitleEndRow(endRow_->text()));
  if (book_.SelectionCount() > 0) book_.selectRange(selection.top, selection.left, selection.bottom, selection.right);
  if (!breaks_->isChecked()) {
    // An unchecked group, which includes a hidden one left unchecked, clears both break lists.
    SetPageBreaks(book_, {}, {});
    return accept();
  }
  if (const auto refusal =
          PageBreakRefusal(rowBreaks_->text(), columnBreaks_->text(), ReportRowCount(book_), ReportColumnCount(book_)))
    return ShowInfo(kPromptCaption, *refusal);
  SetPageBreaks(book_, rowBreaks_->text(), columnBreaks_->text());
  accept();
}

}  // namespace kq
