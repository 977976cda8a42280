// Defined names of a book.

#include "sheet/internal/book_engine.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Names are stored and looked up in upper case, so lookup ignores case. A deleted name keeps its
// slot with `defined` false and counts as absent here.
const DefinedName* FindName(const BookEngine& engine, const QString& name) {
  const auto it = engine.nameIds.constFind(name.toUpper());
  if (it == engine.nameIds.constEnd()) return nullptr;
  const DefinedName& entry = engine.names[*it];
  return entry.defined ? &entry : nullptr;
}

}  // namespace

QStringList Workbook::definedNames() const {
  QStringList result;
  for (const DefinedName& name : engine_->names) {
    // Names come back in their original spelling; deleted names are skipped.
    if (name.defined) result << name.name;
  }
  return result;
}

bool Workbook::hasDefinedName(const QString& name) const {
  return FindName(*engine_, name) != nullptr;
}

QString Workbook::definedName(const QString& name) const {
  const DefinedName* entry = FindName(*engine_, name);
  return entry ? entry->definition : QString();
}

void Workbook::setDefinedName(const QString& name, const QString& definition) {
  const QString trimmedName = name.trimmed();
  if (trimmedName.isEmpty()) return;
  QStringView text(definition);
  // One leading "=" is dropped before compiling, while the stored definition keeps the text
  // exactly as given.
  if (text.startsWith(u'=')) text = text.mid(1);
  std::optional<CompiledFormula> code;
  if (text.trimmed().isEmpty()) {
    code = CompiledFormula{};
  } else {
    try {
      // References without a sheet are compiled against the first sheet.
      code = engine_->compile(text, engine_->sheets.front().get());
    } catch (const FormulaError&) {
      // A definition that does not compile becomes a text constant, and its value is then the
      // definition text.
      code.reset();  // kept as a text constant
    }
  }
  const std::uint32_t id = engine_->nameId(trimmedName);
  DefinedName& entry = engine_->names[id];
  entry.defined = true;
  entry.definition = definition;
  entry.code = std::move(code);
  engine_->nameChanged(id);
  engine_->afterEdit();
  touch(0);
}

void Workbook::deleteDefinedName(const QString& name) {
  const auto it = engine_->nameIds.constFind(name.trimmed().toUpper());
  if (it == engine_->nameIds.constEnd()) return;
  DefinedName& entry = engine_->names[*it];
  // The entry is cleared rather than removed, so its id stays valid for the evaluator, which reads
  // names by id.
  entry.defined = false;
  entry.definition.clear();
  entry.code.reset();
  engine_->nameChanged(*it);
  engine_->afterEdit();
  touch(0);
}

CellValue Workbook::definedNameValue(const QString& name) const {
  const DefinedName* entry = FindName(*engine_, name);
  if (!entry) return CellValue::error(ErrorCode::Name);
  if (!entry->code) return CellValue::text(entry->definition);
  // An empty definition gives an empty value. Any other definition is evaluated on the first sheet
  // as if it were in row 1, column 1, which decides any implicit intersection.
  if (entry->code->code.empty()) return {};
  return engine_->evaluator.run(*entry->code, engine_->sheets.front().get(), 1, 1);
}

}  // namespace kq
