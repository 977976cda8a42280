#pragma once
// The ledger sources of tests/fetch on a scratch SQLite report database, with their source
// tree and a SQLite source database whose accounts fill the value lists; a QApplication for
// the windows, scripted message boxes, and a way to act in a modal dialog once it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "ledger_sources_fixture.h"
#include "fetch/ui/fetch_formula_dialog.h"
#include "fetch/ui/parameters_panel.h"
#include "fetch/ui/parameter_editor.h"
#include "scripted_messages.h"
#include "ui_application.h"

namespace kq::test {

// Runs act on the modal dialog of type Dialog as soon as the event loop of its exec() runs.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className();
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    act(*dialog);
  });
}

inline ParameterEditor& Editor(FetchFormulaDialog& dialog, const QString& name) {
  ParameterEditor* editor = dialog.paramsPanel()->editor(name);
  if (!editor) throw std::runtime_error("no editor " + name.toStdString());
  return *editor;
}

// Selects the tree node of the source and chooses it, as a double-click does.
inline void SelectSource(FetchFormulaDialog& dialog, const QString& code) {
  for (QTreeWidgetItemIterator it(dialog.sourceTree()); *it; ++it) {
    if (!(*it)->text(0).contains(u'[' + code + u']')) continue;
    dialog.sourceTree()->setCurrentItem(*it);
    dialog.ChooseSource();
    return;
  }
  ADD_FAILURE() << "no source " << code.toStdString();
}

class WizardTest : public LedgerSourcesTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    LedgerSourcesTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(directory.isValid());
    AddLedgerSources();
    const QString file = directory.filePath(QStringLiteral("zw.db"));
    Exec(QStringLiteral("update TQSDB set FDB_RDB='P', FDB_PATH=? where FDB_CODE='ZW'"),
         {QStringLiteral("'%1'").arg(file)});
    for (const auto& [order, description, source] : {std::tuple{"01", "余额类", ""}, {"0101", "余额", "YE"},
                                                      {"0102", "季度摘要", "JD"}, {"0103", "旬发生", "XJ"}}) {
      Insert("TQSKIND", "FDICT_CODE,FKIND_ORDER,FKIND_DESC,FSRC_CODE", {"ZW", order, description, source});
    }
    MakeSourceDatabase(file);
  }

  void MakeSourceDatabase(const QString& file) {
    {
      QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kq_wizard_source"));
      source.setDatabaseName(file);
      ASSERT_TRUE(source.open());
      QSqlQuery query(source);
      ASSERT_TRUE(query.exec(QStringLiteral("create table gl_kmye (kmdm varchar(20), bmdm varchar(20), jz int)")));
      for (const char* account : {"1001", "1002", "1003", "1122", "2202"})
        ASSERT_TRUE(query.exec(QStringLiteral("insert into gl_kmye values ('%1', '10', 1)").arg(QLatin1String(account))));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kq_wizard_source"));
  }

  QTemporaryDir directory;
  ScriptedMessages messages;
};

}  // namespace kq::test
