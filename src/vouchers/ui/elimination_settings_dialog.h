#pragma once
// "抵销凭证生成设置": what a report's author sets for proposed eliminations — the item of each
// investment-against-equity role and the reciprocal intercompany item pairs with their
// tolerance and the items their elimination posts to.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <map>

#include "vouchers/equity_roles.h"

class QComboBox;
class QTableWidget;

namespace kq {

class Workbook;

class EliminationSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  EliminationSettingsDialog(QSqlDatabase db, QString report, QWidget* parent = nullptr);

  QComboBox* roleBox(EquityRole role) const { return roleBoxes_.at(role); }
  QTableWidget* pairs() const { return pairs_; }
  // Writes the roles and pairs; false when one was refused (the message has been shown).
  bool Save();

 private:
  void Load();

  QSqlDatabase db_;
  QString report_;
  std::map<EquityRole, QComboBox*> roleBoxes_;
  QTableWidget* pairs_ = nullptr;
};

// The definition editor's command.
void EditEliminationSettings(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                             QWidget* parent);

}  // namespace kq
