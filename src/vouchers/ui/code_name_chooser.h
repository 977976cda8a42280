#pragma once
// CodeNameChooser: picks one row of a list of codes and names, for the report and unit columns
// of the voucher windows.

#include <QDialog>
#include <QSqlDatabase>
#include <optional>
#include <vector>

#include "operate/report_lookups.h"

class QTableWidget;

namespace kq {

// The lists the voucher windows pick from.
enum class CodeList { ConsolidatedReports, Units };

class CodeNameChooser : public QDialog {
  Q_OBJECT

 public:
  CodeNameChooser(const std::vector<CodeAndName>& rows, const QString& startCode, const QString& codeTitle,
                  const QString& nameTitle, QWidget* parent = nullptr);

  // Reads the list (a failed look-up is told and shows an empty list) and runs the chooser on
  // it; the chosen row, std::nullopt when cancelled.
  static std::optional<CodeAndName> Pick(QSqlDatabase db, CodeList list, const QString& startCode,
                                         const QString& codeTitle, const QString& nameTitle, QWidget* parent);

  // The row chosen with "选择(&S)", a double click or Enter.
  const std::optional<CodeAndName>& choice() const { return choice_; }
  QTableWidget* table() const { return table_; }
  void choose();

 private:
  QTableWidget* table_;
  std::optional<CodeAndName> choice_;
};

}  // namespace kq
