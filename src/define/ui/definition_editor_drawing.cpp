// The definition editor's drawing tools, format painter and fill: objects drawn on the face
// and kept in the frame, formats carried from one range to another, and the first row or
// column of a range copied into the rest.

#include <QAction>
#include <QToolBar>

#include "define/definition_fill.h"
#include "define/ui/definition_editor.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

void DefinitionEditor::BuildDrawingBar() {
  drawingBar_ = new QToolBar(u"边框和图形"_s, this);
  const std::pair<QString, DrawingKind> tools[] = {{u"直线"_s, DrawingKind::Line},
                                                   {u"弧"_s, DrawingKind::Arc},
                                                   {u"矩形"_s, DrawingKind::Rectangle},
                                                   {u"圆"_s, DrawingKind::Ellipse},
                                                   {u"图表"_s, DrawingKind::Chart}};
  for (const auto& [caption, kind] : tools)
    drawingBar_->addAction(AddCommand(caption, [this, kind] { DrawClick(kind); }));
  connect(view_, &WorkbookView::drawingsChanged, this, &DefinitionEditor::FrameChanged);
  connect(view_, &WorkbookView::OnMouseUp, this, &DefinitionEditor::PaintFormats);
}

void DefinitionEditor::DrawClick(DrawingKind kind) {
  if (view_->isEditing()) view_->commitEdit();
  // A chart shows the figures of the cells chosen when it is drawn.
  const CellRange source = book().SelectionCount() > 0 ? book().selection(0) : CellRange::cell(book().Row(), book().Col());
  view_->beginDrawing(kind, kind == DrawingKind::Chart ? source : CellRange{});
}

void DefinitionEditor::FormatPainterClick() {
  QAction* painter = command(u"格式刷"_s);
  if (painterFormats_ || book().SelectionCount() == 0) {
    painterFormats_.reset();
    painter->setChecked(false);
    return;
  }
  painterFormats_ = book().copyRange(kFaceSheet, book().selection(0));
  painter->setChecked(true);
}

void DefinitionEditor::PaintFormats(Qt::MouseButton button) {
  if (!painterFormats_ || button != Qt::LeftButton || book().SelectionCount() == 0) return;
  book().pasteFormats(kFaceSheet, book().selection(0), *painterFormats_);
  painterFormats_.reset();
  command(u"格式刷"_s)->setChecked(false);
  view_->refresh();
}

void DefinitionEditor::AutoFillClick() {
  if (view_->isEditing()) view_->commitEdit();
  if (book().SelectionCount() == 0) return;
  const CellRange range = book().selection(0);
  const std::optional<FillDirection> direction = FillDirectionOf(range);
  if (!direction) return;
  FillDefinitionCells(book(), range, *direction);
  view_->refresh();
  UpdateKindPanel();
}

}  // namespace kq
