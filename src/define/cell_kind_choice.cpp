/*
 * Translates between a cell's kind and the three linked choices of the cell-kind dialog: group,
 * detail and formula mode. It also gives the label text a label choice writes and the question
 * shown when a choice is incomplete. The texts written for unit and period labels contain "DW" and
 * "YYYY", so reading such a cell back preselects the same label detail.
 */
#include "define/cell_kind_choice.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

bool HasPeriodMacro(const QString& text) {
  // The match is a case-sensitive substring test, so any text containing one of these letter pairs
  // counts as a period label.
  for (const QString& macro : {u"YYYY"_s, u"YY"_s, u"JJ"_s, u"MM"_s, u"XX"_s, u"ZZ"_s, u"DD"_s})
    if (text.contains(macro)) return true;
  return false;
}

}  // namespace

KindChoice ChoiceForCell(std::optional<CellKind> kind, const QString& text) {
  using enum CellKind;
  // A cell without a kind is treated as Unset, which preselects nothing.
  switch (kind.value_or(Unset)) {
    case Unset:
      return {};
    case Label:
      // "DW" is tested before the period macros, so a text holding both preselects the unit label.
      if (text.contains(u"DW"_s)) return {KindGroup::Label, KindDetail::UnitLabel};
      if (HasPeriodMacro(text)) return {KindGroup::Label, KindDetail::PeriodLabel};
      return {KindGroup::Label, KindDetail::PlainLabel};
    case RowNumber:
      return {KindGroup::RowNumber};
    case TextFormula:
      return {KindGroup::Formula, KindDetail::TextFormula, FormulaMode::Calculation};
    case TextFetch:
      return {KindGroup::Formula, KindDetail::TextFormula, FormulaMode::Fetch};
    case NumberFormula:
      return {KindGroup::Formula, KindDetail::NumberFormula, FormulaMode::Calculation};
    case NumberFetch:
      return {KindGroup::Formula, KindDetail::NumberFormula, FormulaMode::Fetch};
    case NumberInput:
      return {KindGroup::Input, KindDetail::NumberInput};
    case TextInput:
      return {KindGroup::Input, KindDetail::TextInput};
  }
  return {};
}

QString MissingChoiceQuestion(const KindChoice& choice) {
  // A missing detail is asked about first; for formulas, a missing calculation/fetch mode is asked
  // about only once the text or number detail is chosen.
  const bool noDetail = choice.detail == KindDetail::None;
  switch (choice.group) {
    case KindGroup::None:
    case KindGroup::RowNumber:
      return {};
    case KindGroup::Label:
      // Each returned question ends in spaces as well as the question mark.
      return noDetail ? u"未设置表样类型, 该设置无效. 是否重新设置?   "_s : QString();
    case KindGroup::Input:
      return noDetail ? u"未设置输入类型, 该设置无效. 是否重新设置?   "_s : QString();
    case KindGroup::Formula:
      if (noDetail) return u"未设置公式类型, 该设置无效. 是否重新设置?   "_s;
      if (choice.mode != FormulaMode::None) return {};
      return choice.detail == KindDetail::TextFormula ? u"未设置文字公式类型, 该设置无效. 是否重新设置?   "_s
                                                      : u"未设置数字公式类型, 该设置无效. 是否重新设置?   "_s;
  }
  return {};
}

// Relies on a complete choice. A formula whose detail is not TextFormula, including a missing one,
// becomes a number formula, and an input whose detail is not TextInput becomes a numeric input.
CellKind KindOfChoice(const KindChoice& choice) {
  using enum CellKind;
  const bool fetch = choice.mode == FormulaMode::Fetch;
  switch (choice.group) {
    case KindGroup::None:
      return Unset;
    case KindGroup::Label:
      return Label;
    case KindGroup::RowNumber:
      return RowNumber;
    case KindGroup::Formula:
      if (choice.detail == KindDetail::TextFormula) return fetch ? TextFetch : TextFormula;
      return fetch ? NumberFetch : NumberFormula;
    case KindGroup::Input:
      return choice.detail == KindDetail::TextInput ? TextInput : NumberInput;
  }
  return Unset;
}

QString LabelTextOfChoice(const KindChoice& choice, const QString& timeKind) {
  if (choice.group != KindGroup::Label) return {};
  if (choice.detail == KindDetail::UnitLabel) return u"编制单位:DW"_s;
  if (choice.detail != KindDetail::PeriodLabel) return {};
  // The time kind is compared trimmed and upper-cased, so " r" selects the day pattern.
  const QString kind = timeKind.trimmed().toUpper();
  if (kind == u"N"_s) return u"YYYY 年"_s;
  if (kind == u"J"_s) return u"YYYY 年 JJ 季"_s;
  if (kind == u"X"_s) return u"YYYY 年 XX 旬"_s;
  if (kind == u"Z"_s) return u"YYYY 年 ZZ 周"_s;
  if (kind == u"R"_s) return u"YYYY 年 MM 月 DD 日"_s;
  // Any other time kind, including an empty one, gets the year-and-month pattern.
  return u"YYYY 年 MM 月"_s;
}

}  // namespace kq
