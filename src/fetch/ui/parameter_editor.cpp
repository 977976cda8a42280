/*
 * Builds one argument editor: a caption followed by a calendar for date specs, an editable
 * drop-down when the spec has fixed choices or a short value list, or else a line edit.
 * Non-period, non-logical editors also get a "..." picker button. The constructor lays out the
 * widgets and shows the initial text. LoadValueList then reads the field's values through the
 * engine and may replace the line edit with a drop-down, changing spec_.kind. text and setText
 * work the same whichever widget is in use. Finishing an edit runs CheckInput, which reports type
 * problems and moves focus back.
 */
#include "fetch/ui/parameter_editor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "env/messages.h"
#include "fetch/fetch_engine.h"
#include "fetch/ui/value_picker.h"
#include "fetch/value_list.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// More values than this are chosen in the value picker instead of a drop-down.
constexpr int kDropDownRows = 20;

}  // namespace

ParameterEditor::ParameterEditor(EditorSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(spec_.name);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  caption_ = new QLabel(spec_.caption, this);
  caption_->setMinimumWidth(90);
  layout->addWidget(caption_);
  // Date editors return here, so they get neither the item tooltip nor a picker button; they open
  // on today's date.
  if (spec_.kind == EditorKind::Date) {
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setCalendarPopup(true);
    // setText parses the same yyyy.M.d pattern, so only text in this form moves the calendar.
    date_->setDisplayFormat(u"yyyy.M.d"_s);
    layout->addWidget(date_);
    return;
  }
  // Fixed choices give a drop-down at once; otherwise the line edit may still be replaced by
  // LoadValueList.
  if (!spec_.choices.isEmpty()) {
    UseComboBox(spec_.choices);
  } else {
    UseLineEdit();
  }
  if (spec_.item) {
    const QString hint = u"此项可设多个条件值(用分号分隔)"_s;
    setToolTip(hint);
    if (edit_) edit_->setToolTip(hint);
  }
  // A logical value is 是 or 否: nothing to pick.
  if (!spec_.IsPeriod() && spec_.dataType != u'L') {
    picker_ = new QPushButton(u"..."_s, this);
    picker_->setFixedWidth(28);
    // The button starts disabled; LoadValueList enables it only when there are values to pick
    // from.
    picker_->setEnabled(false);
    layout->addWidget(picker_);
    connect(picker_, &QPushButton::clicked, this, &ParameterEditor::OpenPicker);
  }
  // LoadValueList calls this again after it rebuilds the widgets, except for item editors, which
  // keep their widgets.
  setText(spec_.initial);
}

// Deleting the line edit also takes it out of the layout. The drop-down goes at index 1, between
// the caption and the picker button. NoInsert keeps typed text out of the list. Index -1 and empty
// edit text leave nothing preselected until setText.
void ParameterEditor::UseComboBox(const QStringList& lines) {
  if (edit_) {
    delete edit_;
    edit_ = nullptr;
  }
  if (!combo_) {
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    static_cast<QHBoxLayout*>(layout())->insertWidget(1, combo_, 1);
    connect(combo_->lineEdit(), &QLineEdit::editingFinished, this, &ParameterEditor::CheckInput);
  }
  combo_->clear();
  combo_->addItems(lines);
  combo_->setCurrentIndex(-1);
  combo_->setEditText(QString());
}

void ParameterEditor::UseLineEdit() {
  edit_ = new QLineEdit(this);
  static_cast<QHBoxLayout*>(layout())->insertWidget(1, edit_, 1);
  connect(edit_, &QLineEdit::editingFinished, this, &ParameterEditor::CheckInput);
}

// Period and logical editors use no list and always succeed. A failed read empties rows_ and
// returns false. Item editors keep their widget and reach the list only through the picker. Other
// editors switch by row count: 5 rows give a drop-down, 0 rows give a text box with the picker
// disabled, and 21 rows give a text box with the picker enabled.
bool ParameterEditor::LoadValueList(FetchEngine& engine, const QString& database) {
  if (spec_.IsPeriod() || spec_.dataType == u'L') return true;
  Result<ValueListRows> list = ReadValueList(engine, database, spec_.name);
  if (!list) {
    titles_.clear();
    rows_.clear();
    return false;
  }
  titles_ = list->titles;
  rows_ = std::move(list->rows);
  if (spec_.item) {
    picker_->setEnabled(!rows_.empty());
    return true;
  }
  const int count = static_cast<int>(rows_.size());
  if (count >= 1 && count <= kDropDownRows) {
    QStringList lines;
    for (const QStringList& row : rows_)
      lines << (row.size() > 1 ? row[0] + u"--"_s + row[1] : row[0]);
    UseComboBox(lines);
    spec_.kind = EditorKind::List;
  } else {
    spec_.kind = EditorKind::Text;
    picker_->setEnabled(count > kDropDownRows);
  }
  setText(spec_.initial);
  return true;
}

QString ParameterEditor::text() const {
  if (date_) return WizardDate(date_->date());
  if (combo_) return combo_->currentText();
  return edit_ ? edit_->text() : QString();
}

// For example, text "01" selects the item "01--现金". Unmatched text becomes the drop-down's edit
// text, and an unparsable date leaves the calendar unchanged.
void ParameterEditor::setText(const QString& text) {
  if (date_) {
    const QDate date = QDate::fromString(text, u"yyyy.M.d"_s);
    if (date.isValid()) date_->setDate(date);
    return;
  }
  if (combo_) {
    // A listed value shows with its note.
    for (int i = 0; i < combo_->count(); ++i) {
      if (combo_->itemText(i) == text || combo_->itemText(i).section(u"--"_s, 0, 0) == text) {
        combo_->setCurrentIndex(i);
        return;
      }
    }
    combo_->setEditText(text);
    return;
  }
  if (edit_) edit_->setText(text);
}

QString ParameterEditor::Argument() const { return EditorArgument(spec_, text()); }

void ParameterEditor::FocusEditor() {
  if (combo_) combo_->setFocus();
  else if (edit_) edit_->setFocus();
  else if (date_) date_->setFocus();
}

// Uses the rows from the last LoadValueList. A cancel or an empty choice leaves the text
// unchanged.
void ParameterEditor::OpenPicker() {
  ValuePicker picker(rows_, titles_, spec_.item, this);
  if (picker.exec() != QDialog::Accepted || picker.choice().isEmpty()) return;
  setText(picker.choice());
}

// Period editors are not checked here; for the others, InputProblem judges the text by data type.
void ParameterEditor::CheckInput() {
  if (spec_.IsPeriod()) return;
  const std::optional<QString> problem = InputProblem(spec_.dataType, text());
  if (!problem) return;
  ShowInfo(u"向导提示"_s, *problem);
  FocusEditor();
}

}  // namespace kq
