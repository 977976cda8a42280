#pragma once
// CodeNameChooser: picks one row of a two-column statement (code, name), for the report and
// unit columns of the voucher editor.

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

class QTableWidget;

namespace kq {

struct CodeAndName {
  QString code;
  QString name;
};

class CodeNameChooser : public QDialog {
  Q_OBJECT

 public:
  CodeNameChooser(QSqlDatabase db, const QString& sql, const QString& startCode, const QString& codeTitle,
                 const QString& nameTitle, QWidget* parent = nullptr);

  // The row chosen with "选择(&S)", a double click or Enter.
  const std::optional<CodeAndName>& choice() const { return choice_; }
  QTableWidget* table() const { return table_; }
  void choose();

 private:
  QTableWidget* table_;
  std::optional<CodeAndName> choice_;
};

}  // namespace kq
