#include "env/macros.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "env/database.h"
#include "env/macro_table.h"

namespace kq {
namespace {

// Far deeper than any statement nests its macros. Unbalanced quotes inside duplicated
// KQNULL arguments can otherwise make every pass find new macros, doubling the text each time.
constexpr int kMaxPasses = 16;
// What the duplicating macros may add to a statement: far more than real statements need
// (one or two levels of KQNULL around a column), and linear in the statement's length.
constexpr qsizetype kDuplicationFactor = 8;
constexpr qsizetype kDuplicationAllowance = 4096;

bool IsDelimiter(QChar c) {
  static const QString kDelimiters = QStringLiteral("\n\r \"%()*+,-/:;<=>[]^|");
  return kDelimiters.contains(c);
}

struct MacroWord {
  qsizetype begin = 0;
  qsizetype end = 0;
  QString name;  // upper case
};

// Only the first "KQ" of an unquoted stretch is considered; it must follow a delimiter or
// the start of the stretch, and the word runs to the next delimiter.
std::optional<MacroWord> WordInStretch(QStringView text, qsizetype begin, qsizetype end) {
  for (qsizetype i = begin; i + 1 < end; ++i) {
    if (text[i].toUpper() != u'K' || text[i + 1].toUpper() != u'Q') continue;
    if (i > begin && !IsDelimiter(text[i - 1])) return std::nullopt;
    qsizetype wordEnd = i + 2;
    while (wordEnd < end && !IsDelimiter(text[wordEnd])) ++wordEnd;
    return MacroWord{i, wordEnd, text.sliced(i, wordEnd - i).toString().toUpper()};
  }
  return std::nullopt;
}

// The next candidate macro word outside single-quoted literals.
std::optional<MacroWord> FindMacroWord(QStringView text) {
  bool inLiteral = false;
  qsizetype stretchBegin = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\'') continue;
    if (inLiteral) {
      inLiteral = false;
      stretchBegin = i + 1;
      continue;
    }
    if (auto word = WordInStretch(text, stretchBegin, i)) return word;
    inLiteral = true;
  }
  if (inLiteral) return std::nullopt;  // an unterminated literal runs to the end of the text
  return WordInStretch(text, stretchBegin, text.size());
}

const MacroEntry* FindMacro(const QString& name) {
  const auto& table = MacroTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const MacroEntry& entry) {
    return *entry.name != '\0' && name == QLatin1String(entry.name);
  });
  return found == table.end() ? nullptr : &*found;
}

struct ArgumentList {
  QStringList arguments;
  qsizetype end = 0;  // where the text continues after the closing parenthesis
  bool closed = false;
};

// Arguments of "(a, f(b, c), 'x,y')": commas split only at depth 1 and outside literals;
// single and double quotes toggle the same literal flag.
ArgumentList ReadArguments(QStringView text) {
  const qsizetype open = text.indexOf(u'(');
  if (open < 0) return {{}, text.size()};
  ArgumentList list;
  QString current;
  int depth = 1;
  bool inLiteral = false;
  for (qsizetype i = open + 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      inLiteral = !inLiteral;
    } else if (!inLiteral && c == u'(') {
      ++depth;
    } else if (!inLiteral && c == u')' && --depth == 0) {
      list.arguments << current;
      list.end = i + 1;
      list.closed = true;
      return list;
    } else if (!inLiteral && c == u',' && depth == 1) {
      list.arguments << current;
      current.clear();
      continue;
    }
    current += c;
  }
  list.arguments << current;
  list.end = text.size();
  return list;
}

QString Quoted(const QString& text) {
  QString doubled = text;
  doubled.replace(u'\'', QStringLiteral("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool DuplicatesItsArgument(const MacroEntry& entry) {
  const QLatin1String name(entry.name);
  return name == QLatin1String("KQNULL") || name == QLatin1String("KQNOTNULL");
}

QString Translate(const MacroEntry& entry, QStringList arguments, SqlProduct product) {
  if (QLatin1String(entry.name) == QLatin1String("KQCONSTSTR")) return Quoted(arguments.value(0));
  if (DuplicatesItsArgument(entry) && !arguments.isEmpty()) arguments = {arguments.front(), arguments.front()};
  const MacroPieces& pieces = entry.templateFor(product);
  QString result = QString::fromUtf8(pieces[0]);
  const qsizetype supplied = std::min<qsizetype>(arguments.size(), 3);
  for (qsizetype i = 0; i < supplied; ++i) result += arguments[i] + QString::fromUtf8(pieces[i + 1]);
  return result;
}

// One pass over the text; returns how many macros it translated. Macros inside the
// arguments of a translated macro are left for the next pass.
//
// KQNULL and KQNOTNULL write their argument twice, so nesting doubles the text level by
// level: `duplicationBudget` caps the characters all duplications of a translation may add,
// and a duplicating macro past it is left as written. Without its ")" such a macro would
// copy the rest of the text: it is left as written, with the rest, untranslated.
int TranslationPass(QString& text, SqlProduct product, qsizetype& duplicationBudget) {
  QString output;
  QStringView rest = text;
  int translated = 0;
  while (const std::optional<MacroWord> word = FindMacroWord(rest)) {
    output += rest.first(word->begin);
    const QStringView written = rest.sliced(word->begin, word->end - word->begin);
    rest = rest.sliced(word->end);
    const MacroEntry* entry = FindMacro(word->name);
    if (!entry) {
      output += QLatin1Char(' ') + word->name + QLatin1Char(' ');
      continue;
    }
    QStringList arguments;
    if (entry->argumentCount > 0) {
      ArgumentList list = ReadArguments(rest);
      if (DuplicatesItsArgument(*entry)) {
        const qsizetype copied = list.arguments.value(0).size();
        if (!list.closed || copied > duplicationBudget) {
          output += written;
          if (!list.closed) break;
          continue;
        }
        duplicationBudget -= copied;
      }
      arguments = std::move(list.arguments);
      rest = rest.sliced(list.end);
    }
    output += Translate(*entry, std::move(arguments), product);
    ++translated;
  }
  output += rest;
  text = std::move(output);
  return translated;
}

}  // namespace

QString TranslateMacros(const QString& text, const QString& databaseType) {
  const SqlProduct product = ProductOf(databaseType);
  QString result = text;
  qsizetype duplicationBudget = kDuplicationFactor * text.size() + kDuplicationAllowance;
  for (int pass = 0; pass < kMaxPasses && TranslationPass(result, product, duplicationBudget) > 0; ++pass) {
  }
  return result;
}

QString TranslateMacros(const QString& text) { return TranslateMacros(text, DatabaseType()); }

}  // namespace kq
