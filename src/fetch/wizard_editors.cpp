/*
 * Builds the editors the fetch wizard shows for a source, and turns the texts entered in them back
 * into fetch arguments. SourceEditors and ExternalEditors build the editor list in argument order:
 * field editors from FieldEditor first, then period editors whose drop-down lines come from
 * PeriodChoices, filtered by the first letter of scope. Once the wizard has editors, InputProblem
 * checks a typed text against the data type and EditorArgument maps the text to the argument.
 * JoinSelectedRuns and WizardDate produce the texts that value-list and date picks put into an
 * editor.
 */
#include "fetch/wizard_editors.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

#include "fetch/external_library.h"

#include "fetch/period_labels.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Lines first..last inclusive as decimal text, so Numbers(1, 4) gives "1", "2", "3", "4"; the list
// is empty when first > last.
QStringList Numbers(int first, int last) {
  QStringList lines;
  for (int i = first; i <= last; ++i) lines << QString::number(i);
  return lines;
}

// Only the first character of scope is tested, case-sensitively. An empty scope matches nothing,
// so every PeriodChoices branch then falls to its last list.
bool ScopeIn(const QString& scope, const char16_t* letters) {
  return !scope.isEmpty() && QStringView(letters).contains(scope.front());
}

// One period level's editor kind, caption and name suffix. The pointers refer to the literals
// written in SourceEditors.
struct PeriodLevel {
  EditorKind kind;
  const char16_t* caption;
  const char16_t* nameSuffix;
};

// The editors of a bound pair: a start and an end editor when both come from the arguments,
// one plain editor for a single bound.
void AddBoundPair(std::vector<EditorSpec>& editors, const PeriodLevel& level, int start, int end,
                  const QString& scope) {
  // A bound equal to kBoundFromArgument must be asked for. Any other value is fixed by the source
  // and gets no editor, so a level with neither bound from the arguments adds nothing.
  const bool fromStart = start == kBoundFromArgument;
  const bool fromEnd = end == kBoundFromArgument;
  if (!fromStart && !fromEnd) return;
  const QString caption = QString::fromUtf16(level.caption);
  const QString suffix = QString::fromUtf16(level.nameSuffix);
  const QStringList choices = PeriodChoices(level.kind, scope);
  const bool quarter = level.kind == EditorKind::Quarter;
  // Both bounds give two editors, for example STAQUARTER and ENDQUARTER, with the two caption
  // prefixes. A quarter pair starts at 1 and 4.
  if (fromStart && fromEnd) {
    editors.push_back({u"STA"_s + suffix, u"起始"_s + caption, level.kind, {}, false, choices,
                       quarter ? u"1"_s : QString()});
    // The end is typed: its list would only repeat the start's.
    editors.push_back({u"END"_s + suffix, u"终止"_s + caption, level.kind, {}, false, {},
                       quarter ? u"4"_s : QString()});
    return;
  }
  // A single bound keeps the plain caption and is named STA or END after the bound that is asked
  // for. A year starts at "本年". A quarter starts at its first line: "1" for scope N or Z,
  // otherwise "本季".
  QString initial;
  if (level.kind == EditorKind::Year) initial = u"本年"_s;
  if (quarter && !choices.isEmpty()) initial = choices.front();
  editors.push_back({(fromStart ? u"STA"_s : u"END"_s) + suffix, caption, level.kind, {}, false, choices, initial});
}

}  // namespace

// The scope letter picks the list. For example, Month with scope "J" gives the two quarter-month
// labels plus 1–12, which is 14 lines. TenDay outside the letters XRDNJZY returns no lines, so it
// is typed. Date and the non-period kinds get none.
QStringList PeriodChoices(EditorKind kind, const QString& scope) {
  switch (kind) {
    case EditorKind::Year:
      return {u"去年"_s, u"本年"_s, u"1999"_s, u"2000"_s, u"2001"_s};
    case EditorKind::Quarter:
      if (ScopeIn(scope, u"NZ")) return Numbers(1, 4);
      return QStringList{u"本季"_s, u"上季"_s} + Numbers(1, 4);
    case EditorKind::Month:
      if (ScopeIn(scope, u"NZ")) return Numbers(1, 12);
      if (ScopeIn(scope, u"J")) return QStringList{u"季开始月"_s, u"季结束月"_s} + Numbers(1, 12);
      return QStringList{u"本月"_s, u"上月"_s, u"下月"_s, u"季开始月"_s, u"季结束月"_s} + Numbers(1, 12);
    case EditorKind::TenDay:
      if (ScopeIn(scope, u"XRD")) return {u"本旬"_s, u"前旬"_s, u"上旬"_s, u"中旬"_s, u"下旬"_s};
      if (ScopeIn(scope, u"NJZY")) return {u"上旬"_s, u"中旬"_s, u"下旬"_s};
      return {};
    case EditorKind::Week:
      if (ScopeIn(scope, u"ZRD")) return QStringList{u"本周"_s, u"上周"_s} + Numbers(1, 53);
      return Numbers(1, 53);
    case EditorKind::Day:
      if (ScopeIn(scope, u"RD")) return QStringList{u"本日"_s, u"上日"_s} + Numbers(1, 31);
      return Numbers(1, 31);
    default:
      return {};
  }
}

// A null field falls back to the code as caption and to 'S' as data type. Only logical fields
// ('L') get the two fixed yes/no lines. The kind stays List.
EditorSpec FieldEditor(const QString& code, const DictField* field, bool item) {
  EditorSpec editor;
  editor.name = code;
  editor.caption = field ? field->description : code;
  editor.dataType = field ? field->dataType : QChar(u'S');
  editor.item = item;
  if (editor.dataType == u'L') editor.choices = QStringList{u"是"_s, u"否"_s};
  return editor;
}

namespace {

// Uses the first letter of dkind, uppercased. An empty or unknown letter gives a Year editor.
EditorKind PeriodEditorKind(const QString& periodKind) {
  switch (periodKind.isEmpty() ? u'N' : periodKind.front().toUpper().unicode()) {
    case u'J': return EditorKind::Quarter;
    case u'Y': return EditorKind::Month;
    case u'X': return EditorKind::TenDay;
    case u'Z': return EditorKind::Week;
    case u'R': return EditorKind::Day;
    case u'D': return EditorKind::Date;
    default: return EditorKind::Year;
  }
}

}  // namespace

// An entry whose kind is "2" becomes a period editor. Every other entry becomes a List editor, and
// kind "1" marks it as an item that takes several values.
std::vector<EditorSpec> ExternalEditors(const QStringList& entries, const QString& scope) {
  std::vector<EditorSpec> editors;
  for (const QString& entry : entries) {
    const QString kind = EntryValue(entry, u"kind"_s);
    const QString name = EntryValue(entry, u"name"_s);
    const QString caption = EntryValue(entry, u"desc"_s);
    if (kind == u"2"_s) {
      const EditorKind period = PeriodEditorKind(EntryValue(entry, u"dkind"_s));
      const QString startEnd = EntryValue(entry, u"staend"_s);
      // An end editor is typed, as for ordinary sources.
      const QStringList choices = startEnd == u"2"_s ? QStringList() : PeriodChoices(period, scope);
      // staend "2" marks an end editor, which gets no list. Only a Year editor with staend "0"
      // starts at "本年".
      const QString initial = period == EditorKind::Year && startEnd == u"0"_s ? u"本年"_s : QString();
      editors.push_back({name, caption, period, {}, false, choices, initial});
      continue;
    }
    const QString type = EntryValue(entry, u"datatype"_s);
    // The first letter of datatype is uppercased; a missing datatype counts as 'S'.
    EditorSpec editor{name, caption, EditorKind::List, type.isEmpty() ? QChar(u'S') : type.front().toUpper(),
                      kind == u"1"_s, {}, {}};
    if (editor.dataType == u'L') editor.choices = QStringList{u"是"_s, u"否"_s};
    editors.push_back(editor);
  }
  return editors;
}

// The order is parameters, then items, then the year and month context editors, then the bound
// editors of the source's own period kind.
std::vector<EditorSpec> SourceEditors(const DictSource& source, const QString& scope) {
  std::vector<EditorSpec> editors;
  for (const auto& [code, field] : source.parameters) editors.push_back(FieldEditor(code, field, false));
  // The item editor's name is the item entry without its first two characters.
  for (const auto& [entry, field] : source.items) editors.push_back(FieldEditor(entry.mid(2), field, true));

  const QChar kind = source.periodKind;
  const auto bound = [&](SourceBound b) { return source.Bound(b); };
  // A sub-year source (J, Y, X, Z or R) whose year start comes from the arguments also needs
  // STAYEAR. Its fixed list stops at 2000, unlike PeriodChoices.
  const bool subYear = QStringView(u"JYXZR").contains(kind);
  if (subYear && bound(SourceBound::NSta) == kBoundFromArgument) {
    editors.push_back({u"STAYEAR"_s, u"年度"_s, EditorKind::Year, {}, false,
                       {u"去年"_s, u"本年"_s, u"1999"_s, u"2000"_s}, u"本年"_s});
  }
  // Ten-day and day sources whose month start comes from the arguments also need STAMONTH.
  if ((kind == u'X' || kind == u'R') && bound(SourceBound::YSta) == kBoundFromArgument) {
    editors.push_back({u"STAMONTH"_s, u"月份"_s, EditorKind::Month, {}, false,
                       PeriodChoices(EditorKind::Month, scope), {}});
  }
  const auto pair = [&](PeriodLevel level, SourceBound start, SourceBound end) {
    AddBoundPair(editors, level, bound(start), bound(end), scope);
  };
  // Only the level matching the source's period kind gets bound editors. D gives Date editors, for
  // which PeriodChoices returns no lines.
  switch (kind.unicode()) {
    case u'N':
      pair({EditorKind::Year, u"年度", u"YEAR"}, SourceBound::NSta, SourceBound::NEnd);
      break;
    case u'J':
      pair({EditorKind::Quarter, u"季度", u"QUARTER"}, SourceBound::JSta, SourceBound::JEnd);
      break;
    case u'Y':
      pair({EditorKind::Month, u"月份", u"MONTH"}, SourceBound::YSta, SourceBound::YEnd);
      break;
    case u'X':
      pair({EditorKind::TenDay, u"旬", u"TENDAY"}, SourceBound::XSta, SourceBound::XEnd);
      break;
    case u'Z':
      pair({EditorKind::Week, u"周", u"WEEK"}, SourceBound::ZSta, SourceBound::ZEnd);
      break;
    case u'R':
      pair({EditorKind::Day, u"日", u"DAY"}, SourceBound::RSta, SourceBound::REnd);
      break;
    case u'D':
      pair({EditorKind::Date, u"日期", u"DATE"}, SourceBound::DSta, SourceBound::DEnd);
      break;
    default:
      break;
  }
  return editors;
}

// Period editors go through PeriodLabelToken before any other rule. Logical text matching neither
// form falls through to the general rules. "无" gives an empty argument, and "A01--note" keeps the
// text before the first "--", which here is "A01".
QString EditorArgument(const EditorSpec& editor, const QString& text) {
  const QString trimmed = text.trimmed();
  if (editor.IsPeriod()) return PeriodLabelToken(trimmed);
  if (editor.dataType == u'L') {
    if (trimmed == u"是"_s || trimmed.compare(u"True"_s, Qt::CaseInsensitive) == 0) return u"True"_s;
    if (trimmed == u"否"_s || trimmed.compare(u"False"_s, Qt::CaseInsensitive) == 0) return u"False"_s;
  }
  if (trimmed == u"无"_s) return {};
  const qsizetype note = trimmed.indexOf(u"--"_s);
  return note < 0 ? trimmed : trimmed.left(note);
}

// Empty text is accepted. Pieces are split at ';' and '~', and each piece loses its note after
// "--" and every '?' before the type test. For example, integer text "3?;5~8" tests "3", "5" and
// "8". Type 'S' and unlisted types accept any piece.
std::optional<QString> InputProblem(QChar dataType, const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // Item conditions may list several values and ranges; each piece must fit the type.
  for (const QString& piece : trimmed.split(QRegularExpression(u"[;~]"_s), Qt::SkipEmptyParts)) {
    const QString value = piece.section(u"--"_s, 0, 0).remove(u'?');
    bool ok = true;
    switch (dataType.unicode()) {
      case u'I':
        value.toLongLong(&ok);
        if (!ok) return u"请您输入整数值"_s;
        break;
      case u'R':
        value.toDouble(&ok);
        if (!ok) return u"请您输入实数值"_s;
        break;
      case u'D':
        if (!QDate::fromString(value, u"yyyy.M.d"_s).isValid()) return u"请您输入如\"2001.1.15\"形式的日期值"_s;
        break;
      case u'L':
        if (!QStringList{u"是"_s, u"否"_s, u"True"_s, u"False"_s}.contains(value))
          return u"请您输入一个汉字\"是\"或\"否\"！"_s;
        break;
      default:
        break;
    }
  }
  // Mixing '?' and '~' is refused even when every piece fits the type.
  if (trimmed.contains(u'?') && trimmed.contains(u'~'))
    return u"不应设为既取底层(带\"?\")"_s + u"\n\r"_s + u"又取区间(带\"~\")的值，请重新设置明确！"_s;
  return std::nullopt;
}

// Sorting and dropping duplicates first makes the input order irrelevant. For example, rows {4, 0,
// 1, 2, 2} give values[0] "~" values[2] ";" values[4]. A row outside values contributes empty
// text, and no rows give an empty string.
QString JoinSelectedRuns(const QStringList& values, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QStringList runs;
  for (size_t i = 0; i < rows.size();) {
    size_t last = i;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    const QString first = values.value(rows[i]);
    runs << (last == i ? first : first + u'~' + values.value(rows[last]));
    i = last + 1;
  }
  return runs.join(u';');
}

// No zero padding, so January 5 2001 gives "2001.1.5". This is the form InputProblem parses.
QString WizardDate(const QDate& date) { return date.toString(u"yyyy.M.d"_s); }

}  // namespace kq
