#pragma once
// The audit report window "审核结果报告": the failures or every formula, printed or saved
// as a text file.

#include <QDialog>
#include <QStringList>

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
  // The shown report: the heading, then the memo's lines in its font. Returns the pages.
  int PrintTo(QPagedPaintDevice& device) const;
  // Writes the shown lines to `fileName` (".TXT" added when missing), asking before an
  // existing file is overwritten, and tells the outcome. Returns whether it was written.
  bool SaveTo(QString fileName);

  QPlainTextEdit* SHH_Memo = nullptr;
  QPushButton* AllBtn = nullptr;
  QPushButton* UnpassBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

 private:
  void ShowReport(bool all);
  void PrintBtnClick();
  void SaveBtnClick();

  QStringList fullReport_;
  QStringList failuresReport_;
  bool showsAll_ = false;
};

}  // namespace kq
