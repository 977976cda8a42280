#pragma once
// The fetch formula wizard: composes a new fetch call N("...")/T("...") or changes the one
// of a formula, through the dialog "设置业务数据公式". One wizard per use.

#include <QString>
#include <QStringList>
#include <optional>

#include "fetch/fetch_engine.h"

class QWidget;

namespace kq {

class FetchWizard {
 public:
  FetchWizard();

  void AddFormula(const QString& text) { formulas_ << text.toUpper(); }
  QString TakeFormula() { return formulas_.isEmpty() ? QString() : formulas_.takeFirst(); }
  void ClearFormulas() { formulas_.clear(); }
  // 1 a new formula, 2 a changed formula; Execute refuses 3 (the common parameters of
  // several formulas), which is not offered yet.
  void SetWizardMode(int mode) { mode_ = mode; }
  // 1 when the report being defined has variable rows (category "D"); only changes of
  // several formulas at once depend on it.
  void SetWizardFlag(int value) { flag_ = value; }
  void SetWizardDatabase(const QString& code) { database_ = code; }
  QString GetWizardDatabase() const { return database_; }
  // The period kind letter of the report being defined; it chooses the period lists.
  void SetWizardScope(const QString& text) { scope_ = text.toUpper(); }

  // Runs the dialog; true when the caller should take the formulas back.
  bool Execute(QWidget* parent = nullptr);

 private:
  QString scope_;
  int mode_ = 1;
  QString database_;
  int flag_ = 0;
  QStringList formulas_;
  FetchEngine engine_;
};

// The entry of the definition side: a new fetch call when call is empty, otherwise call
// changed. database is the one preselected, and afterwards the one chosen last. variableRows:
// the report has variable rows. None when the author cancels.
std::optional<QString> RunFetchWizard(const QString& call, const QString& scope, bool variableRows,
                                      QString& database, QWidget* parent = nullptr);

}  // namespace kq
