// The definition editor's undo history: the frame is recorded after every change, whether a
// command, a typed entry or a dialog made it, and "撤消" and "重复" step through the records.
// The book's modified mark tells the history of a change not yet recorded; whether the
// definition needs saving is the window's own mark.

#include <QAction>

#include "define/ui/definition_editor.h"
#include "sheet/undo_snapshots.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

std::unique_ptr<UndoSnapshots> DefinitionEditor::CreateHistory() { return std::make_unique<UndoSnapshots>(); }

bool DefinitionEditor::isModified() const { return unsaved_ || book().Modified(); }

void DefinitionEditor::WatchFrame() {
  connect(&book(), &Workbook::changed, this, &DefinitionEditor::QueueRecord);
}

void DefinitionEditor::QueueRecord() {
  if (recordPending_) return;
  recordPending_ = true;
  // Several changes of one command make one step: the record waits for the command's end.
  QMetaObject::invokeMethod(this, &DefinitionEditor::RecordChange, Qt::QueuedConnection);
}

void DefinitionEditor::FrameChanged() {
  book().setModified(true);
  QueueRecord();
}

void DefinitionEditor::RecordChange() {
  recordPending_ = false;
  if (book().Modified()) {
    unsaved_ = true;
    snapshots_->Take(book());
  }
  UpdateUndoCommands();
}

void DefinitionEditor::RestartHistory() {
  unsaved_ = isModified();
  snapshots_->Clear();
  snapshots_->Take(book());
  UpdateUndoCommands();
}

void DefinitionEditor::UpdateUndoCommands() {
  command(u"撤消"_s)->setEnabled(snapshots_->canUndo(book()));
  command(u"重复"_s)->setEnabled(snapshots_->canRedo());
}

void DefinitionEditor::UndoClick() { StepHistory(&UndoSnapshots::Undo); }

void DefinitionEditor::RedoClick() { StepHistory(&UndoSnapshots::Redo); }

void DefinitionEditor::StepHistory(bool (UndoSnapshots::*step)(Workbook&)) {
  if (view_->isEditing()) view_->CancelEdit();
  if ((snapshots_.get()->*step)(book())) {
    unsaved_ = true;
    view_->refresh();
    UpdateKindPanel();
  }
  UpdateUndoCommands();
}

}  // namespace kq
