/*
 * Describes a fetch expression in words from the dictionary, and records each argument position's
 * kind alongside. Explain resets the state, upper-cases the expression and splits it into database
 * code, source code and argument text. It then takes either the dictionary-source path
 * (ExplainSource, ExplainPeriod, AppendBoundPair) or the outside-library path. Pieces are added
 * through AppendPiece as "description=label". NextArgumentLabel takes labels from the argument
 * text in order by a shared counter, so pieces must be appended in argument order: parameters,
 * items, year, month, then the period bounds.
 */
#include "fetch/fetch_explainer.h"

#include "fetch/period_labels.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// A bound equal to kBoundFromArgument is taken from the expression's arguments instead of being
// fixed by the source.
bool IsArgumentBound(int bound) { return bound == kBoundFromArgument; }

// Texts other than 1, 2 and 3 are returned unchanged.
QString TenDayLabel(const QString& value) {
  if (value == u"1"_s) return u"上旬"_s;
  if (value == u"2"_s) return u"中旬"_s;
  if (value == u"3"_s) return u"下旬"_s;
  return value;
}

}  // namespace

bool FetchExplainer::Split() {
  // Example: "ZW.YE(1001,BN)" has its "(" at 5 and its last "." before that at 2. That gives
  // database "ZW", source "YE" and arguments "1001,BN". Dots inside the database code stay in it.
  const qsizetype open = expression_.indexOf(u'(');
  if (open < 0) return false;
  const qsizetype dot = expression_.lastIndexOf(u'.', open);
  if (dot < 0) return false;
  databaseCode_ = expression_.left(dot);
  sourceCode_ = expression_.mid(dot + 1, open - dot - 1);
  argumentText_ = expression_.mid(open + 1);
  // The last character is removed whatever it is, which drops the closing ")".
  argumentText_.chop(1);
  return true;
}

bool FetchExplainer::Explain(const QString& expression, QString& kinds, bool argumentsOnly) {
  kinds.clear();
  description_.clear();
  argumentCounter_ = 0;
  expression_ = expression.toUpper();
  if (expression_.isEmpty() || !Split()) return false;
  // The current database is set before it is looked up, even when that lookup then fails.
  engine_.SetCurrentDB(databaseCode_);
  const DictDatabase* database = engine_.GetDictDB(databaseCode_);
  if (!database) return false;
  if (database->dictionary && database->dictionary->IsExternal())
    return ExplainExternal(*database, expression, kinds, argumentsOnly);
  const DictSource* source = engine_.GetSource(sourceCode_);
  if (!source) return false;
  QStringList kindLines;
  if (!ExplainSource(*database, *source, kindLines, argumentsOnly)) return false;
  kinds = kindLines.join(u'\n');
  return true;
}

// The argument entries of an outside dictionary's source come from its library; the arguments
// are labelled as written.
bool FetchExplainer::ExplainExternal(const DictDatabase& database, const QString& written, QString& kinds,
                                     bool argumentsOnly) {
  // A library that cannot be loaded makes the expression unexplainable, unlike a source it
  // lists no entries for.
  if (!engine_.CurrentLibrary()) return false;
  description_ = argumentsOnly ? u"("_s
                               : database.description + u'.' + engine_.SourceDescription(sourceCode_) + u'(';
  QStringList entries;
  engine_.GetDllParamValues(sourceCode_, entries);
  if (entries.isEmpty()) {
    description_ += u"未找到该来源参数表)"_s;
    return true;
  }
  // The argument text from Split is replaced with the original-case arguments.
  argumentText_ = written.mid(written.indexOf(u'(') + 1);
  argumentText_.chop(1);
  QStringList kindLines;
  for (qsizetype k = 0; k < entries.size(); ++k) {
    kindLines << EntryValue(entries[k], u"kind"_s);
    // Labels are taken by entry position, so argumentCounter_ is not used on this path.
    AppendPiece(EntryValue(entries[k], u"desc"_s) + u'=' + ArgumentLabel(static_cast<int>(k) + 1));
  }
  kinds = kindLines.join(u'\n');
  description_ += u')';
  return true;
}

bool FetchExplainer::ExplainSource(const DictDatabase& database, const DictSource& source, QStringList& kinds,
                             bool argumentsOnly) {
  description_ = argumentsOnly ? u"("_s : database.description + u'.' + source.description + u'(';
  for (qsizetype i = 0; i < std::ssize(source.parameters); ++i) kinds << u"0"_s;
  for (qsizetype i = 0; i < std::ssize(source.items); ++i) kinds << u"1"_s;
  for (const auto& [code, field] : source.parameters) {
    // A parameter or item without a field makes the whole expression unexplainable.
    if (!field) return false;
    AppendPiece(field->description + u'=' + NextArgumentLabel());
  }
  for (const auto& [entry, field] : source.items) {
    if (!field) return false;
    AppendPiece(field->description + u'=' + NextArgumentLabel());
  }
  // Period pieces come after all parameters and items, so their labels are the following
  // arguments.
  ExplainPeriod(source, kinds);
  description_ += u')';
  return true;
}

void FetchExplainer::ExplainPeriod(const DictSource& source, QStringList& kinds) {
  const auto yearParameter = [&] {
    // A year argument exists only when the source leaves the year start bound to the arguments.
    if (!IsArgumentBound(source.Bound(SourceBound::NSta))) return;
    AppendPiece(u"年参数="_s + NextArgumentLabel());
    kinds << u"2"_s;
  };
  const auto monthParameter = [&] {
    // Only the ten-day and day kinds read a month argument.
    if (!IsArgumentBound(source.Bound(SourceBound::YSta))) return;
    AppendPiece(u"月份参数="_s + NextArgumentLabel());
    kinds << u"2"_s;
  };
  const auto pair = [&](const QString& caption, SourceBound start, SourceBound end) {
    AppendBoundPair(caption, source.Bound(start), source.Bound(end), kinds);
  };
  switch (source.periodKind.unicode()) {
    case u'N':
      pair(u"年"_s, SourceBound::NSta, SourceBound::NEnd);
      break;
    case u'J':
      yearParameter();
      pair(u"季度"_s, SourceBound::JSta, SourceBound::JEnd);
      break;
    case u'Y':
      yearParameter();
      pair(u"月份"_s, SourceBound::YSta, SourceBound::YEnd);
      break;
    case u'Z':
      yearParameter();
      pair(u"周"_s, SourceBound::ZSta, SourceBound::ZEnd);
      break;
    case u'X':
      yearParameter();
      monthParameter();
      pair(u"旬"_s, SourceBound::XSta, SourceBound::XEnd);
      break;
    case u'R':
      yearParameter();
      monthParameter();
      pair(u"日"_s, SourceBound::RSta, SourceBound::REnd);
      break;
    case u'D':
      pair(u"日期"_s, SourceBound::DSta, SourceBound::DEnd);
      break;
    default:
      break;
  }
}

void FetchExplainer::AppendBoundPair(const QString& caption, int start, int end, QStringList& kinds) {
  // Only ten-day bounds have their labels turned into ten-day names.
  const bool tenDay = caption == u"旬"_s;
  const auto value = [&] {
    const QString label = NextArgumentLabel();
    return tenDay ? TenDayLabel(label) : label;
  };
  // With both bounds from arguments, two labels are used. With one, a single "caption参数" piece
  // uses one label. With neither, no label is used.
  if (IsArgumentBound(start) && IsArgumentBound(end)) {
    const QString first = value();
    const QString second = value();
    AppendPiece(u"起始"_s + caption + u'=' + first + u",终止"_s + caption + u'=' + second);
    kinds << u"2"_s << u"2"_s;
  } else if (IsArgumentBound(start) || IsArgumentBound(end)) {
    AppendPiece(caption + u"参数="_s + value());
    kinds << u"2"_s;
  }
}

void FetchExplainer::AppendPiece(const QString& piece) {
  // Separates every piece but the first after the "(".
  if (!description_.endsWith(u'(')) description_ += u',';
  description_ += piece;
}

// Pre-increment makes the first label number 1.
QString FetchExplainer::NextArgumentLabel() { return ArgumentLabel(++argumentCounter_); }

QString FetchExplainer::ArgumentLabel(int n) const {
  const QStringList pieces = argumentText_.split(u',');
  // When a piece has no argument left, the label is empty, giving "description=".
  if (n < 1 || n > pieces.size()) return {};
  return PeriodTokenLabel(pieces[n - 1]);
}

QString ExplainFetch(const QString& expression) {
  FetchExplainer explainer;
  QString kinds;
  // Every failure gives the same fixed text.
  if (!explainer.Explain(expression, kinds, false)) return u"业务数据错误"_s;
  return explainer.Description();
}

}  // namespace kq
