#pragma once
// The fetch formula wizard: composes a new fetch call N("...")/T("...") or changes the one
// of a formula, through the dialog "设置业务数据公式". One wizard per use.

#include <QString>
#include <QStringList>
#include <optional>

#include "fetch/fetch_engine.h"

class QWidget;

namespace kq {

// What the wizard is run for: a new call, a changed call, or the parameters several calls
// share changed at once.
enum class FetchWizardMode { NewFormula, ChangeFormula, CommonParameters };

class FetchWizard {
 public:
  FetchWizard();

  void AddFormula(const QString& text) { formulas_ << text.toUpper(); }
  QString TakeFormula() { return formulas_.isEmpty() ? QString() : formulas_.takeFirst(); }
  const QStringList& formulas() const { return formulas_; }
  void setMode(FetchWizardMode mode) { mode_ = mode; }
  // The report being defined has variable rows (category "D"); only changes of several
  // formulas at once depend on it.
  void setVariableRows(bool variableRows) { variableRows_ = variableRows; }
  void setDatabase(const QString& code) { database_ = code; }
  const QString& database() const { return database_; }
  // The period kind letter of the report being defined; it chooses the period lists.
  void setPeriodKind(const QString& letter) { periodKind_ = letter.toUpper(); }

  // Runs the dialog; true when the caller should take the formulas back.
  bool Execute(QWidget* parent = nullptr);

 private:
  QString periodKind_;
  FetchWizardMode mode_ = FetchWizardMode::NewFormula;
  QString database_;
  bool variableRows_ = false;
  QStringList formulas_;
  FetchEngine engine_;
};

// The entry of the definition side: a new fetch call when call is empty, otherwise call
// changed, for a report of the period kind letter `periodKind`. database is the one
// preselected, and afterwards the one chosen last. variableRows: the report has variable
// rows. None when the author cancels.
std::optional<QString> RunFetchWizard(const QString& call, const QString& periodKind, bool variableRows,
                                      QString& database, QWidget* parent = nullptr);

// The parameters several calls share changed at once (one call: that call changed; one empty
// call: a new one); the calls in their order, those of other databases unchanged. None when
// the author cancels or nothing could be changed.
std::optional<QStringList> RunFetchWizardOnCalls(const QStringList& calls, const QString& periodKind,
                                                 bool variableRows, QString& database, QWidget* parent = nullptr);

}  // namespace kq
