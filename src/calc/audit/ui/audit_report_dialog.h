#pragma once
// The audit report window "审核结果报告": the failures or every formula, printed or saved
// as a text file.

#include <QDialog>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;

namespace kq {

inline constexpr const char* kAuditReportFileName = "审核报告.TXT";

class AuditReportDialog : public QDialog {
  Q_OBJECT

 public:
  AuditReportDialog(const QStringList& fullReport, const QStringList& failuresReport, QWidget* parent = nullptr);

  // "所有审核公式" or "未通过审核的公式", by the report shown.
  QString heading() const;
  // The shown report: the heading, then the report's lines in its font. Returns the pages.
  int PrintTo(QPagedPaintDevice& device) const;
  // Writes the shown lines to `fileName` (".TXT" added when missing), asking before an
  // existing file is overwritten, and tells the outcome. Returns whether it was written.
  bool SaveTo(QString fileName);

  // Called with the line the cursor moves to, then with the lines above it up to a blank
  // line, until it returns true.
  void setLineChooser(std::function<bool(const QString& line)> chooser) { lineChooser_ = std::move(chooser); }

  QPlainTextEdit* reportText() const { return reportText_; }
  QPushButton* allFormulasButton() const { return allFormulasButton_; }
  QPushButton* failuresButton() const { return failuresButton_; }
  QPushButton* printButton() const { return printButton_; }
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* exitButton() const { return exitButton_; }

 private:
  void ShowReport(bool all);
  void ChooseCurrentLine();
  // "打印(&P)": the print dialog, then the shown report.
  void Print();
  // "保存(&S)": the file dialog, then SaveTo.
  void Save();

  QPlainTextEdit* reportText_ = nullptr;
  QPushButton* allFormulasButton_ = nullptr;
  QPushButton* failuresButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QStringList fullReport_;
  QStringList failuresReport_;
  bool showsAll_ = false;
  std::function<bool(const QString& line)> lineChooser_;
};

}  // namespace kq
