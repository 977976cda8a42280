/*
 * Drives a shown WorkbookView with QTest key and mouse events and checks the results in the book
 * it owns and in the signals it emits. Edit signals pass a request struct by reference: a handler
 * can set `cancel`, clear `text` or change `key`, and the view acts on the changed request. Each
 * test gets a new 800 x 600 view from the fixture, so settings and clipboard contents set through
 * the view do not carry over, but the system clipboard does. Book calls take the sheet number
 * first, then row and column, all counted from 1.
 */
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace kq {
namespace {

class BookViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A Qt application object must exist before any widget is made.
    test::EnsureApplication();
    view = std::make_unique<WorkbookView>();
    view->resize(800, 600);
    // The view is shown so that QTest events reach a visible widget and cell rectangles are laid
    // out.
    view->show();
  }

  Workbook& book() { return view->book(); }
  QLineEdit* editor() { return view->cellEditor(); }
  // Cell rectangles are in viewport coordinates, which is why mouse events go to view->viewport()
  // and not to the view.
  QPoint cellCenter(int row, int col) { return view->cellRect(row, col).center(); }
  // The active cell is read from the book, not from the view, so these tests also check that the
  // view writes its moves back to the book.
  CellPos active() { return {book().Row(), book().Col()}; }

  std::unique_ptr<WorkbookView> view;
};

// A printable key on the view opens the editor and becomes its first character. Key_H arrives as
// "h", which is why "ello" completes "hello".
TEST_F(BookViewTest, TypingStoresTheTextAndFiresStartAndEndEdit) {
  std::vector<EditRequest> starts;
  std::vector<EndEditRequest> ends;
  QObject::connect(view.get(), &WorkbookView::OnStartEdit,
                   [&](EditRequest& request) { starts.push_back(request); });
  QObject::connect(view.get(), &WorkbookView::OnEndEdit,
                   [&](EndEditRequest& request) { ends.push_back(request); });
  view->moveTo(2, 2);

  // Only this first key goes to the view; once the editor is open, later keys must be sent to it.
  QTest::keyClick(view.get(), Qt::Key_H);
  ASSERT_TRUE(view->isEditing());
  QTest::keyClicks(editor(), QStringLiteral("ello"));
  QTest::keyClick(editor(), Qt::Key_Return);

  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].row, 2);
  EXPECT_EQ(starts[0].col, 2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].text, QStringLiteral("hello"));
  EXPECT_EQ(book().entry(1, 2, 2), QStringLiteral("hello"));
  EXPECT_FALSE(view->isEditing());
  // Return both stores the text and moves the active cell one row down.
  EXPECT_EQ(active(), (CellPos{3, 2}));
}

TEST_F(BookViewTest, KeysThatEndAnEditStoreOrDropItAndMove) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString stored;
    CellPos next;
  };
  // Each key that ends an edit also moves: Return moves down, Shift+Return up, Tab and Right move
  // right, and Down moves down. Escape drops the typed text and stays on the cell.
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "42", {3, 2}},
      {Qt::Key_Return, Qt::ShiftModifier, "42", {1, 2}},
      {Qt::Key_Tab, Qt::NoModifier, "42", {2, 3}},
      {Qt::Key_Right, Qt::NoModifier, "42", {2, 3}},
      {Qt::Key_Down, Qt::NoModifier, "42", {3, 2}},
      {Qt::Key_Escape, Qt::NoModifier, "old", {2, 2}},
  };
  for (const Case& c : cases) {
    // The cell is reset each round because the previous case may have stored "42". The expected
    // "42" shows that typing replaces the old entry instead of appending to it.
    book().setEntry(1, 2, 2, QStringLiteral("old"));
    view->moveTo(2, 2);
    QTest::keyClick(view.get(), Qt::Key_4);
    QTest::keyClick(editor(), Qt::Key_2);
    QTest::keyClick(editor(), c.key, c.modifiers);
    // Streaming c.key prints the key's number when a case fails.
    EXPECT_EQ(book().entry(1, 2, 2), c.stored) << c.key;
    EXPECT_EQ(active(), c.next) << c.key;
    EXPECT_FALSE(view->isEditing()) << c.key;
  }
}

TEST_F(BookViewTest, EditBarShowsTheEntryAndEditsTheActiveCell) {
  book().setEntry(1, 2, 2, QStringLiteral("=1+4"));
  view->moveTo(2, 2);
  // The edit bar shows the stored entry with its leading "=", while formula() returns it without
  // one.
  EXPECT_EQ(view->editBar()->text(), QStringLiteral("=1+4"));

  int starts = 0;
  QObject::connect(view.get(), &WorkbookView::OnStartEdit, [&](EditRequest&) { ++starts; });
  // The cursor goes to the end first, so the typed "0" makes "=1+40" instead of landing in front.
  view->editBar()->end(false);
  QTest::keyClicks(view->editBar(), QStringLiteral("0"));
  EXPECT_TRUE(view->isEditing());
  QTest::keyClick(view->editBar(), Qt::Key_Return);
  // Typing into the edit bar starts an edit through the same OnStartEdit path as typing into a
  // cell, and it does so only once.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(book().formula(1, 2, 2), QStringLiteral("1+40"));
  EXPECT_EQ(active(), (CellPos{3, 2}));

  view->moveTo(2, 2);
  QTest::keyClicks(view->editBar(), QStringLiteral("7"));
  // Escape in the edit bar restores its text. The value stays 1 + 40 = 41.
  QTest::keyClick(view->editBar(), Qt::Key_Escape);
  EXPECT_FALSE(view->isEditing());
  EXPECT_EQ(view->editBar()->text(), QStringLiteral("=1+40"));
  EXPECT_DOUBLE_EQ(book().number(1, 2, 2), 41);
}

TEST_F(BookViewTest, FormulaTypedIntoACellIsComputed) {
  book().setNumber(1, 1, 1, 3);
  view->moveTo(1, 2);
  QTest::keyClick(view.get(), Qt::Key_Equal);
  QTest::keyClicks(editor(), QStringLiteral("A1*2"));
  // The keypad Enter commits just as Return does. A1 is 3, so the result is 3 × 2 = 6.
  QTest::keyClick(editor(), Qt::Key_Enter);
  EXPECT_EQ(book().formula(1, 1, 2), QStringLiteral("A1*2"));
  EXPECT_DOUBLE_EQ(book().number(1, 1, 2), 6);
}

// A formula that fails to parse is not stored, and the editor stays open so the text can be
// corrected. Only Escape then leaves editing.
TEST_F(BookViewTest, BrokenFormulaKeepsTheEditOpen) {
  QString message;
  QObject::connect(view.get(), &WorkbookView::entryRejected,
                   [&](const QString& text) { message = text; });
  view->moveTo(1, 1);
  QTest::keyClick(view.get(), Qt::Key_Equal);
  QTest::keyClicks(editor(), QStringLiteral("1+("));
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_TRUE(view->isEditing());
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(book().entry(1, 1, 1), QString());
  QTest::keyClick(editor(), Qt::Key_Escape);
  EXPECT_FALSE(view->isEditing());
}

// A handler's cancel on end-edit works differently from a parse failure: editing closes and the
// old 12.5 stays. The handler accepts only text that converts to a double, so "12a" is refused and
// "7" is stored.
TEST_F(BookViewTest, RejectedEndEditKeepsTheOldValue) {
  book().setNumber(1, 2, 2, 12.5);
  QObject::connect(view.get(), &WorkbookView::OnEndEdit, [](EndEditRequest& request) {
    bool isNumber = false;
    request.text.toDouble(&isNumber);
    request.cancel = !isNumber;
  });
  view->moveTo(2, 2);
  QTest::keyClick(view.get(), Qt::Key_1);
  QTest::keyClicks(editor(), QStringLiteral("2a"));
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_FALSE(view->isEditing());
  EXPECT_DOUBLE_EQ(book().number(1, 2, 2), 12.5);

  view->moveTo(2, 2);
  QTest::keyClick(view.get(), Qt::Key_7);
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(book().number(1, 2, 2), 7);
}

// Typing, F2 and a double click are the three ways to start an edit, and each one asks
// OnStartEdit. The handler refuses row 1, so cancelled reaches 3. The typed "X" must not reach the
// cell.
TEST_F(BookViewTest, CancelledStartLeavesTheCellUnedited) {
  book().setText(1, 1, 1, QStringLiteral("项目"));
  int cancelled = 0;
  QObject::connect(view.get(), &WorkbookView::OnStartEdit, [&](EditRequest& request) {
    request.cancel = request.row == 1;
    cancelled += request.cancel ? 1 : 0;
  });
  view->moveTo(1, 1);
  QTest::keyClick(view.get(), Qt::Key_X);
  QTest::keyClick(view.get(), Qt::Key_F2);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCenter(1, 1));
  EXPECT_EQ(cancelled, 3);
  EXPECT_FALSE(view->isEditing());
  EXPECT_EQ(book().entry(1, 1, 1), QStringLiteral("项目"));

  view->moveTo(2, 1);  // the handler lets row 2 be edited
  // startEdit() returns whether the edit was allowed, here true because the handler only refuses
  // row 1.
  EXPECT_TRUE(view->startEdit());
}

TEST_F(BookViewTest, DroppedKeysNeverReachTheCell) {
  // A numeric cell's rule: digits only; "," is dropped.
  QObject::connect(view.get(), &WorkbookView::OnKeyPress, [](KeyPressRequest& request) {
    if (!request.text.at(0).isDigit()) request.text.clear();
  });
  view->moveTo(1, 1);
  // A key whose text the handler cleared does not even open the editor.
  QTest::keyClick(view.get(), Qt::Key_A);
  EXPECT_FALSE(view->isEditing());
  QTest::keyClick(view.get(), Qt::Key_1);
  ASSERT_TRUE(view->isEditing());
  // Inside the editor the same handler runs for each key, so of ",5a" only "5" is kept, after the
  // "1" that opened the edit.
  QTest::keyClicks(editor(), QStringLiteral(",5a"));
  EXPECT_EQ(editor()->text(), QStringLiteral("15"));
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(book().number(1, 1, 1), 15);
}

// OnKeyDown runs before the key is acted on, so a changed key is handled as the new key. From C2,
// the Left that replaces F2 lands on B2.
TEST_F(BookViewTest, KeyDownHandlerCanReplaceAKey) {
  // F2 turned into the left arrow: no in-place editing, the active cell moves instead.
  QObject::connect(view.get(), &WorkbookView::OnKeyDown, [](KeyDownRequest& request) {
    if (request.key == Qt::Key_F2) request.key = Qt::Key_Left;
  });
  view->moveTo(2, 3);
  QTest::keyClick(view.get(), Qt::Key_F2);
  EXPECT_FALSE(view->isEditing());
  EXPECT_EQ(active(), (CellPos{2, 2}));
}

TEST_F(BookViewTest, EditingIsRefusedWhereTheViewForbidsIt) {
  struct Case {
    bool allowInCellEditing;
    bool protect;
    bool unlocked;
    bool editable;
  };
  // The fields of each case are the in-cell editing switch, sheet protection, an unlocked cell and
  // the expected result. Protection refuses editing only for locked cells, and switching in-cell
  // editing off refuses it everywhere.
  const Case cases[] = {{true, false, false, true},
                        {false, false, false, false},
                        {true, true, false, false},
                        {true, true, true, true}};
  for (const Case& c : cases) {
    BookView settings = view->view();
    settings.AllowInCellEditing = c.allowInCellEditing;
    settings.EnableProtection = c.protect;
    view->setView(settings);
    CellFormat format;
    format.locked = !c.unlocked;
    book().setFormat(1, 1, 1, format);
    view->moveTo(1, 1);
    QTest::keyClick(view.get(), Qt::Key_5);
    EXPECT_EQ(view->isEditing(), c.editable);
    // The edit is cancelled each round, so the cell stays empty even in the cases where editing
    // opened. The next case then starts from a clean cell.
    view->CancelEdit();
    EXPECT_EQ(book().entry(1, 1, 1), QString());
  }
}

// Pasting one row below the copy shifts the relative A1 to A2 and leaves $A$1 alone. With A2 = 2
// and A1 = 1 the pasted cell gives 2 × 10 + 1 = 21.
TEST_F(BookViewTest, CopyAndPasteMoveFormulasWithTheirRelativeReferences) {
  book().setNumber(1, 1, 1, 1);
  book().setNumber(1, 2, 1, 2);
  book().setEntry(1, 1, 2, QStringLiteral("=A1*10+$A$1"));
  view->moveTo(1, 2);
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  view->moveTo(2, 2);
  QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(book().formula(1, 2, 2), QStringLiteral("A2*10+$A$1"));
  EXPECT_DOUBLE_EQ(book().number(1, 2, 2), 21);

  // Between books too.
  WorkbookView other;
  other.book().setNumber(1, 2, 1, 5);
  other.moveTo(2, 2);
  other.paste();
  EXPECT_EQ(other.book().formula(1, 2, 2), QStringLiteral("A2*10+$A$1"));
  EXPECT_DOUBLE_EQ(other.book().number(1, 2, 2), 50);
}

TEST_F(BookViewTest, CutClearsTheSourceAndPastesElsewhere) {
  book().setText(1, 1, 1, QStringLiteral("期末数"));
  view->moveTo(1, 1);
  QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(book().entry(1, 1, 1), QString());
  // A cut clears the source at once, not at paste time. The clipboard text is trimmed before
  // comparing, which allows for a line end after the cell text.
  EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("期末数"));
  view->moveTo(3, 3);
  QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(book().entry(1, 3, 3), QStringLiteral("期末数"));
}

TEST_F(BookViewTest, TextFromOtherProgramsPastesAsEntries) {
  // Tabs split columns and CRLF splits rows, so two lines fill A2:B3 from the active A2. "=B2*2"
  // becomes a formula: 1200.5 × 2 = 2401.
  QGuiApplication::clipboard()->setText(QStringLiteral("货币资金\t1200.5\r\n存货\t=B2*2\r\n"));
  view->moveTo(2, 1);
  view->paste();
  EXPECT_EQ(book().entry(1, 2, 1), QStringLiteral("货币资金"));
  EXPECT_DOUBLE_EQ(book().number(1, 2, 2), 1200.5);
  EXPECT_EQ(book().entry(1, 3, 1), QStringLiteral("存货"));
  EXPECT_DOUBLE_EQ(book().number(1, 3, 2), 2401);
}

TEST_F(BookViewTest, ShiftArrowsExtendTheSelectionFromTheActiveCell) {
  int changes = 0;
  QObject::connect(view.get(), &WorkbookView::OnSelChange, [&] { ++changes; });
  view->moveTo(3, 3);
  // Shift+arrow moves the far corner while the active cell stays as the anchor. From C3, two
  // Rights and a Down give rows 3-4 and columns 3-5, written {top, left, bottom, right}.
  QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(book().SelectionCount(), 1);
  EXPECT_EQ(book().selection(0), (CellRange{3, 3, 4, 5}));
  EXPECT_EQ(active(), (CellPos{3, 3}));

  QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
  // The corner moves from (4,5) to (4,4), then to (3,4), then to (2,4), which is above the anchor.
  // The stored range is normalised to rows 2-3 and columns 3-4.
  QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(book().selection(0), (CellRange{2, 3, 3, 4}));
  // Each shift key changes the selection, and the count allows for more notifications than the
  // keys alone.
  EXPECT_GE(changes, 7);

  // A plain arrow collapses the selection to one cell, moving from the active C3 and not from the
  // far corner.
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(book().selection(0), (CellRange{4, 3, 4, 3}));
}

TEST_F(BookViewTest, ShiftArrowsExtendASelectionMadeThroughTheBook) {
  // The first corner passed to selectRange becomes the active cell. refresh() makes the view take
  // over a selection that was set on the book directly.
  book().selectRange(2, 2, 4, 3);  // active B2, moving corner C4
  view->refresh();
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(book().selection(0), (CellRange{2, 2, 5, 3}));
  EXPECT_EQ(active(), (CellPos{2, 2}));
}

TEST_F(BookViewTest, HiddenRowsAreSkippedByTheArrowKeys) {
  book().worksheet(1).setRowHidden(3, true);
  view->moveTo(2, 1);
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(active(), (CellPos{4, 1}));
  // A hidden row has an empty rectangle, and the arrow keys jump over it.
  EXPECT_TRUE(view->cellRect(3, 1).isEmpty());
}

TEST_F(BookViewTest, MouseSelectsAddsRangesAndReportsClicks) {
  std::vector<CellPos> clicks;
  std::vector<CellPos> releases;
  std::vector<CellPos> doubleClicks;
  QObject::connect(view.get(), &WorkbookView::OnClick,
                   [&](int row, int col) { clicks.push_back({row, col}); });
  QObject::connect(view.get(), &WorkbookView::OnMouseUp,
                   [&](Qt::MouseButton, Qt::KeyboardModifiers, int row, int col) {
                     releases.push_back({row, col});
                   });
  QObject::connect(view.get(), &WorkbookView::OnDblClick,
                   [&](int row, int col) { doubleClicks.push_back({row, col}); });

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
  // A Shift-click extends from the active cell, and a Ctrl-click adds a second range that takes
  // over as active. Each of the three clicks is reported once, both as a click and as a release.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCenter(4, 3));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(6, 1));
  ASSERT_EQ(book().SelectionCount(), 2);
  EXPECT_EQ(book().selection(0), (CellRange{2, 2, 4, 3}));
  EXPECT_EQ(book().selection(1), (CellRange{6, 1, 6, 1}));
  EXPECT_EQ(active(), (CellPos{6, 1}));
  EXPECT_EQ(clicks, (std::vector<CellPos>{{2, 2}, {4, 3}, {6, 1}}));
  EXPECT_EQ(releases.size(), 3u);

  book().setText(1, 5, 2, QStringLiteral("行次"));
  // A double click opens the editor holding the cell's existing entry, unlike typing, which
  // replaces it.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCenter(5, 2));
  EXPECT_EQ(doubleClicks, (std::vector<CellPos>{{5, 2}}));
  ASSERT_TRUE(view->isEditing());
  EXPECT_EQ(editor()->text(), QStringLiteral("行次"));
}

TEST_F(BookViewTest, HeadingsSelectWholeColumnsAndRows) {
  const Worksheet& sheet = book().worksheet(1);
  // Half the heading height or width puts the mouse inside the column-heading strip or the
  // row-heading strip.
  const int headingY = static_cast<int>(view->gridGeometry().headingHeight / 2);
  const int headingX = static_cast<int>(view->gridGeometry().headingWidth / 2);

  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {cellCenter(1, 2).x(), headingY});
  // The drag is sent as a MouseMove event with the left button held, between the press on column
  // B's heading and the release on D's.
  QMouseEvent move(QEvent::MouseMove, QPointF(cellCenter(1, 4).x(), headingY), QPointF(),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {cellCenter(1, 4).x(), headingY});
  // Dragging over column headings selects whole columns B to D, from row 1 to the sheet's last
  // row.
  EXPECT_EQ(book().selection(0), (CellRange{1, 2, sheet.MaxRow(), 4}));

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {headingX, cellCenter(3, 1).y()});
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    {headingX, cellCenter(5, 1).y()});
  EXPECT_EQ(book().SelectionCount(), 1);
  // A Shift-click on a row heading extends the row selection. It stays a single range of rows 3 to
  // 5 across all columns, and the active cell stays on row 3.
  EXPECT_EQ(book().selection(0), (CellRange{3, 1, 5, sheet.MaxCol()}));
  EXPECT_EQ(active().row, 3);
}

TEST_F(BookViewTest, DraggingAHeadingEdgeResizesOnlyWhenAllowed) {
  for (const bool allow : {true, false}) {
    BookView settings = view->view();
    settings.AllowResize = allow;
    view->setView(settings);
    // The width is read again each round, because the first round has already widened column B.
    const int before = book().worksheet(1).colWidth(2);
    const QRect cell = view->cellRect(1, 2);
    // One pixel past column B's right edge, inside the heading strip, is where a drag resizes the
    // column.
    const QPoint edge(cell.right() + 1, view->gridGeometry().headingHeight / 2);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), QPointF(),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    const int after = book().worksheet(1).colWidth(2);
    if (allow)
      EXPECT_NEAR(after - before, 30 * 15, 30) << "twips";
    else
      EXPECT_EQ(after, before);
  }
}

TEST_F(BookViewTest, LargeBookPaintsOnlyTheVisibleCells) {
  constexpr int kRows = 999;
  constexpr int kCols = 99;
  // Recalculation is off while the 98,901 cells are filled, so the fill does not recompute the
  // sheet on every cell.
  book().setAutoRecalc(false);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) book().setNumber(1, row, col, row * 1000 + col);
  Worksheet& sheet = book().worksheet(1);
  sheet.setMaxRow(kRows);
  sheet.setMaxCol(kCols);
  view->resize(1024, 768);
  view->refresh();

  // Scroll bar values are row and column numbers. The three screens start at the top, in the
  // middle, and at the last row, where the bar stops earlier.
  for (const int top : {1, 500, kRows}) {
    view->verticalScrollBar()->setValue(top);
    view->horizontalScrollBar()->setValue(top == 1 ? 1 : 60);
    const GridGeometry g = view->gridGeometry();
    const int visible = static_cast<int>(g.rows.sizes.size() * g.cols.sizes.size());
    // The first paint of a screen, then the same screen again (fonts and glyphs cached).
    for (const char* pass : {"first", "again"}) {
      QElapsedTimer timer;
      timer.start();
      // grab() forces a paint. The first pass pays for fonts and glyphs, and the second shows a
      // cached screen. Times are only printed, never asserted.
      view->viewport()->grab();
      std::cout << "one screen from row " << top << " (" << pass
                << "): " << view->lastPaintedCellCount() << " cells in "
                << timer.nsecsElapsed() / 1000 << " us\n";
    }
    // Exactly the cells of the visible rows and columns are painted, which is between 100 and 1000
    // here, and never the whole sheet.
    EXPECT_EQ(view->lastPaintedCellCount(), visible);
    EXPECT_LT(visible, 1000);
    EXPECT_GT(visible, 100);
    // The last row cannot be the top of a screen, so that case compares against the value the
    // scroll bar was clamped to.
    EXPECT_EQ(g.rows.first, top == kRows ? view->verticalScrollBar()->value() : top);
  }
  // The scroll bar stops more than ten rows short of the end, because the last screen holds more
  // than ten rows.
  EXPECT_LT(view->verticalScrollBar()->maximum(), kRows - 10);
  view->moveTo(kRows, kCols);
  const GridGeometry g = view->gridGeometry();
  // Moving to the last cell scrolls it into view, so its rectangle is not empty.
  EXPECT_FALSE(g.cellRect(kRows, kCols).isEmpty());
}

TEST_F(BookViewTest, FrozenRowsStayWhileTheRestScrolls) {
  book().worksheet(1).setFrozenPanes({1, 2, 0, 0});
  book().worksheet(1).setMaxRow(200);
  view->refresh();
  view->verticalScrollBar()->setValue(100);
  const GridGeometry g = view->gridGeometry();
  // Rows 1 and 2 stay on screen and row 3 is scrolled away. rows.first counts only the scrolling
  // part, which starts at row 100.
  EXPECT_FALSE(g.cellRect(1, 1).isEmpty());
  EXPECT_FALSE(g.cellRect(2, 1).isEmpty());
  EXPECT_TRUE(g.cellRect(3, 1).isEmpty());
  EXPECT_EQ(g.rows.first, 100);
  // The frozen rows are drawn above the scrolled rows, and rowAt maps a y position in the scrolled
  // part back to its row.
  EXPECT_LT(g.cellRect(2, 1).top(), g.cellRect(100, 1).top());
  EXPECT_EQ(g.rowAt(g.cellRect(100, 1).center().y()), 100);
}

TEST_F(BookViewTest, DrawingObjectsAreDrawnChosenAndDeleted) {
  int changes = 0;
  QObject::connect(view.get(), &WorkbookView::drawingsChanged, [&changes] { ++changes; });
  view->beginDrawing(DrawingKind::Rectangle);
  EXPECT_TRUE(view->isDrawing());
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
  QTest::mouseMove(view->viewport(), cellCenter(3, 3));
  // Drawing coordinates are in cells: a point at a cell's centre is its column or row plus 0.5.
  // The press on B2 gives 2.5 and 2.5, and the release on C4 gives x 3.5 and y 4.5. The mouseMove
  // in between does not count.
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCenter(4, 3));
  // Drawing mode ends after one shape. The new object becomes selected at index 0, and the book is
  // marked modified.
  EXPECT_FALSE(view->isDrawing());
  ASSERT_EQ(book().worksheet(1).drawings().size(), 1u);
  const DrawingObject drawn = book().worksheet(1).drawings().front();
  EXPECT_EQ(drawn.kind, DrawingKind::Rectangle);
  EXPECT_NEAR(drawn.x1, 2.5, 0.05);
  EXPECT_NEAR(drawn.y1, 2.5, 0.05);
  EXPECT_NEAR(drawn.x2, 3.5, 0.05);
  EXPECT_NEAR(drawn.y2, 4.5, 0.05);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(book().Modified());
  EXPECT_EQ(view->selectedDrawing(), 0);

  // A click on a cell chooses cells again; a click on the object chooses it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(8, 6));
  EXPECT_EQ(view->selectedDrawing(), std::nullopt);
  EXPECT_EQ(active(), (CellPos{8, 6}));
  // A click inside the rectangle selects it without moving the active cell, which stays F8.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, 3));
  EXPECT_EQ(view->selectedDrawing(), 0);
  EXPECT_EQ(active(), (CellPos{8, 6}));
  // With a drawing selected, Delete removes the drawing and sends drawingsChanged a second time.
  QTest::keyClick(view.get(), Qt::Key_Delete);
  EXPECT_TRUE(book().worksheet(1).drawings().empty());
  EXPECT_EQ(changes, 2);

  // Escape gives a drawing up: the drag then chooses cells.
  view->beginDrawing(DrawingKind::Line);
  // Escape leaves drawing mode before anything is drawn, so the next press and release only choose
  // B2.
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_FALSE(view->isDrawing());
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
  EXPECT_TRUE(book().worksheet(1).drawings().empty());
  EXPECT_EQ(active(), (CellPos{2, 2}));
}

TEST_F(BookViewTest, AChosenLineIsFoundNearItsStrokeOnly) {
  const QPoint from = cellCenter(2, 2);
  const QPoint to = cellCenter(2, 5);
  view->beginDrawing(DrawingKind::Line);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  // Finishing the line selected it, so that selection is cleared before testing hits.
  view->selectDrawing(std::nullopt);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, 3));  // a row below the line
  EXPECT_EQ(view->selectedDrawing(), std::nullopt);
  // The line runs along row 2 through the cell centres. A point 2 pixels below it hits, while the
  // centre of the next row down does not.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint((from.x() + to.x()) / 2, from.y() + 2));
  EXPECT_EQ(view->selectedDrawing(), 0);
}

TEST_F(BookViewTest, ViewSwitchesShowAndHideEditBarAndTabs) {
  // The book ends up with two sheets, and after refresh() the tab bar shows one tab for each.
  book().insertSheets(2, 1);
  view->refresh();
  EXPECT_EQ(view->tabBar()->count(), 2);
  BookView settings = view->view();
  settings.ShowEditBar = false;
  settings.ShowTabs = false;
  settings.ViewScale = 200;
  view->setView(settings);
  EXPECT_FALSE(view->editBar()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->tabBar()->isVisibleTo(view.get()));
  // At ViewScale 200 a cell is twice its 100 % width, which is the width in twips × 2 / 15 pixels.
  EXPECT_NEAR(view->cellRect(2, 2).width(), book().worksheet(1).colWidth(2) * 2 / 15.0, 1.5);

  // Tabs count from 0 and sheets from 1, so tab 1 is sheet 2.
  view->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(book().Sheet(), 2);
}

}  // namespace
}  // namespace kq
