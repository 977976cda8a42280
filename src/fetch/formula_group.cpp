/*
 * Groups a wizard's fetch calls by database, finds the parameters, items and period editors their
 * sources share, and writes the values given back into each call. FormulaGroup picks the calls,
 * CommonItems lists what can be ticked, CommonEditors turns the ticked items into editor specs,
 * and RewriteGroupFormula puts the editor values, found by name in upper case, back into one call.
 * The period code is shared through per-level flags. AddPeriodFlags marks the levels each source
 * takes from its arguments. AddPeriodEditors names its editors side plus level, such as
 * "STAMONTH", and OwnBound and PeriodText read those same names back.
 */
#include "fetch/formula_group.h"

#include <array>
#include <optional>
#include <set>

#include "fetch/fetch_formula_text.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Period levels from the coarsest; flags are indexed by them.
enum class Level { Year = 1, Quarter, Month, TenDay, Week, Day, Date };
// One slot more than the largest Level value, so the enum values index the array directly and slot
// 0 stays unused.
constexpr int kLevelCount = 8;

// A flag for each level, indexed by the Level value itself; value-initialised, so every level
// starts unset.
struct LevelFlags {
  std::array<bool, kLevelCount> set{};
  bool& operator[](Level level) { return set[static_cast<size_t>(level)]; }
  bool operator[](Level level) const { return set[static_cast<size_t>(level)]; }
};

// What one period level's editor is: its editor kind, its caption, and the name suffix that is
// joined to a side prefix.
struct LevelEditor {
  EditorKind kind;
  const char16_t* caption;
  const char16_t* name;
};

// Any level not listed, which in practice is Date, falls to the date editor.
LevelEditor EditorOf(Level level) {
  switch (level) {
    case Level::Year: return {EditorKind::Year, u"年度", u"YEAR"};
    case Level::Quarter: return {EditorKind::Quarter, u"季度", u"QUARTER"};
    case Level::Month: return {EditorKind::Month, u"月份", u"MONTH"};
    case Level::TenDay: return {EditorKind::TenDay, u"旬", u"TENDAY"};
    case Level::Week: return {EditorKind::Week, u"周", u"WEEK"};
    case Level::Day: return {EditorKind::Day, u"日", u"DAY"};
    default: return {EditorKind::Date, u"日期", u"DATE"};
  }
}

// A bound counts as given by the arguments only when the source reports kBoundFromArgument for it.
bool FromArgument(const DictSource& source, SourceBound bound) {
  return source.Bound(bound) == kBoundFromArgument;
}

// The period levels a source takes from its arguments, start and end bounds apart.
void AddPeriodFlags(const DictSource& source, LevelFlags& start, LevelFlags& end) {
  // Every flag is set with |=, so calling this for several sources builds the union of their
  // levels.
  const auto from = [&](SourceBound bound) { return FromArgument(source, bound); };
  const QChar kind = source.periodKind;
  // Kind 'N' has only year bounds, so it flags the year on both sides and nothing else.
  if (kind == u'N') {
    start[Level::Year] |= from(SourceBound::NSta);
    end[Level::Year] |= from(SourceBound::NEnd);
    return;
  }
  // Every other kind except 'D' may also take its start year from the arguments.
  if (kind != u'D') start[Level::Year] |= from(SourceBound::NSta);
  // 'Y', 'X' and 'R' may take a start month. For 'Y' this is also its own start bound, so own()
  // sets the same flag again, which is harmless.
  if (kind == u'Y' || kind == u'X' || kind == u'R') start[Level::Month] |= from(SourceBound::YSta);
  const auto own = [&](Level level, SourceBound first, SourceBound last) {
    start[level] |= from(first);
    end[level] |= from(last);
  };
  switch (kind.unicode()) {
    case u'J': own(Level::Quarter, SourceBound::JSta, SourceBound::JEnd); break;
    case u'Y': own(Level::Month, SourceBound::YSta, SourceBound::YEnd); break;
    case u'X': own(Level::TenDay, SourceBound::XSta, SourceBound::XEnd); break;
    case u'Z': own(Level::Week, SourceBound::ZSta, SourceBound::ZEnd); break;
    case u'R': own(Level::Day, SourceBound::RSta, SourceBound::REnd); break;
    case u'D': own(Level::Date, SourceBound::DSta, SourceBound::DEnd); break;
    default: break;
  }
}

// Levels are walked from 1 because slot 0 of the flags is never used.
bool HasPeriodArguments(const DictSource& source) {
  LevelFlags start, end;
  AddPeriodFlags(source, start, end);
  for (int level = 1; level < kLevelCount; ++level)
    if (start[static_cast<Level>(level)] || end[static_cast<Level>(level)]) return true;
  return false;
}

// The levels one side's editors show for the finest level of the group.
std::vector<Level> SideLevels(Level finest, const LevelFlags& f) {
  std::vector<Level> levels;
  const auto yearIfFlagged = [&] {
    if (f[Level::Year]) levels.push_back(Level::Year);
  };
  // Example for finest Day. If Week is flagged, the editors are Year, Month, Day, whether or not
  // Year itself is flagged. Otherwise they are Year (if flagged), then Month (if Month or Quarter
  // is flagged), then Day; a quarter is entered through a month editor.
  switch (finest) {
    case Level::Date:
      return {Level::Date};
    case Level::Day:
      if (f[Level::Week]) {
        levels = {Level::Year, Level::Month};
      } else {
        yearIfFlagged();
        if (f[Level::Month] || f[Level::Quarter]) levels.push_back(Level::Month);
      }
      levels.push_back(Level::Day);
      return levels;
    // Example for finest Week with Year and Quarter flagged and TenDay not flagged: Year, Quarter,
    // Week. With TenDay flagged, a flagged Quarter becomes a Month editor ahead of TenDay.
    case Level::Week:
      yearIfFlagged();
      if (f[Level::TenDay]) {
        if (f[Level::Quarter] || f[Level::Month]) levels.push_back(Level::Month);
        levels.push_back(Level::TenDay);
      } else if (f[Level::Month]) {
        levels.push_back(Level::Month);
      } else if (f[Level::Quarter]) {
        levels.push_back(Level::Quarter);
      }
      levels.push_back(Level::Week);
      return levels;
    case Level::TenDay:
      yearIfFlagged();
      if (f[Level::Month] || f[Level::Quarter]) levels.push_back(Level::Month);
      levels.push_back(Level::TenDay);
      return levels;
    case Level::Month:
    case Level::Quarter:
      yearIfFlagged();
      levels.push_back(finest);
      return levels;
    // A finest level of Year gives a single Year editor.
    default:
      return {Level::Year};
  }
}

// Flags from every source in the group are merged, so the editors cover the finest level that any
// source asks for.
void AddPeriodEditors(std::vector<EditorSpec>& editors, const std::vector<GroupedFormula>& group, const QString& scope) {
  LevelFlags start, end;
  for (const GroupedFormula& formula : group) AddPeriodFlags(*formula.source, start, end);
  std::optional<Level> deepest;
  // Levels run from coarsest to finest, so the last flagged index left in `deepest` is the finest
  // level.
  for (int index = 1; index < kLevelCount; ++index) {
    const auto level = static_cast<Level>(index);
    if (start[level] || end[level]) deepest = level;
  }
  if (!deepest) return;
  const Level finest = *deepest;
  // When both sides have the finest level, each side gets its own editors with a start or end
  // caption prefix. When only one side has it, only that side gets editors, with no caption
  // prefix.
  const bool both = start[finest] && end[finest];
  const auto addSide = [&](const LevelFlags& flags, const QString& prefix, const QString& captionPrefix) {
    for (const Level level : SideLevels(finest, flags)) {
      const LevelEditor editor = EditorOf(level);
      EditorSpec spec;
      // For example, "STA" plus "MONTH" gives "STAMONTH", the name OwnBound and PeriodText later
      // look up.
      spec.name = prefix + QString::fromUtf16(editor.name);
      spec.caption = captionPrefix + QString::fromUtf16(editor.caption);
      spec.kind = editor.kind;
      spec.choices = PeriodChoices(editor.kind, scope);
      if (level == Level::Year) spec.initial = u"本年"_s;
      editors.push_back(spec);
    }
  };
  if (both || start[finest]) addSide(start, u"STA"_s, both ? u"起始"_s : QString());
  // The end side is added alone only when the start side lacks the finest level; otherwise it is
  // added only together with the start side.
  if (both || (!start[finest] && end[finest])) addSide(end, u"END"_s, both ? u"终止"_s : QString());
}

// A missing name gives an empty string, which PeriodText treats as an argument with no value.
QString Value(const CommonValues& values, const QString& name) {
  const auto found = values.find(name);
  return found == values.end() ? QString() : found->second;
}

// A month token or number as the quarter it lies in.
Result<QString> QuarterOfMonth(const QString& month, const QDate& today) {
  bool number = false;
  // Tokens are tried only when the text is not a whole number from 1 to 12.
  int value = month.toInt(&number);
  if (!number || value < 1 || value > 12) {
    if (month == u"BY"_s) value = today.month();
    else if (month == u"SY"_s) value = today.month() == 1 ? 1 : today.month() - 1;
    else return Failure(u"月份参数“"_s + month + u"”无法换算为季度，请重新设置！"_s);
  }
  // Integer division maps months to quarters, for example 3 → 5/3 = 1, 4 → 6/3 = 2 and 12 → 14/3 =
  // 4.
  return QString::number((value + 2) / 3);
}

// A day token or number as the ten-day period it lies in.
Result<QString> TenDayOfDay(const QString& day, const QDate& today) {
  bool number = false;
  int value = day.toInt(&number);
  // Tokens are tried only when the text is not a whole number from 1 to 31.
  if (!number || value < 1 || value > 31) {
    if (day == u"BR"_s) value = today.day();
    else if (day == u"SR"_s) value = today.day() == 1 ? 1 : today.day() - 1;
    else return Failure(u"日参数“"_s + day + u"”无法换算为旬，请重新设置！"_s);
  }
  // Days 1–10 give 1, 11–20 give 2, and 21–31 give 3; for example, 15 gives 2.
  return QString::number(value <= 10 ? 1 : value <= 20 ? 2 : 3);
}

// One bound of the source's own level: converted from a finer editor when that has a value.
Result<QString> OwnBound(const QChar kind, const QString& side, const CommonValues& values, const QDate& today) {
  // Looks up side plus level, such as "ENDDAY", in the editor values.
  const auto value = [&](const char16_t* level) { return Value(values, side + QString::fromUtf16(level)); };
  switch (kind.unicode()) {
    // A quarter source may be shown a Month editor instead of a Quarter one (see SideLevels), so a
    // non-empty month value wins and is turned into its quarter.
    case u'J':
      if (!value(u"MONTH").isEmpty()) return QuarterOfMonth(value(u"MONTH"), today);
      return value(u"QUARTER");
    case u'X':
      if (!value(u"DAY").isEmpty()) return TenDayOfDay(value(u"DAY"), today);
      return value(u"TENDAY");
    case u'Y': return value(u"MONTH");
    case u'Z': return value(u"WEEK");
    case u'R': return value(u"DAY");
    case u'D': return value(u"DATE");
    // Kind 'N' and any kind not listed read the year editor.
    default: return value(u"YEAR");
  }
}

// The source's period arguments from the common editors; none when an editor it needs is
// missing or empty.
Result<std::optional<QString>> PeriodText(const DictSource& source, const CommonValues& values, const QDate& today) {
  const QChar kind = source.periodKind;
  QStringList parts;
  // The order of the parts is start year, start month, then the source's own start and end bounds.
  // 'N' is skipped here because its own bounds are the year, and 'D' has no year prefix.
  if (kind != u'N' && kind != u'D' && FromArgument(source, SourceBound::NSta)) parts << Value(values, u"STAYEAR"_s);
  // Only 'X' and 'R' take a month prefix; for 'Y' the month is its own bound.
  if ((kind == u'X' || kind == u'R') && FromArgument(source, SourceBound::YSta)) parts << Value(values, u"STAMONTH"_s);
  static const std::map<QChar, std::pair<SourceBound, SourceBound>> kOwnBounds = {
      {u'N', {SourceBound::NSta, SourceBound::NEnd}}, {u'J', {SourceBound::JSta, SourceBound::JEnd}},
      {u'Y', {SourceBound::YSta, SourceBound::YEnd}}, {u'X', {SourceBound::XSta, SourceBound::XEnd}},
      {u'Z', {SourceBound::ZSta, SourceBound::ZEnd}}, {u'R', {SourceBound::RSta, SourceBound::REnd}},
      {u'D', {SourceBound::DSta, SourceBound::DEnd}}};
  const auto own = kOwnBounds.find(kind);
  if (own != kOwnBounds.end()) {
    // The start bound is handled before the end bound, and a bound not taken from the arguments
    // adds no part.
    for (const auto& [bound, side] : {std::pair{own->second.first, u"STA"_s}, std::pair{own->second.second, u"END"_s}}) {
      if (!FromArgument(source, bound)) continue;
      const Result<QString> value = OwnBound(kind, side, values, today);
      if (!value) return Failure(value.error());
      parts << *value;
    }
  }
  // An empty part means an editor had no value. In that case the whole period is left untouched
  // instead of shifting the arguments that follow it.
  if (parts.isEmpty() || parts.contains(QString())) return std::optional<QString>();
  // For example, kind 'Y' with start year, start month and end month taken from the arguments
  // gives "2024,1,3"-style text: year, start, end.
  return std::optional<QString>(parts.join(u','));
}

}  // namespace

// Each entry keeps its position in the wizard's list, so the caller can write the rewritten call
// back in the same place.
std::vector<GroupedFormula> FormulaGroup(const QStringList& formulas, const QString& database,
                                         const SourceLookup& lookup) {
  std::vector<GroupedFormula> group;
  for (int i = 0; i < formulas.size(); ++i) {
    const QString& formula = formulas[i];
    if (FetchCallDatabase(formula).compare(database, Qt::CaseInsensitive) != 0) continue;
    // A call whose source the lookup does not know returns null and is left out of the group.
    if (const DictSource* source = lookup(FetchCallSource(formula))) group.push_back({i, source});
  }
  return group;
}

std::vector<CommonItem> CommonItems(const std::vector<GroupedFormula>& group) {
  std::vector<CommonItem> items;
  std::set<std::pair<int, QString>> seen;
  const auto add = [&](const QString& code, const DictField* field, CommonItemKind kind) {
    // The key is kind plus code. A code that is both a parameter and an item is listed twice,
    // while a repeat within one kind keeps only its first occurrence.
    if (!seen.insert({static_cast<int>(kind), code}).second) return;
    items.push_back({code, u'[' + code + u']' + (field ? field->description : QString()), kind, field});
  };
  for (const GroupedFormula& formula : group)
    for (const auto& [code, field] : formula.source->parameters) add(code, field, CommonItemKind::Parameter);
  for (const GroupedFormula& formula : group)
    for (const auto& [entry, field] : formula.source->items) add(entry.mid(2), field, CommonItemKind::Item);
  // At most one period line is added, and only if some source actually takes period bounds from
  // its arguments.
  for (const GroupedFormula& formula : group) {
    if (!HasPeriodArguments(*formula.source)) continue;
    items.push_back({QString(), u"时间参数"_s, CommonItemKind::Period, nullptr});
    break;
  }
  return items;
}

std::vector<EditorSpec> CommonEditors(const std::vector<CommonItem>& ticked, const std::vector<GroupedFormula>& group,
                                      const QString& scope) {
  std::vector<EditorSpec> editors;
  for (const CommonItem& item : ticked) {
    // Each ticked period line adds the full set of period editors for the group.
    if (item.kind == CommonItemKind::Period)
      AddPeriodEditors(editors, group, scope);
    else
      editors.push_back(FieldEditor(item.code, item.field, item.kind == CommonItemKind::Item));
  }
  return editors;
}

// Arguments are numbered by position: parameters first, then items, then the period. For example,
// with 2 parameters and 1 item the period text starts at argument 4.
Result<QString> RewriteGroupFormula(const QString& formula, const DictSource& source, const CommonValues& values,
                                    const QDate& today) {
  QString result = formula;
  int argument = 0;
  for (const auto& [code, field] : source.parameters) {
    // The counter moves on even when no value was given, so later arguments keep their positions.
    ++argument;
    const auto value = values.find(code.toUpper());
    if (value != values.end()) result = ReplaceArgument(result, argument, value->second);
  }
  for (const auto& [entry, field] : source.items) {
    ++argument;
    const auto value = values.find(entry.mid(2).toUpper());
    if (value != values.end()) result = ReplaceArgument(result, argument, value->second);
  }
  const Result<std::optional<QString>> period = PeriodText(source, values, today);
  if (!period) return Failure(period.error());
  // No period text means the call's period arguments are left as written.
  if (*period) result = ReplaceArgumentsFrom(result, argument + 1, **period);
  // The first character of the call is set to 'T' or 'N' according to whether the source delivers
  // text.
  if (!result.isEmpty()) result[0] = source.DeliversText() ? u'T' : u'N';
  return result;
}

}  // namespace kq
