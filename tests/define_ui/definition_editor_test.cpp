// The definition editor on the demo group's consolidated balance sheet H001: opening, the
// formula dialog, cell kinds, typed entries, saving and reopening, the close question,
// deleting a row, a failed save, the formula export, HBBB_DEFONE's window and a screenshot.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/formula_print_book.h"
#include "define/ui/define_report_window.h"
#include "define/ui/formula_dialog.h"
#include "define/ui/definition_editor.h"
#include "demo/demo_group.h"
#include "demo_sheet_places.h"
#include "output_checks.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

namespace kq {
namespace {

using demo::kDemoConsolidatedReport;

using namespace test;

// Answers the formula dialog the next command opens with `formula`.
void AnswerFormulaDialog(const QString& formula, bool* shown) {
  // A zero-delay timer runs inside the modal dialog's own event loop, so it must be queued before
  // the command that opens the dialog. ASSERT_NE there only leaves the lambda.
  QTimer::singleShot(0, [formula, shown] {
    auto* dialog = qobject_cast<FormulaDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *shown = true;
    dialog->formulaEdit()->setText(formula);
    // If the dialog refuses the formula, OK leaves it open. Rejecting it then lets the blocked
    // command return instead of hanging the test.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the formula dialog refused " << formula.toStdString();
      dialog->reject();
    }
  });
}

// Each test gets a fresh SQLite scratch database filled with the demo group, so a save in one test
// cannot affect another.
class DefinitionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    const QString error = demo::CreateDemoGroup(db(), summary).error();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  QSqlDatabase db() const { return database_->db(); }

  // Returns nullptr when the parameters cannot be read or the definition cannot be opened, which
  // is why every test asserts on the result.
  std::unique_ptr<DefinitionEditor> Open() {
    auto window = std::make_unique<DefinitionEditor>(db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(db(), kDemoConsolidatedReport);
    EXPECT_TRUE(params);
    if (!params || !window->OpenDefinition(*params)) return nullptr;
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  // Moves the current cell to the top-left corner before setting the selection, so the two agree.
  static void Select(DefinitionEditor& window, int top, int left, int bottom, int right) {
    window.bookView()->moveTo(top, left);
    window.book().selectRange(top, left, bottom, right);
  }

  QString StoredValue(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db());
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    query.exec();
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
  }

  // Finds the stored kind code through the cell id held in the cell's attribute record. After a
  // save, a text-input cell reads "D".
  QString StoredKind(const Workbook& book, int row, int column) {
    return StoredValue(QStringLiteral("SELECT FHCELL_KIND FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID = ?"),
                       {kDemoConsolidatedReport, CellIdOf(CellAttributeAt(book, row, column))});
  }

  // Changes the total's formula through the formula dialog.
  void ChangeTotalFormula(DefinitionEditor& window, const QString& formula) {
    Select(window, kTotalRow, kValueColumn, kTotalRow, kValueColumn);
    bool shown = false;
    AnswerFormulaDialog(formula, &shown);
    window.command(QStringLiteral("计算公式..."))->trigger();
    // Ensures the dialog really opened; the answer alone would pass silently if it never did.
    EXPECT_TRUE(shown);
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  // Scripted message boxes: tests read the recorded calls and queue answers, file names or cancels
  // ahead of the question.
  ScriptedMessages messages_;
};

TEST_F(DefinitionEditorTest, OpensTheStoredFrameForEditing) {
  auto window = Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), DefinitionCaption(window->params()));
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral(" 合并报表定义 [ H001  合并资产负债表     ")));
  Workbook& book = window->book();
  EXPECT_EQ(book.worksheet(2).MaxRow(), 16);
  EXPECT_EQ(book.worksheet(1).MaxCol(), 6);
  EXPECT_EQ(book.definedNameValue(QStringLiteral("业务数据")).toString(), "1");
  EXPECT_FALSE(window->isModified());
  EXPECT_FALSE(window->bookView()->view().ShowTabs);

  // Status panel 2 follows the current cell's kind, so moving between the calculated cell and the
  // cash cell changes its text.
  window->bookView()->moveTo(kCurrentRow, kValueColumn);
  EXPECT_EQ(window->statusPanel(2)->text(), " 单元格类型: 数字计算公式");
  window->bookView()->moveTo(kCashRow, kValueColumn);
  EXPECT_EQ(window->statusPanel(2)->text(), " 单元格类型: 数字输入");

  // Commands whose dialogs are not installed here are shown, not usable.
  for (const char* caption : {"合并项目...", "抵消项目...", "少数股东项目...", "抵消项目平衡公式", "审核公式..."}) {
    SCOPED_TRACE(caption);
    QAction* action = window->command(QString::fromUtf8(caption));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
    EXPECT_FALSE(action->isEnabled());
  }
  for (const char* caption : {"格式刷", "自动填充", "图表", "直线", "弧", "矩形", "圆", "边框和图形"})
    EXPECT_TRUE(window->command(QString::fromUtf8(caption))->isEnabled()) << caption;

  QDir().mkpath(KQ_SCREENSHOT_DIR);
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/definition_editor.png")));
  EXPECT_TRUE(messages_->calls().empty());
}

// Round trip: a formula set through the dialog and a kind set on two cells survive saving, closing
// and reopening.
TEST_F(DefinitionEditorTest, FormulaAndKindSavedAndSeenAgain) {
  auto window = Open();
  ASSERT_TRUE(window);
  ChangeTotalFormula(*window, QStringLiteral("C9*2"));
  EXPECT_EQ(window->book().formula(1, kTotalRow, kValueColumn), "C9*2");
  Select(*window, kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  window->SetSelectionKind(CellKind::TextInput);
  EXPECT_EQ(window->statusPanel(2)->text(), " 单元格类型: 文字输入");
  EXPECT_TRUE(window->isModified());

  // Saving clears the modified flag, so the exit command closes the window without the save
  // question.
  window->command(QStringLiteral("保存[&S]"))->trigger();
  EXPECT_FALSE(window->isModified());
  EXPECT_EQ(StoredKind(window->book(), kCashRow + 1, kValueColumn), "D");
  window->command(QStringLiteral("退出[E&xit]"))->trigger();
  EXPECT_FALSE(window->isVisible());
  // The streamed message runs only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(messages_->calls().empty()) << messages_->calls().front().text.toStdString();
  window.reset();

  auto reopened = Open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->book().formula(1, kTotalRow, kValueColumn), "C9*2");
  EXPECT_EQ(reopened->kindAt(kCashRow, kValueColumn), CellKind::TextInput);
  EXPECT_EQ(reopened->kindAt(kTotalRow, kValueColumn), CellKind::NumberFormula);
}

// Setting a formula is refused in three ways: on an input cell, on a selection of two separate
// areas, and for a formula whose value fits no kind. After the last refusal the old formula C9+C13
// is still in place.
TEST_F(DefinitionEditorTest, FormulaRefusalsAndTypeMismatch) {
  auto window = Open();
  ASSERT_TRUE(window);
  Select(*window, kCashRow, kValueColumn, kCashRow, kValueColumn);
  window->FormulaClick();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls().back().text, "不能对表样﹑行次或输入类型的单元格设置公式.   ");

  window->book().selectRange(kTotalRow, kValueColumn, kTotalRow, kValueColumn);
  window->book().addSelection({kCurrentRow, kValueColumn, kCurrentRow, kValueColumn});
  window->FormulaClick();
  EXPECT_EQ(messages_->calls().back().text, "不能在多重选定区域上使用此命令.   ");

  // A division by zero gives an error value: no kind fits it.
  ChangeTotalFormula(*window, QStringLiteral("C9/0"));
  EXPECT_EQ(messages_->calls().back().text, "公式修改失败.   \n\r可能的原因: 类型不匹配.   ");
  // A refused change leaves the previous formula as it was.
  EXPECT_EQ(window->book().formula(1, kTotalRow, kValueColumn), "C9+C13");
}

struct FetchCellCase {
  const char* label;
  bool confirmed;
};

// Each case opens a fresh window and makes the total a fetch cell, with a fetch formula on the
// face and on a unit sheet named SHEET_0101. FormulaClick asks first. Confirming opens the dialog,
// turns the cell into a number formula and removes the unit sheet's fetch formula. Declining shows
// no dialog and changes nothing.
TEST_F(DefinitionEditorTest, FetchCellBecomesACalculationOnlyWhenConfirmed) {
  const FetchCellCase cases[] = {{"confirmed", true}, {"declined", false}};
  for (const FetchCellCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto window = Open();
    ASSERT_TRUE(window);
    Workbook& book = window->book();
    // The unit sheet is added after the last existing sheet.
    const int unitSheet = book.NumSheets() + 1;
    book.insertSheets(unitSheet);
    ASSERT_TRUE(book.setSheetName(unitSheet, QStringLiteral("SHEET_0101")));
    Select(*window, kTotalRow, kValueColumn, kTotalRow, kValueColumn);
    window->SetSelectionKind(CellKind::NumberFetch);
    book.setFormula(1, kTotalRow, kValueColumn, QStringLiteral("N(\"ZW.KM(1001)\")"));
    book.setFormula(unitSheet, kTotalRow, kValueColumn, QStringLiteral("N(\"ZW.KM(1002)\")"));

    // The answer is queued before the click because the question blocks until answered.
    messages_->queueAnswer(c.confirmed);
    bool shown = false;
    // The dialog answer is scheduled only when confirming; otherwise no dialog may appear, and
    // shown stays false.
    if (c.confirmed) AnswerFormulaDialog(QStringLiteral("C9+C13"), &shown);
    window->FormulaClick();
    ASSERT_FALSE(messages_->calls().empty());
    EXPECT_TRUE(messages_->calls().back().text.startsWith(QStringLiteral("本单元已设为取数公式类型")));
    EXPECT_EQ(shown, c.confirmed);
    EXPECT_EQ(window->kindAt(kTotalRow, kValueColumn), c.confirmed ? CellKind::NumberFormula : CellKind::NumberFetch);
    EXPECT_EQ(book.hasFormula(unitSheet, kTotalRow, kValueColumn), !c.confirmed);
  }
}

// A formula cell refuses to start an edit. A number-input cell rejects "1-2" with one message and
// keeps an empty entry, then accepts "-12" as a number.
TEST_F(DefinitionEditorTest, TypedEntriesFollowTheCellKind) {
  auto window = Open();
  ASSERT_TRUE(window);
  WorkbookView* grid = window->bookView();
  grid->moveTo(kCurrentRow, kValueColumn);
  EXPECT_FALSE(grid->startEdit(QStringLiteral("1")));  // formula cells are set by the formula command

  grid->moveTo(kCashRow, kValueColumn);
  ASSERT_TRUE(grid->startEdit(QStringLiteral("1-2")));
  grid->commitEdit();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls().back().text, "无效的输入, 必须输入数值型数据.   ");
  EXPECT_TRUE(window->book().entry(1, kCashRow, kValueColumn).isEmpty());

  // The rejected commit can leave the editor open; it is cancelled before the next entry starts.
  if (grid->isEditing()) grid->CancelEdit();
  ASSERT_TRUE(grid->startEdit(QStringLiteral("-12")));
  grid->commitEdit();
  EXPECT_EQ(window->book().number(1, kCashRow, kValueColumn), -12);
  // Still one message: the valid entry adds none.
  EXPECT_EQ(messages_->calls().size(), 1u);
}

struct CloseCase {
  const char* label;
  std::optional<bool> answer;  // std::nullopt: Cancel
  bool closed;
  bool saved;
};

// The three answers to the save question: yes saves and closes, no closes without saving, and
// cancel keeps the window open and unsaved.
TEST_F(DefinitionEditorTest, ClosingAModifiedDefinitionAsks) {
  const CloseCase cases[] = {
      {"yes saves", true, true, true},
      {"no drops the changes", false, true, false},
      {"cancel keeps the window", std::nullopt, false, false},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto window = Open();
    ASSERT_TRUE(window);
    // The stored kind is read before the change so that the no and cancel cases can check it is
    // untouched.
    const QString stored = StoredKind(window->book(), kCashRow, kValueColumn);
    Select(*window, kCashRow, kValueColumn, kCashRow, kValueColumn);
    window->SetSelectionKind(CellKind::TextInput);
    // The message list is shared across iterations, so the new question is counted relative to
    // this point.
    const size_t before = messages_->calls().size();
    if (c.answer)
      messages_->queueAnswer(*c.answer);
    else
      messages_->queueCancel();
    window->close();
    ASSERT_EQ(messages_->calls().size(), before + 1);
    EXPECT_EQ(messages_->calls().back().text, "报表 [ 合并资产负债表 ] 已被修改, 保存其修改的内容吗?   ");
    EXPECT_EQ(window->isVisible(), !c.closed);
    // The window object survives close(), so its book still gives the cell id used to read the
    // stored kind.
    EXPECT_EQ(StoredKind(window->book(), kCashRow, kValueColumn), c.saved ? "D" : stored);
  }
}

TEST_F(DefinitionEditorTest, UnchangedDefinitionClosesWithoutQuestion) {
  auto window = Open();
  ASSERT_TRUE(window);
  window->command(QStringLiteral("退出"))->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages_->calls().empty());
}

// Deleting the row that C9 refers to: after confirmation the face has 15 rows. The total moves up
// to C15, and its formula C9+C13 loses C9 while C13 moves up to C12. The saved row count and cell
// address follow.
TEST_F(DefinitionEditorTest, DeletingARowRemovesItsReferences) {
  auto window = Open();
  ASSERT_TRUE(window);
  Workbook& book = window->book();
  Select(*window, kCurrentRow, 1, kCurrentRow, 6);
  messages_->queueAnswer(true);
  window->command(QStringLiteral("删除"))->trigger();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls().back().text,
            "删除行将同时清除对该行的所有引用.   \n\r\n\r      请确认是否删除选定行？  ");
  EXPECT_EQ(book.worksheet(1).MaxRow(), 15);
  EXPECT_EQ(book.formula(1, kTotalRow - 1, kValueColumn), "C12");
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, kTotalRow - 1, kValueColumn)), "C15");

  window->SaveClick();
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT FHBB_RCOU FROM TBB_HDBF WHERE FHBB_NO = ?"), {kDemoConsolidatedReport}),
            "15");
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT FHCELL_QSM FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID = ?"),
                        {kDemoConsolidatedReport, CellIdOf(CellAttributeAt(book, kTotalRow - 1, kValueColumn))}),
            "C15");
}

// Inserting two rows at the cash row: the face grows from 16 to 18 rows, and the total moves to
// C18 with its formula shifted from C9+C13 to C11+C15. The new cell at the cash row has no kind
// and a fresh id, stored with address C5.
TEST_F(DefinitionEditorTest, InsertedRowsAreStoredWithNewCells) {
  auto window = Open();
  ASSERT_TRUE(window);
  Workbook& book = window->book();
  Select(*window, kCashRow, 2, kCashRow + 1, 2);
  window->command(QStringLiteral("行"))->trigger();
  EXPECT_EQ(book.worksheet(1).MaxRow(), 18);
  EXPECT_EQ(book.formula(1, kTotalRow + 2, kValueColumn), "C11+C15");
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, kTotalRow + 2, kValueColumn)), "C18");
  const QString newId = CellIdOf(CellAttributeAt(book, kCashRow, kValueColumn));
  EXPECT_EQ(window->kindAt(kCashRow, kValueColumn), CellKind::Unset);

  ASSERT_TRUE(window->SaveClick());
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT FHBB_RCOU FROM TBB_HDBF WHERE FHBB_NO = ?"), {kDemoConsolidatedReport}),
            "18");
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT FHCELL_QSM FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID = ?"),
                        {kDemoConsolidatedReport, newId}),
            "C5");
  EXPECT_TRUE(messages_->calls().empty());
}

// A save that fails part-way returns false with a warning and keeps the modified flag. The stored
// cell count is unchanged, and reopening shows the stored formula rather than the edit.
TEST_F(DefinitionEditorTest, FailedSaveKeepsTheStoredDefinitionAndTheEdits) {
  auto window = Open();
  ASSERT_TRUE(window);
  Workbook& book = window->book();
  const QString cells =
      StoredValue(QStringLiteral("SELECT COUNT(*) FROM TBB_HCELL WHERE FHBB_NO = ?"), {kDemoConsolidatedReport});
  ChangeTotalFormula(*window, QStringLiteral("C9"));
  // Two records with one id cannot both be stored.
  book.setText(2, kCashRow, 6, CellAttributeAt(book, kCashRow, kValueColumn));

  EXPECT_FALSE(window->SaveClick());
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().kind, MessageKind::Warning);
  EXPECT_TRUE(window->isModified());
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT COUNT(*) FROM TBB_HCELL WHERE FHBB_NO = ?"), {kDemoConsolidatedReport}),
            cells);
  window.reset();
  messages_->queueAnswer(false);

  auto reopened = Open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->book().formula(1, kTotalRow, kValueColumn), "C9+C13");
}

// The chosen name has no extension and the export writes it with ".TXT". The file holds each
// formula as address=formula, and the report's number and name.
TEST_F(DefinitionEditorTest, FormulaExportAppendsToTheChosenFile) {
  auto window = Open();
  ASSERT_TRUE(window);
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("公式"));
  messages_->queueFileName(path);
  window->command(QStringLiteral("公式导出..."))->trigger();
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().text, "公式导出成功！   ");
  QFile file(path + QStringLiteral(".TXT"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("C16=C9+C13"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("       H001  合并资产负债表     "))) << text.toStdString();
}

// The zero-delay timer fires while the waiting window is open, capturing its caption and label. No
// such child remains once the export finishes.
TEST_F(DefinitionEditorTest, FormulaExportShowsTheWaitingWindowAndNeedsFormulas) {
  auto window = Open();
  ASSERT_TRUE(window);
  // The waiting window paints itself as it opens: a timer due then sees it.
  QString caption;
  QString text;
  QTimer::singleShot(0, [&] {
    const QList<QWidget*> waiting = window->findChildren<QWidget*>(QStringLiteral("WaitWindow"));
    if (waiting.isEmpty()) return;
    caption = waiting.front()->windowTitle();
    text = waiting.front()->findChild<QLabel*>()->text();
  });
  QTemporaryDir directory;
  messages_->queueFileName(directory.filePath(QStringLiteral("公式")));
  window->command(QStringLiteral("公式导出..."))->trigger();
  EXPECT_EQ(caption, "等待提示:系统正在分析数据,请稍候.......");
  EXPECT_EQ(text, "系统正在导出公式,请稍等......");
  EXPECT_TRUE(window->findChildren<QWidget*>(QStringLiteral("WaitWindow")).isEmpty());

  // Without calculation formulas nothing is asked for and nothing written.
  Workbook& book = window->book();
  // Clears every formula cell on the face, so there are no calculation formulas left to export or
  // print.
  for (const CellPos cell : book.usedCells(1))
    if (book.hasFormula(1, cell.row, cell.col)) book.clearRange(1, CellRange::cell(cell.row, cell.col));
  const QString unused = directory.filePath(QStringLiteral("空"));
  messages_->queueFileName(unused);
  window->command(QStringLiteral("公式导出..."))->trigger();
  // The export refuses before writing, so the queued file is never created.
  EXPECT_EQ(messages_->calls().back().text, "当前报表无计算公式可供导出！   ");
  EXPECT_FALSE(QFile::exists(unused + QStringLiteral(".TXT")));
  window->command(QStringLiteral("公式打印..."))->trigger();
  EXPECT_EQ(messages_->calls().back().text, "当前报表无计算公式可供打印！   ");
}

TEST_F(DefinitionEditorTest, FormulaPrintAsksForThePrinterAndPrintsTheList) {
  auto window = Open();
  ASSERT_TRUE(window);
  bool asked = false;
  // The waiting window runs the event loop before the printer dialog opens: wait for it.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll.stop();
    asked = true;
    dialog->reject();
  });
  poll.start(10);
  window->command(QStringLiteral("公式打印..."))->trigger();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(messages_->calls().empty());

  QTemporaryDir directory;
  const QString pdf = directory.filePath(QStringLiteral("公式.pdf"));
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // Printing straight to a PDF printer skips the dialog; it should return 1 and yield a one-page
  // PDF.
  EXPECT_EQ(window->PrintFormulas(printer), 1);
  EXPECT_EQ(PdfPageCount(pdf), 1);

  // The title goes in row 1 and the lines start at row 3, with a different font for each.
  const auto book = FormulaPrintBook(QStringLiteral("标题"), {QStringLiteral("C16=C9+C13"), QString()});
  EXPECT_EQ(book->value(1, 3, 1).asText(), "C16=C9+C13");
  EXPECT_EQ(book->format(1, 1, 1).font.name, "黑体");
  EXPECT_EQ(book->format(1, 3, 1).font.name, "宋体");
}

// Widths are counted in half-width units, with each Chinese character counting two. With width 6,
// "[货币资金]+B6" splits as "[货币" (1+2+2 = 5, since adding 资 would make 7), then "资金]+" (2+2+1+1 = 6),
// then "B6". An empty line still gives one empty piece.
TEST(FormulaPrintBookTest, LongLinesGoOnInTheRowsBelow) {
  struct Case {
    QString line;
    int width;
    QStringList pieces;
  };
  const Case cases[] = {
      {QString(), 4, {QString()}},
      {QStringLiteral("B5+B6"), 5, {QStringLiteral("B5+B6")}},
      {QStringLiteral("B5+B6+B7"), 5, {QStringLiteral("B5+B6"), QStringLiteral("+B7")}},
      {QStringLiteral("[货币资金]+B6"), 6, {QStringLiteral("[货币"), QStringLiteral("资金]+"), QStringLiteral("B6")}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapPrintedLine(c.line, c.width), c.pieces) << c.line.toStdString();

  const QString explanation = QStringLiteral("[货币资金][期末]").repeated(10);  // 140 half-width characters
  const auto book = FormulaPrintBook(QStringLiteral("标题"), {explanation, QString()});
  // Two title rows, two rows for the wrapped explanation (rows 3 and 4 joined give it back whole),
  // and one row for the trailing empty line.
  EXPECT_EQ(book->worksheet(1).MaxRow(), 2 + 3);
  EXPECT_EQ(book->value(1, 3, 1).asText() + book->value(1, 4, 1).asText(), explanation);
  EXPECT_EQ(book->format(1, 4, 1).font.name, "宋体");
}

// A damaged file is refused with one message and leaves the 16-row face alone. A valid 12 by 4
// sheet becomes a blank frame whose cell ids run row by row: (2,1) is 4+1 = 5, and the 48 cells,
// 12×4, match the index name and the stored count after saving.
TEST_F(DefinitionEditorTest, OutsideFormatBecomesABlankFrame) {
  auto window = Open();
  ASSERT_TRUE(window);
  QTemporaryDir directory;
  Workbook outside;
  for (int row = 1; row <= 12; ++row) outside.setText(1, row, 1, QStringLiteral("项目%1").arg(row));
  outside.setText(1, 2, 4, QStringLiteral("金额"));
  const QString path = directory.filePath(QStringLiteral("外部格式.xlsx"));
  QString error;
  ASSERT_TRUE(WriteBook(outside, path, BookFormat::Excel, &error)) << error.toStdString();
  const QString damaged = directory.filePath(QStringLiteral("损坏.xls"));
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("PK\x03\x04 not a workbook"));
  file.close();

  messages_->queueFileName(damaged);
  window->command(QStringLiteral("引入外部格式..."))->trigger();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls().back().text, "非法的文件, 引入外部格式失败!   ");
  EXPECT_EQ(window->book().worksheet(1).MaxRow(), 16);

  messages_->queueFileName(path);
  window->command(QStringLiteral("引入外部格式..."))->trigger();
  Workbook& book = window->book();
  EXPECT_EQ(book.value(1, 12, 1).asText(), "项目12");
  EXPECT_EQ(book.worksheet(2).MaxRow(), 12);
  EXPECT_EQ(book.worksheet(1).MaxCol(), 4);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 1, 1)), "1");
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 2, 1)), "5");
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, 12, 4)), "D12");
  EXPECT_EQ(book.definedNameValue(QStringLiteral("索引号")).toString(), "48");
  EXPECT_EQ(book.definedNameValue(QStringLiteral("审核公式")).toString(), "0");
  EXPECT_TRUE(window->isModified());

  window->SaveClick();
  EXPECT_EQ(StoredValue(QStringLiteral("SELECT COUNT(*) FROM TBB_HCELL WHERE FHBB_NO = ?"), {kDemoConsolidatedReport}),
            "48");
}

struct SelectionCase {
  const char* command;
  const char* message;
};

// With the selection cleared before each command, every command shows its own message, and the
// final count allows one message per command plus the kind command.
TEST_F(DefinitionEditorTest, CommandsNeedASelection) {
  const SelectionCase cases[] = {
      {"隐藏行", "请首先选择欲隐藏的行, 再使用此命令.   "},
      {"取消行隐藏", "请首先选择欲取消隐藏的行, 再使用此命令.   "},
      {"隐藏列", "请首先选择欲隐藏的列, 再使用此命令.   "},
      {"取消列隐藏", "请首先选择欲取消隐藏的列, 再使用此命令.   "},
      {"行高", "请首先选择欲设置高度的行, 再使用此命令.   "},
      {"列宽", "请首先选择欲设置宽度的列, 再使用此命令.   "},
      {"锁定行", "请首先选则欲锁定的行, 再执行此操作.   "},
      {"锁定列", "请首先选则欲锁定的列, 再执行此操作.   "},
      {"计算公式...", "请首先选择欲设置公式的单元格, 再使用此命令.   "},
  };
  auto window = Open();
  ASSERT_TRUE(window);
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.command);
    window->book().worksheet(1).setSelection({});
    window->command(QString::fromUtf8(c.command))->trigger();
    ASSERT_FALSE(messages_->calls().empty());
    EXPECT_EQ(messages_->calls().back().text, QString::fromUtf8(c.message));
  }
  window->book().worksheet(1).setSelection({});
  window->SetSelectionKind(CellKind::Label);
  EXPECT_EQ(messages_->calls().back().text, "请首先选择欲设置类型的单元格, 再使用此命令.   ");
  EXPECT_EQ(messages_->calls().size(), std::size(cases) + 1);
}

// Locking with the current row at 4 freezes the 3 rows above it. The command's caption switches,
// and triggering it again unfreezes. Hiding with a two-column selection of rows 5 to 6 hides just
// those rows, and the command that follows shows them again.
TEST_F(DefinitionEditorTest, LockingAndHidingRows) {
  auto window = Open();
  ASSERT_TRUE(window);
  Worksheet& face = window->book().worksheet(1);
  Select(*window, 4, 1, 4, 1);
  window->command(QStringLiteral("锁定行"))->trigger();
  EXPECT_EQ(face.frozenPanes().rows, 3);
  EXPECT_EQ(window->command(QStringLiteral("锁定行"))->text(), "取消行锁定");
  window->command(QStringLiteral("锁定行"))->trigger();
  EXPECT_EQ(face.frozenPanes().rows, 0);
  EXPECT_EQ(window->command(QStringLiteral("锁定行"))->text(), "锁定行");

  Select(*window, 5, 1, 6, 2);
  window->command(QStringLiteral("隐藏行"))->trigger();
  EXPECT_TRUE(face.isRowHidden(5));
  EXPECT_TRUE(face.isRowHidden(6));
  EXPECT_FALSE(face.isRowHidden(7));
  EXPECT_TRUE(window->isModified());
  window->command(QStringLiteral("取消行隐藏"))->trigger();
  EXPECT_FALSE(face.isRowHidden(5));
  EXPECT_TRUE(messages_->calls().empty());
}

TEST_F(DefinitionEditorTest, FormatBarChangesTheSelection) {
  auto window = Open();
  ASSERT_TRUE(window);
  Select(*window, kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  const auto numberFormat = [&] { return window->book().format(1, kCashRow + 1, kValueColumn).numberFormat; };
  window->command(QStringLiteral("格式"))->trigger();
  EXPECT_EQ(numberFormat(), "General");
  // Decreasing decimals at "0" stays "0". Thousands style sets two decimals, and increasing from
  // there gives three. Percent style resets to "0%".
  const std::pair<const char*, const char*> steps[] = {
      {"增加小数位数", "0.0"}, {"增加小数位数", "0.00"},     {"减少小数位数", "0.0"},       {"减少小数位数", "0"},
      {"减少小数位数", "0"},   {"千位分隔样式", "#,##0.00"}, {"增加小数位数", "#,##0.000"}, {"百分比样式", "0%"},
  };
  for (const auto& [command, expected] : steps) {
    SCOPED_TRACE(command);
    window->command(QString::fromUtf8(command))->trigger();
    EXPECT_EQ(numberFormat(), QString::fromUtf8(expected));
  }
  // Bold toggles on the second trigger.
  window->command(QStringLiteral("粗体"))->trigger();
  EXPECT_TRUE(window->book().format(1, kCashRow, kValueColumn).font.bold);
  window->command(QStringLiteral("粗体"))->trigger();
  EXPECT_FALSE(window->book().format(1, kCashRow, kValueColumn).font.bold);
}

// 500 is refused and the scale stays 100; "75%" is accepted with its percent sign.
TEST_F(DefinitionEditorTest, ScaleOutsideItsRangeIsRefused) {
  auto window = Open();
  ASSERT_TRUE(window);
  window->scaleBox()->setEditText(QStringLiteral("500"));
  window->ScaleEntered();
  EXPECT_EQ(messages_->calls().back().text, "数字必须在 10 与 400 之间. 请再次输入属于上述区域的数字.   ");
  EXPECT_EQ(window->bookView()->view().ViewScale, 100);
  window->scaleBox()->setEditText(QStringLiteral("75%"));
  window->ScaleEntered();
  EXPECT_EQ(window->bookView()->view().ViewScale, 75);
}

TEST_F(DefinitionEditorTest, DefineCommandShowsTheEditorModally) {
  QString title;
  // The command blocks while the editor is modal, so the timer queued beforehand reads the title
  // and closes the window to let it return.
  QTimer::singleShot(0, [&title] {
    auto* window = qobject_cast<DefinitionEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    title = window->windowTitle();
    window->close();
  });
  DefineConsolidatedReport(kDemoConsolidatedReport, {});
  EXPECT_TRUE(title.contains(QStringLiteral("H001  合并资产负债表"))) << title.toStdString();
}

}  // namespace
}  // namespace kq
