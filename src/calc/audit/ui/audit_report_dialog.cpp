/*
 * Shows one of two prepared reports in a read-only text box and opens on the failures. Two
 * checkable buttons in one exclusive group switch between the reports, and showsAll_ records which
 * one is shown. Print and Save work on the text currently shown, with heading() chosen from
 * showsAll_. Each cursor move hands the current line, and the lines above it, to the line chooser.
 */
#include "calc/audit/ui/audit_report_dialog.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "env/messages.h"

namespace kq {

AuditReportDialog::AuditReportDialog(const QStringList& fullReport, const QStringList& failuresReport, QWidget* parent)
    : QDialog(parent), fullReport_(fullReport), failuresReport_(failuresReport) {
  setWindowTitle(QStringLiteral("审核结果报告"));
  reportText_ = new QPlainTextEdit(this);
  reportText_->setReadOnly(true);
  // With no wrapping, each report line stays one text block, so the block under the cursor is
  // exactly one report line.
  reportText_->setLineWrapMode(QPlainTextEdit::NoWrap);
  allFormulasButton_ = new QPushButton(QStringLiteral("所有审核(&A)"), this);
  failuresButton_ = new QPushButton(QStringLiteral("未通过审核(&N)"), this);
  printButton_ = new QPushButton(QStringLiteral("打印(&P)"), this);
  saveButton_ = new QPushButton(QStringLiteral("保存(&S)"), this);
  exitButton_ = new QPushButton(QStringLiteral("退出(&X)"), this);
  auto* toggles = new QButtonGroup(this);
  for (QPushButton* toggle : {allFormulasButton_, failuresButton_}) {
    toggle->setCheckable(true);
    toggles->addButton(toggle);
  }

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {allFormulasButton_, failuresButton_, printButton_, saveButton_, exitButton_})
    buttons->addWidget(button);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(reportText_);
  resize(720, 480);

  connect(allFormulasButton_, &QPushButton::clicked, this, [this] { ShowReport(true); });
  connect(failuresButton_, &QPushButton::clicked, this, [this] { ShowReport(false); });
  connect(printButton_, &QPushButton::clicked, this, &AuditReportDialog::Print);
  connect(saveButton_, &QPushButton::clicked, this, &AuditReportDialog::Save);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(reportText_, &QPlainTextEdit::cursorPositionChanged, this, &AuditReportDialog::ChooseCurrentLine);
  // Starting on the failures also sets showsAll_ to false and checks the failures button.
  ShowReport(false);
}

void AuditReportDialog::ChooseCurrentLine() {
  if (!lineChooser_) return;
  // Walks from the cursor's block upward. It stops at the first blank line or at the first line
  // the chooser accepts. Without a chooser, it does nothing.
  for (QTextBlock block = reportText_->textCursor().block(); block.isValid(); block = block.previous()) {
    if (block.text().trimmed().isEmpty() || lineChooser_(block.text())) return;
  }
}

void AuditReportDialog::ShowReport(bool all) {
  showsAll_ = all;
  (all ? allFormulasButton_ : failuresButton_)->setChecked(true);
  reportText_->setPlainText((all ? fullReport_ : failuresReport_).join(u'\n'));
}

QString AuditReportDialog::heading() const {
  return showsAll_ ? QStringLiteral("所有审核公式") : QStringLiteral("未通过审核的公式");
}

int AuditReportDialog::PrintTo(QPagedPaintDevice& device) const {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setFont(reportText_->font());
  const QFontMetrics metrics = painter.fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  const int pageHeight = painter.viewport().height();
  // The printout starts with the heading and a blank line, followed by the shown text split into
  // lines.
  QStringList lines = {heading(), QString()};
  lines += reportText_->toPlainText().split(u'\n');
  int pages = 1;
  int y = metrics.ascent();
  for (const QString& line : lines) {
    // The page break is tested before each line is drawn. For example, with ascent 12, line
    // spacing 15 and page height 100, baselines fall at 12, 27, 42, 57, 72 and 87; the next y is
    // 102, so the seventh line starts a new page.
    if (y > pageHeight) {
      device.newPage();
      ++pages;
      y = metrics.ascent();
    }
    painter.drawText(0, y, line);
    y += lineHeight;
  }
  painter.end();
  // Returns 0 when the painter could not begin on the device, and otherwise at least 1.
  return pages;
}

bool AuditReportDialog::SaveTo(QString fileName) {
  // A name containing ".TXT" anywhere, in any case, is kept as given. For example, "report"
  // becomes "report.TXT".
  if (!fileName.toUpper().contains(QStringLiteral(".TXT"))) fileName += QStringLiteral(".TXT");
  // Declining to overwrite returns false without any message.
  if (QFileInfo::exists(fileName) && !AskYesNo(kHintCaption, QStringLiteral("该文件已经存在，是否覆盖？"))) return false;
  QFile file(fileName);
  // Line ends are written as CRLF, with a CRLF after the last line, and the text is encoded as
  // UTF-8.
  const QByteArray text = reportText_->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toUtf8() + "\r\n";
  // Counts as written only if the file opened and every byte was written.
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
  file.close();
  ShowInfo(kHintCaption, written ? QStringLiteral("成功保存！") : QStringLiteral("未能成功保存！"));
  return written;
}

void AuditReportDialog::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // If the print dialog is cancelled, nothing is printed.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

void AuditReportDialog::Save() {
  const std::optional<QString> chosen = CurrentMessageSink().saveFileName(
      QStringLiteral("保存"), QString::fromUtf8(kAuditReportFileName), QStringLiteral("Text files (*.txt *.TXT)"));
  // If no file name is chosen, nothing is saved.
  if (chosen) SaveTo(*chosen);
}

}  // namespace kq
