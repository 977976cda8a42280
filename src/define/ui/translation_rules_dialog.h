#pragma once
// "外币折算..." of the definition editor: how the report translates members that report in
// another currency. A rule per consolidation item (or the report's default), the default
// rule, and the item that receives 外币报表折算差额. Stored when the dialog is accepted.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "schema/translation_rules.h"

class QComboBox;
class QTableWidget;

namespace kq {

class TranslationRulesDialog : public QDialog {
  Q_OBJECT

 public:
  TranslationRulesDialog(QSqlDatabase db, const QString& report, QWidget* parent = nullptr);

 private:
  void accept() override;

  QSqlDatabase db_;
  QString report_;
  std::vector<RuleItem> items_;
  QComboBox* defaultRule_ = nullptr;
  QComboBox* differenceItem_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace kq
