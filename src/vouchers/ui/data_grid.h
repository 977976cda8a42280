#pragma once
// DataGrid: the line grid of the voucher windows. A table view over a model whose columns
// are fields, with keyboard navigation for fast line entry (arrows past the editor's text,
// Tab, Home, End, Enter appending a line), pick lists cycled by the space bar, ellipsis
// buttons, clipboard keys on a field, and its own title row.

#include <QPixmap>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace kq {

// The frame of the title and indicator cells.
enum class TitleBorder { Plain, Raised, Lowered };

struct GridColumn {
  QString field;
  QString title;  // "/" breaks it into title lines
  int width = 64;
  QStringList pickList;
  bool ellipsis = false;  // a button in the editor raises ellipsisClicked
};

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);

  // Column i of the grid shows column i of the model.
  void setColumns(std::vector<GridColumn> columns);
  // Room for every column, the line indicator and a scroll bar: the least width the grid takes.
  int widthOfAllColumns() const;
  const std::vector<GridColumn>& gridColumns() const { return columns_; }
  // The first column whose field is `field` exactly; -1 when none.
  int columnOfField(const QString& field) const;
  QString fieldOfColumn(int column) const;

  // Focuses the grid and opens the editor in the field's column (the same row); with no such
  // column only the focus changes.
  void FocusColumn(const QString& field);

  // The title row: its frame, its number of lines, the height of a line (0: from the font)
  // and its background picture (none: the button colour).
  TitleBorder titleBorder() const { return titleBorder_; }
  void setTitleBorder(TitleBorder border);
  int titleLines() const { return titleLines_; }
  void setTitleLines(int lines);
  int titleLineHeight() const { return titleLineHeight_; }
  void setTitleLineHeight(int pixels);
  const QPixmap& titleBackground() const { return titleBackground_; }
  void setTitleBackground(const QPixmap& picture);

  // Commits and closes the open in-place editor, if any.
  void finishEditing();

  // Height of the title row: titleLineHeight × lines, or the font's "W" height × lines + 6.
  int titleRowHeight() const;

  // The window's key handlers: one before the grid's own keys, one after them; each returns
  // true when it took the key.
  using KeyHandler = std::function<bool(QKeyEvent*)>;
  void setKeyDownHandler(KeyHandler handler) { keyDownHandler_ = std::move(handler); }
  void setKeyPressHandler(KeyHandler handler) { keyPressHandler_ = std::move(handler); }

  // The window's key-down handler, the grid's own keys, then the window's key-press handler;
  // true when the key was taken. `editor` is the open in-place editor.
  bool handleKey(QKeyEvent* event, QLineEdit* editor);

 signals:
  void ellipsisClicked(const QModelIndex& index);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  bool gridKey(QKeyEvent* event, QLineEdit* editor);
  void moveToColumn(int column, QLineEdit* editor);
  void openEditor(const QModelIndex& index);
  void moveToRow(int row);
  void enterNext(QLineEdit* editor);
  void cyclePickList(QLineEdit* editor);
  void setField(const QModelIndex& index, const QString& text);
  void applyTitleHeight();

  std::vector<GridColumn> columns_;
  TitleBorder titleBorder_ = TitleBorder::Plain;
  int titleLines_ = 1;
  int titleLineHeight_ = 0;
  QPixmap titleBackground_;
  KeyHandler keyDownHandler_;
  KeyHandler keyPressHandler_;
};

}  // namespace kq
