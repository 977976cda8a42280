/*
 * Holds the wizard's parameter editors in a vertical layout inside a scroll area. BuildEditors
 * replaces them from the specs and loads each one's value list. FirstProblem checks them in order,
 * and ArgumentText joins their arguments. The editors are children of the content widget and are
 * tracked in editors_ so Clear can delete them.
 */
#include "fetch/ui/parameters_panel.h"

#include <QDate>
#include <QDateEdit>
#include <QVBoxLayout>

#include "fetch/ui/parameter_editor.h"

namespace kq {

using namespace Qt::StringLiterals;

ParametersPanel::ParametersPanel(QWidget* parent) : QScrollArea(parent) {
  setObjectName(u"ParametersPanel"_s);
  setWidgetResizable(true);
  content_ = new QWidget(this);
  content_->setAutoFillBackground(true);
  QPalette palette = content_->palette();
  palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));  // 15461355
  content_->setPalette(palette);
  layout_ = new QVBoxLayout(content_);
  // This trailing stretch keeps the editors packed at the top; BuildEditors inserts each editor
  // before it, at count() - 1.
  layout_->addStretch();
  setWidget(content_);
}

// Deleting an editor removes it from the layout, while the stretch stays.
void ParametersPanel::Clear() {
  for (ParameterEditor* editor : editors_) delete editor;
  editors_.clear();
}

// Every spec gets an editor even after a failed list, so one failure only turns the result false;
// the first editor takes focus.
bool ParametersPanel::BuildEditors(const std::vector<EditorSpec>& specs, FetchEngine& engine,
                                const QString& database) {
  Clear();
  bool usable = true;
  for (const EditorSpec& spec : specs) {
    auto* editor = new ParameterEditor(spec, content_);
    layout_->insertWidget(layout_->count() - 1, editor);
    editors_.push_back(editor);
    if (!editor->LoadValueList(engine, database)) usable = false;
  }
  if (!editors_.empty()) editors_.front()->FocusEditor();
  return usable;
}

// The first editor whose name matches without regard to case, or null.
ParameterEditor* ParametersPanel::editor(const QString& name) const {
  for (ParameterEditor* editor : editors_)
    if (editor->spec().name.compare(name, Qt::CaseInsensitive) == 0) return editor;
  return nullptr;
}

// Each editor is checked for emptiness, then for type (non-period only), then an ENDDATE editor
// for a date before STADATE's; the first failure in editor order is returned.
std::optional<std::pair<ParameterEditor*, QString>> ParametersPanel::FirstProblem() const {
  const ParameterEditor* startDate = editor(u"STADATE"_s);
  for (ParameterEditor* editor : editors_) {
    const EditorSpec& spec = editor->spec();
    if (editor->text().trimmed().isEmpty())
      return std::pair{editor, spec.IsPeriod() ? u"必须输入时间参数！"_s : u"请务必为此空格选择内容！"_s};
    if (!spec.IsPeriod()) {
      if (const std::optional<QString> problem = InputProblem(spec.dataType, editor->text()))
        return std::pair{editor, *problem};
    }
    if (spec.name == u"ENDDATE"_s && startDate && editor->calendar()->date() < startDate->calendar()->date())
      return std::pair{editor, u"终止日期不应小于开始日期"_s};
  }
  return std::nullopt;
}

// For example, editors giving A, B and C yield "A,B,C"; with no editors the result is empty.
QString ParametersPanel::ArgumentText() const {
  QStringList arguments;
  for (const ParameterEditor* editor : editors_) arguments << editor->Argument();
  return arguments.join(u',');
}

}  // namespace kq
