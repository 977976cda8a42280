#pragma once
// The voucher editor on the demo group (a scratch SQLite report database), with its pickers
// and print preview answered by the test and its message boxes scripted.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <deque>

#include "ui_application.h"
#include "demo/demo_group.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "vouchers/ui/voucher_editor.h"
#include "vouchers/ui/voucher_lines_model.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_marks.h"

namespace kq::test {

class ScriptedEditor : public VoucherEditor {
 public:
  using VoucherEditor::VoucherEditor;

  std::deque<CodeAndName> codes;
  std::deque<ItemPick> items;
  std::vector<QStringList> printedRows;  // the texts of the print book, row by row
  QString printTitles;

 protected:
  std::optional<CodeAndName> PickCode(CodeList, const QString&, const QString&, const QString&) override {
    if (codes.empty()) return std::nullopt;
    CodeAndName pick = codes.front();
    codes.pop_front();
    return pick;
  }
  std::optional<ItemPick> PickItem(const QString&, int, int) override {
    if (items.empty()) return std::nullopt;
    ItemPick pick = items.front();
    items.pop_front();
    return pick;
  }
  void ShowPrintPreview(const Workbook& book) override {
    printedRows.clear();
    for (int row = 1; row <= book.worksheet(1).LastRow(); ++row) {
      QStringList texts;
      for (int column = 1; column <= 6; ++column) texts << book.entry(1, row, column);
      printedRows.push_back(texts);
    }
    printTitles = book.worksheet(1).printSettings().printTitles;
  }
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), "");
    QSqlQuery items(db());
    ASSERT_TRUE(items.exec("SELECT FITEM_SID FROM TBB_ITEM WHERE FITEM_DXFS <> '0' ORDER BY FITEM_SID"));
    while (items.next()) items_ << items.value(0).toString().trimmed();
    ASSERT_GE(items_.size(), 2);
  }

  QSqlDatabase db() const { return database_->db(); }

  QStringList Numbers() const {
    QSqlQuery query(db());
    query.exec("SELECT DISTINCT FPZ_NO FROM TBB_DXPZ ORDER BY FPZ_NO");
    QStringList numbers;
    while (query.next()) numbers << query.value(0).toString();
    return numbers;
  }

  int Held(const QString& number) const {
    QSqlQuery query(db());
    query.prepare("SELECT MIN(FPZ_USED) FROM TBB_DXPZ WHERE FPZ_NO = ?");
    query.addBindValue(number);
    query.exec();
    return query.next() ? query.value(0).toInt() : -1;
  }

  std::unique_ptr<ScriptedEditor> OpenEditor() {
    auto editor = std::make_unique<ScriptedEditor>(db());
    editor->show();
    QApplication::setActiveWindow(editor.get());
    return editor;
  }

  // Enters one line through the keyboard and the pickers: the direction by the space bar,
  // report, item and unit by their pickers, the amount typed; the line stays pending.
  void EnterLine(ScriptedEditor& editor, bool debit, int item, const QString& amount) {
    DataGrid* grid = editor.grid();
    editor.InsertLine();
    QTest::keyClick(grid, Qt::Key_Space);  // empty -> 借
    if (!debit) QTest::keyClick(grid, Qt::Key_Space);
    editor.codes = {{demo::kDemoConsolidatedReport, ""}, {"0101", ""}};
    editor.items = {{items_[item], "B" + items_[item] + "=[item]"}};
    QTest::keyClick(grid, Qt::Key_Tab);  // to the report column
    for (int picker = 0; picker < 3; ++picker) QTest::keyClick(CurrentInput(editor), Qt::Key_Space);
    ASSERT_EQ(grid->currentIndex().column(), kColAmount);
    QTest::keyClicks(CurrentInput(editor), amount);
  }

  // Another editor, on a connection of its own, holds the voucher until the test ends.
  void HoldElsewhere(const QString& number) {
    elsewhere_ = std::make_unique<VoucherMarks>(database_->openExtraConnection());
    ASSERT_EQ(elsewhere_->claim(number), VoucherClaim::Claimed);
  }

  // Where typed keys go: the open editor of the grid, or the grid.
  static QWidget* CurrentInput(ScriptedEditor& editor) {
    QWidget* cellEditor = editor.grid()->indexWidget(editor.grid()->currentIndex());
    return cellEditor != nullptr ? cellEditor : editor.grid();
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  std::unique_ptr<VoucherMarks> elsewhere_;
  ScriptedMessages messages_;
  QStringList items_;
};

}  // namespace kq::test
