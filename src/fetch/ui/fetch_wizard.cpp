/*
 * Runs the formula dialog over the wizard's list of fetch formulas, with the mode chosen by the
 * entry functions from the number of calls and whether they are empty. In new and change mode, the
 * dialog's database, source and argument text become a single fetch call that replaces the list.
 * In CommonParameters mode, the dialog's in-place rewrites are returned. The database is passed in
 * and out, so the caller keeps the last one even when the dialog is cancelled.
 */
#include "fetch/ui/fetch_wizard.h"

#include <algorithm>

#include "env/database.h"
#include "env/messages.h"
#include "fetch/fetch_formula_text.h"
#include "fetch/ui/fetch_formula_dialog.h"

namespace kq {

using namespace Qt::StringLiterals;

FetchWizard::FetchWizard() {
  // Database paths may name the year: they are evaluated for the system period.
  const SystemPeriod period = ReadSystemPeriod();
  // Out-of-range months are clamped, so "0" or non-numeric text gives 1 and "13" gives 12. The
  // range covers just that one month.
  const int month = std::clamp(period.month.toInt(), 1, 12);
  engine_.SetMonthRange(period.year.toInt(), month, month);
}

bool FetchWizard::Execute(QWidget* parent) {
  if (engine_.ListDatabases().isEmpty()) {
    ShowInfo(u"向导提示"_s, u"您还未与任何业务数据库建立连接，请检查设置！"_s);
    return false;
  }
  // A new formula is represented by one empty entry, so the dialog always has a first formula.
  if (formulas_.isEmpty()) formulas_ << QString();
  FetchFormulaDialog dialog(formulas_, engine_, mode_, database_, periodKind_, parent);
  dialog.setVariableRows(variableRows_);
  // exec runs only when PrepareDialog succeeds.
  const bool shown = dialog.PrepareDialog() && dialog.exec() == QDialog::Accepted;
  // The database is taken back even after a cancel.
  database_ = dialog.currentDatabase();
  if (!shown || !dialog.completed()) return false;
  // The dialog rewrote the group's formulas in the list itself.
  if (mode_ == FetchWizardMode::CommonParameters) return true;
  // The current database must be set before asking whether the chosen source delivers text.
  engine_.SetCurrentDB(database_);
  const bool textValue = engine_.SourceDeliversText(dialog.chosenSource());
  // The whole list is replaced by the single new call.
  formulas_ = QStringList{MakeFetchCall(textValue, database_, dialog.chosenSource(), dialog.argumentText())};
  return true;
}

std::optional<QString> RunFetchWizard(const QString& call, const QString& periodKind, bool variableRows,
                                      QString& database, QWidget* parent) {
  FetchWizard wizard;
  wizard.setPeriodKind(periodKind);
  wizard.setVariableRows(variableRows);
  wizard.setDatabase(database);
  // An empty call starts a new formula, while a non-empty one is changed.
  wizard.setMode(call.isEmpty() ? FetchWizardMode::NewFormula : FetchWizardMode::ChangeFormula);
  wizard.AddFormula(call);
  const bool accepted = wizard.Execute(parent);
  database = wizard.database();
  if (!accepted) return std::nullopt;
  return wizard.TakeFormula();
}

std::optional<QStringList> RunFetchWizardOnCalls(const QStringList& calls, const QString& periodKind,
                                                 bool variableRows, QString& database, QWidget* parent) {
  FetchWizard wizard;
  wizard.setPeriodKind(periodKind);
  wizard.setVariableRows(variableRows);
  wizard.setDatabase(database);
  // A single call is treated as a new or changed formula, and any other count, an empty list
  // included, runs CommonParameters mode.
  if (calls.size() == 1)
    wizard.setMode(calls.front().isEmpty() ? FetchWizardMode::NewFormula : FetchWizardMode::ChangeFormula);
  else
    wizard.setMode(FetchWizardMode::CommonParameters);
  for (const QString& call : calls) wizard.AddFormula(call);
  const bool accepted = wizard.Execute(parent);
  database = wizard.database();
  if (!accepted) return std::nullopt;
  // Returns every formula, rewritten or not, in its original order.
  return wizard.formulas();
}

}  // namespace kq
