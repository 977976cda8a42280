// Line entry in VoucherEditor: the navigator, the pickers, the keys of the line grid and the
// description field.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "env/messages.h"
#include "vouchers/ui/voucher_editor.h"
#include "vouchers/ui/voucher_lines_model.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_numbering.h"
#include "vouchers/voucher_errors.h"
#include "vouchers/voucher_rules.h"

namespace kq {
namespace {

// gridKey lets a digit or decimal point through only while the shown amount text has at most this
// many characters.
constexpr int kLongestAmountText = 22;
// Descriptions longer than this get their full text as tool tip when the mouse enters the field.
constexpr int kDescriptionHintLength = 60;

void ShowReadOnly() { ShowInfo(kVoucherCaption, kVoucherReadOnlyMessage); }

}  // namespace

void VoucherEditor::focusColumn(int column) {
  grid_->FocusColumn(grid_->fieldOfColumn(column));
}

// A pending line is posted first and insertion stops if that fails; the new row starts in the
// direction column with the grid focused.
void VoucherEditor::InsertLine() {
  if (readOnly_) {
    ShowReadOnly();
    return;
  }
  if (model_->pendingRow() && !PostLine()) return;
  const int row = model_->appendLine();
  grid_->setCurrentIndex(model_->index(row, kColDirection));
  grid_->setFocus();
  fillStatusBar();
}

bool VoucherEditor::PostLine() {
  // Committing the open editor first puts the value being typed into the model before the row is
  // read.
  grid_->finishEditing();
  const std::optional<int> row = model_->pendingRow();
  // Nothing pending counts as posted, which lets callers put this in front of any move.
  if (!row) return true;
  if (readOnly_) {
    ShowReadOnly();
    return false;
  }
  const GridLine& line = model_->line(*row);
  const LineDraft draft{line.direction, DirectionText(line.direction), line.report, line.item, line.unit,
                        line.amountText};
  // ValidateLine also gets the description text; a refusal naming FPZ_DESC sends focus to the
  // description field, any other field name to that grid column.
  const auto outcome = ValidateLine(descriptionField_->text(), draft);
  if (const auto* refusal = std::get_if<PostRefusal>(&outcome)) {
    // When the refusal asks for it, the amount cell is cleared before the message so the user
    // types it again.
    if (refusal->clearAmount) model_->setData(model_->index(*row, kColAmount), QString(), Qt::EditRole);
    ShowInfo(kVoucherCaption, refusal->message);
    grid_->setCurrentIndex(model_->index(*row, grid_->currentIndex().column()));
    if (refusal->field == u"FPZ_DESC") {
      descriptionField_->setFocus();
    } else {
      grid_->FocusColumn(refusal->field);
    }
    return false;
  }
  const LineEntry& entry = std::get<LineEntry>(outcome);
  QString number = voucherNumber_;
  // A new row is inserted under voucherNumber_ and the store reports the voucher number the line
  // went into; that reported number, not voucherNumber_, is what gets reloaded. A stored row is
  // updated by its line number.
  if (model_->isNewRow(*row)) {
    const PostResult result = store_.insertLine(voucherNumber_, entry, voucherDate_);
    switch (result.failure) {
      case PostFailure::None:
        number = result.voucherNumber;
        break;
      case PostFailure::KeyViolation:
        ShowInfo(kVoucherCaption, QStringLiteral("此条分录已经存在,请重输!"));
        return false;
      case PostFailure::MonthFull:
        ShowInfo(kVoucherCaption, QStringLiteral("本月抵销凭证已满%1张，不能再增加！").arg(kMaxVouchersPerMonth));
        return false;
      case PostFailure::Database:
        ReportVoucherError(result.sqlError);
        return false;
      case PostFailure::Busy:
        ShowInfo(kVoucherCaption, result.error);
        return false;
    }
  } else if (!store_.updateLine(voucherNumber_, line.lineNo, entry)) {
    ReportVoucherError(store_.lastSqlError());
    return false;
  }
  // false keeps LoadVoucher from sending the cursor back to the first line after the post.
  LoadVoucher(number, Claim::Own, false);
  return true;
}

// Only the model's pending edits are dropped; the store is not called.
void VoucherEditor::CancelLine() {
  model_->cancelPending();
  fillStatusBar();
  showLineNames();
}

// A new, unposted row cannot be deleted here; it is dropped with the cancel button instead. With
// one stored line left the question asks about the whole voucher, and after deleting it the window
// loads kNewVoucher rather than the emptied number.
void VoucherEditor::DeleteLine() {
  if (readOnly_) {
    ShowInfo(kVoucherCaption, QStringLiteral("本张凭证正被其他用户使用，不能删除其各条分录！"));
    return;
  }
  const int row = grid_->currentIndex().row();
  if (row < 0 || model_->isNewRow(row)) {
    ShowInfo(kVoucherCaption, QStringLiteral("请确定要删除哪条凭证分录！"));
    return;
  }
  const std::vector<VoucherLine> stored = store_.lines(voucherNumber_);
  // Nothing stored for this voucher means nothing to delete, and the command ends without a
  // message.
  if (stored.empty()) return;
  const QString question =
      stored.size() == 1 ? QStringLiteral("您确实要删除整张凭证吗？") : QStringLiteral("您确实要删除此条分录吗？");
  if (!AskYesNo(kVoucherCaption, question)) return;
  model_->cancelPending();
  if (!store_.deleteLines(voucherNumber_, {model_->line(row).lineNo})) {
    ReportVoucherError(store_.lastSqlError());
    return;
  }
  LoadVoucher(stored.size() == 1 ? kNewVoucher : voucherNumber_, Claim::Own);
}

// Direction codes are "1" and "2"; any value other than "1", an empty one included, becomes "1".
void VoucherEditor::toggleDirection(int row) {
  if (readOnly_) {
    ShowReadOnly();
    return;
  }
  const QString current = model_->line(row).direction;
  model_->setDirection(row, current == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
}

// Each picker fills its column and moves focus to the next one to fill: report to item, item to
// unit, unit to amount; a cancelled picker changes nothing. The item picker needs a report first
// and opens at the cell where the current item lies.
void VoucherEditor::PickForColumn(int row, int column) {
  if (readOnly_) {
    ShowReadOnly();
    return;
  }
  if (row < 0 || row >= model_->lineCount()) return;
  const GridLine& line = model_->line(row);
  if (column == kColReport) {
    const auto pick = PickCode(CodeList::ConsolidatedReports, line.report, QStringLiteral("合并报表编号"),
                               QStringLiteral("合并报表名称"));
    if (!pick) return;
    model_->setReport(row, pick->code);
    showLineNames();
    focusColumn(kColItem);
  } else if (column == kColUnit) {
    const auto pick = PickCode(CodeList::Units, line.unit, QStringLiteral("单位代号"), QStringLiteral("单位名称"));
    if (!pick) return;
    model_->setUnit(row, pick->code);
    showLineNames();
    focusColumn(kColAmount);
  } else if (column == kColItem) {
    if (line.report.isEmpty()) {
      ShowInfo(kVoucherCaption, QStringLiteral("请确定合并报表编号！"));
      focusColumn(kColReport);
      return;
    }
    const ItemCell cell = captions_.cellOf(line.report, line.item);
    // A row or column of 0 or less counts as unplaced, so an item without a placed cell opens the
    // picker at row 1, column 1.
    const bool placed = cell.row > 0 && cell.column > 0;
    const auto pick = PickItem(line.report, placed ? cell.row : 1, placed ? cell.column : 1);
    if (!pick) return;
    model_->setItem(row, pick->id, pick->text);
    focusColumn(kColUnit);
  }
}

// The window's own implementation runs the real code-and-name chooser over its database; a
// subclass may override it to return a pick without a dialog.
std::optional<CodeAndName> VoucherEditor::PickCode(CodeList list, const QString& startCode, const QString& codeTitle,
                                                   const QString& nameTitle) {
  return CodeNameChooser::Pick(db_, list, startCode, codeTitle, nameTitle, this);
}

std::optional<ItemPick> VoucherEditor::PickItem(const QString& report, int startRow, int startColumn) {
  return EliminationCellChooser::Choose(db_, report, startRow, startColumn, this);
}

bool VoucherEditor::cycleKey(QKeyEvent* event) {
  // The keyboard starts a line as the navigator's "+" does: Insert at any time, and in a
  // voucher without lines also Enter or the down arrow.
  const int key = event->key();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  const bool startsFirstLine =
      model_->rowCount() == 0 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down);
  if (plain && (key == Qt::Key_Insert || startsFirstLine)) {
    InsertLine();
    return true;
  }
  // Ctrl+Enter or Tab without Shift moves to the next column; Shift+Tab is left to the grid.
  const bool lineFeed = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                        event->modifiers().testFlag(Qt::ControlModifier);
  const bool tab = event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
  if (!lineFeed && !tab) return false;
  if (readOnly_) {
    ShowReadOnly();
    return true;
  }
  const int column = grid_->currentIndex().column();
  grid_->finishEditing();
  // From the unit column focus goes to amount, and from amount it wraps round to the direction
  // column.
  focusColumn(column == kColAmount ? kColDirection : column + 1);
  return true;
}

// Filters typed characters per column before the grid sees them: the direction column takes none,
// the report, item and unit columns take none but open their picker on a space, and the amount
// column takes digits, the decimal point and Backspace. Any other character in the amount column
// moves focus to the unit column.
bool VoucherEditor::gridKey(QKeyEvent* event) {
  const QString text = event->text();
  // Keys without text and Control or Alt chords pass to the grid, so navigation and shortcuts keep
  // working.
  if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QChar typed = text.front();
  if (!typed.isPrint() && typed != u'\b') return false;
  if (readOnly_) {
    ShowReadOnly();
    return true;
  }
  const QModelIndex current = grid_->currentIndex();
  switch (current.column()) {
    case kColDirection:
      return true;
    case kColReport:
    case kColItem:
    case kColUnit:
      if (typed == u' ') PickForColumn(current.row(), current.column());
      return true;
    case kColAmount: {
      const auto* editor = qobject_cast<QLineEdit*>(grid_->indexWidget(current));
      // The open editor's text is read when there is one, since the model has not yet seen
      // keystrokes typed into it; otherwise the cell's stored text is used.
      const QString shown = editor != nullptr ? editor->text() : current.data(Qt::EditRole).toString();
      const bool allowed = typed.isDigit() || typed == u'.' || typed == u'\b';
      if (allowed && (typed == u'\b' || shown.size() <= kLongestAmountText)) return false;
      focusColumn(kColUnit);
      return true;
    }
    default:
      return false;
  }
}

// A read-only window or a voucher not yet stored (kNewVoucher) has nothing to save and passes; a
// blank description is refused with focus back in the field.
bool VoucherEditor::ApplyDescription() {
  if (readOnly_ || voucherNumber_ == kNewVoucher) return true;
  if (descriptionField_->text().trimmed().isEmpty()) {
    ShowInfo(kVoucherCaption, QStringLiteral("请输入摘要！"));
    descriptionField_->setFocus();
    return false;
  }
  store_.setDescription(voucherNumber_, descriptionField_->text());
  return true;
}

bool VoucherEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != descriptionField_) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    // A click while read-only only warns; the click still reaches the field.
    case QEvent::MouseButtonPress:
      if (readOnly_) ShowReadOnly();
      break;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // While read-only any key with text is swallowed with a warning; keys without text, such as
      // the arrows, still move the cursor.
      if (readOnly_ && !key->text().isEmpty()) {
        ShowReadOnly();
        return true;
      }
      // Enter after the description goes on to the lines, starting the first one.
      if (!readOnly_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (model_->rowCount() == 0) {
          InsertLine();
        } else {
          grid_->setFocus();
        }
        return true;
      }
      break;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching windows or opening a popup is not a real leave, so the description is saved only
      // on other focus losses, such as a click into the grid.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ApplyDescription();
      break;
    }
    case QEvent::Enter:
      descriptionField_->setToolTip(descriptionField_->text().size() > kDescriptionHintLength ? descriptionField_->text() : QString());
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kq
