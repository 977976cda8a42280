#pragma once
// The spreadsheet grid: shows one sheet of a Workbook with headings, frozen panes, an
// optional edit bar and sheet tabs; selection with mouse and keyboard, in-cell editing,
// the clipboard and resizing of rows and columns. Only what is visible is painted.
// The view shares ownership of its book; by default it creates an empty one.

#include "sheet/cell_range.h"
#include "sheet/sheet_settings.h"
#include "sheet/ui/book_view_events.h"
#include "sheet/ui/grid_geometry.h"

#include <QAbstractScrollArea>
#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QPainter;
class QTabBar;

namespace kq {

class Workbook;

// View scales the grid accepts, in percent, and the step of one turn of Ctrl+wheel.
inline constexpr int kMinViewScale = 10;
inline constexpr int kMaxViewScale = 400;
inline constexpr int kWheelZoomStep = 10;

class WorkbookView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit WorkbookView(QWidget* parent = nullptr);
  ~WorkbookView() override;

  Workbook& book() const { return *book_; }
  std::shared_ptr<Workbook> sharedBook() const { return book_; }
  void setBook(std::shared_ptr<Workbook> book);

  // The book's view switches (grid lines, headings, edit bar, tabs, zero values, scale,
  // Allow*, protection); setting them repaints.
  const BookView& view() const;
  void setView(const BookView& view);

  // Editing: the edit in progress is cancelled (the cell keeps its value) or committed.
  void CancelEdit();
  bool isEditing() const { return edit_.has_value(); }
  // Starts editing the active cell with `text` (typing) or its entry (text absent), unless
  // editing is not allowed or an OnStartEdit handler cancels. True when an edit started.
  bool startEdit(const std::optional<QString>& text = std::nullopt);
  // Commits the edit: OnEndEdit, then the entry is stored. False while the edit stays open
  // (a formula that does not parse).
  bool commitEdit();

  // Clipboard: the first selected range; within and between books formulas move with
  // their relative references, other programs get tab-separated text.
  void copy();
  void cut();
  void paste();

  // The active cell becomes (row, col), the selection that one cell, and it is scrolled into view.
  void moveTo(int row, int col);
  void scrollToCell(int row, int col);
  CellPos topLeftCell() const { return topLeft_; }

  // Viewport geometry, for tests and callers that place pop-ups.
  QRect cellRect(int row, int col) const;
  GridGeometry gridGeometry() const;
  int lastPaintedCellCount() const { return lastPaintedCells_; }

  QLineEdit* editBar() const { return editBar_; }
  QTabBar* tabBar() const { return tabs_; }
  QLineEdit* cellEditor() const { return cellEditor_; }

  // The scales Ctrl+wheel steps through (ascending percents); empty: steps of 10 %.
  void setZoomSteps(std::vector<int> percents) { zoomSteps_ = std::move(percents); }

  // Repaints and re-reads the edit bar and the tabs after outside changes to the book.
  void refresh();

  // Drawing objects of the current sheet. After beginDrawing the next drag over the cells
  // draws one object of `kind` (a chart of `source`); Escape gives it up. A click on an object
  // chooses it instead of cells, and Delete then deletes it.
  void beginDrawing(DrawingKind kind, const CellRange& source = {});
  bool isDrawing() const { return drawing_.has_value(); }
  std::optional<int> selectedDrawing() const;  // index into the sheet's drawings
  void selectDrawing(std::optional<int> index);
  void deleteSelectedDrawing();
  // The fractional column (x) and row (y) coordinates under a viewport position; none over
  // the headings or where no cell is shown.
  std::optional<QPointF> gridPointAt(QPoint position) const;

 signals:
  void OnClick(int row, int col);
  void OnDblClick(int row, int col);
  void OnSelChange();
  void OnStartEdit(kq::EditRequest& request);
  void OnEndEdit(kq::EndEditRequest& request);
  void OnKeyPress(kq::KeyPressRequest& request);
  void OnKeyDown(kq::KeyDownRequest& request);
  void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
  // An entered formula does not parse; the edit stays open.
  void entryRejected(const QString& message);
  // Ctrl+wheel changed the view scale (percent).
  void viewScaleChanged(int percent);
  // A drawing object was drawn or deleted.
  void drawingsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  enum class EditSource { Cell, Bar };
  struct Edit {
    int row = 0;
    int col = 0;
    EditSource source = EditSource::Cell;
    bool typing = false;  // started by typing: arrows end it
  };
  struct Resize {
    bool isColumn = true;
    int index = 0;
    double start = 0;  // viewport position of the row/column start
  };

  void connectBook();
  void updateChrome();
  void updateScrollBars();
  void syncTabs();
  void showActiveEntry();

  // Key handling shared by the grid and the editors. True when the key was consumed.
  bool handleNavigationKey(int key, Qt::KeyboardModifiers modifiers);
  bool handleEditorKey(QKeyEvent* event, QLineEdit* editor);
  void moveActive(int dRow, int dCol, bool extend);
  void selectCells(const CellRange& range, CellPos active, bool add);
  void extendSelection(CellPos to);
  // Whole columns (rows) from the active cell's to `index`, replacing the last range.
  void extendHeadingSelection(bool columns, int index);
  // The moving corner of the last range: the one opposite the active cell.
  CellPos selectionEnd() const;
  void clearSelectionContents();
  bool isCellEditable(int row, int col) const;
  void placeEditor();
  void finishEdit();
  int NextZoom(int scale, int steps) const;

  CellPos cellUnder(QPoint position) const;

  // Drawing objects (workbook_view_drawings.cpp).
  struct DrawingDrag {
    DrawingKind kind = DrawingKind::Line;
    CellRange source;
    std::optional<QPointF> from;  // grid coordinates, once the drag started
    QPointF to;
  };
  void pressDrawing(QPoint position);
  void moveDrawing(QPoint position);
  void releaseDrawing(QPoint position);
  std::optional<int> drawingAt(QPoint position) const;
  std::optional<QPointF> viewportPointOf(const GridGeometry& g, QPointF gridPoint) const;
  void paintDrawingMarks(QPainter& painter, const GridGeometry& g) const;
  std::optional<Resize> resizeHandleAt(QPoint position) const;

  std::shared_ptr<Workbook> book_;
  QLineEdit* editBar_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QLineEdit* cellEditor_ = nullptr;

  CellPos topLeft_{1, 1};
  std::optional<Edit> edit_;
  std::optional<Resize> resizing_;
  enum class Drag { None, Cells, Columns, Rows };
  Drag drag_ = Drag::None;
  std::optional<DrawingDrag> drawing_;
  std::optional<int> selectedDrawing_;
  int lastPaintedCells_ = 0;
  bool updatingTabs_ = false;
  bool refreshPending_ = false;
  bool adjustingScrollBars_ = false;
  std::vector<int> zoomSteps_;
};

}  // namespace kq
