/*
 * Parses a command's words against its CommandSpec and builds the usage line and help text from
 * that same spec. ParseArguments makes one pass that sorts words into options and plain words.
 * Each option is checked against the spec and takes its value from the next word. The pass stops
 * at once on --help. It then checks required and OneOf options, and finally hands the plain words
 * to the positionals through AssignPositionals. Arguments keeps the outcome in two maps, one keyed
 * by option name and one by positional name, which its accessors read back.
 */
#include "cli/options.h"

#include <algorithm>

namespace kq::cli {

namespace {

const QString kHelpOption = QStringLiteral("--help");
const QString kEndOfOptions = QStringLiteral("--");

// A word counts as an option only when it starts with "--" and has more after it, so a bare "--"
// or a word like "-x" is not one.
bool LooksLikeOption(const QString& word) { return word.startsWith(kEndOfOptions) && word.size() > 2; }

const OptionSpec* FindOption(const CommandSpec& spec, const QString& name) {
  const auto found = std::find_if(spec.options.begin(), spec.options.end(),
                                  [&name](const OptionSpec& option) { return option.name == name; });
  return found == spec.options.end() ? nullptr : &*found;
}

QString ValuePlaceholder(const OptionSpec& option) {
  // Choices win over the placeholder: choices {table, csv} show as "table|csv".
  return option.choices.isEmpty() ? option.value : option.choices.join(u'|');
}

QString OptionUsage(const OptionSpec& option) {
  return option.takesValue() ? option.name + u' ' + ValuePlaceholder(option) : option.name;
}

QString PositionalUsage(const PositionalSpec& positional) {
  return positional.count == Count::Optional ? u'[' + positional.name + u']' : positional.name;
}

QStringList OneOfNames(const CommandSpec& spec) {
  QStringList names;
  for (const OptionSpec& option : spec.options) {
    if (option.presence == Presence::OneOf) names << option.name;
  }
  return names;
}

QString ChoicesText(const QStringList& choices) { return choices.join(QStringLiteral(" or ")); }

// Hands the words out to the declared positionals in order.
Result<std::map<QString, QString>> AssignPositionals(const CommandSpec& spec, const QStringList& words) {
  std::map<QString, QString> assigned;
  qsizetype next = 0;
  for (const PositionalSpec& positional : spec.positionals) {
    if (next >= words.size()) {
      // An optional positional with no word left is simply absent; a required one with no word
      // left refuses.
      if (positional.count == Count::Optional) continue;
      return Failure(QStringLiteral("missing %1").arg(positional.name));
    }
    // A Words positional takes every word still left, the others take one; e.g. words {a, b, c}
    // with next at 1 take 2 words and store "b c".
    const qsizetype taken = positional.count == Count::Words ? words.size() - next : 1;
    const QString value = words.mid(next, taken).join(u' ');
    if (!positional.choices.isEmpty() && !positional.choices.contains(value))
      return Failure(QStringLiteral("unexpected argument \"%1\" (use %2)").arg(value, ChoicesText(positional.choices)));
    assigned[positional.name] = value;
    next += taken;
  }
  // A word that no positional claimed is refused, naming the first one left.
  if (next < words.size()) return Failure(QStringLiteral("unexpected argument \"%1\"").arg(words[next]));
  return assigned;
}

}  // namespace

QString Arguments::value(const QString& option) const {
  const auto found = values_.find(option);
  return found == values_.end() ? QString() : found->second;
}

bool Arguments::has(const QString& option) const { return values_.contains(option); }

QString Arguments::positional(const QString& name) const {
  const auto found = positionals_.find(name);
  return found == positionals_.end() ? QString() : found->second;
}

Result<Arguments> ParseArguments(const CommandSpec& spec, const QStringList& args) {
  Arguments parsed;
  QStringList words;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& word = args[i];
    // Only the first "--" ends the options; a later "--" is kept as a plain word.
    if (!optionsEnded && word == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(word)) {
      words << word;
      continue;
    }
    // Help returns before the later checks, but an option before it is still checked, so "cmd
    // --bogus --help" refuses while "cmd --help --bogus" shows help.
    if (word == kHelpOption) {
      parsed.help_ = true;
      return parsed;
    }
    const OptionSpec* option = FindOption(spec, word);
    if (option == nullptr) return Failure(QStringLiteral("unknown option %1").arg(word));
    // The map is keyed by option name, so a second occurrence of any option, flags included, is
    // refused.
    if (parsed.values_.contains(word)) return Failure(QStringLiteral("option %1 given twice").arg(word));
    if (!option->takesValue()) {
      // A flag is stored with an empty value, so that has() finds it while value() returns empty.
      parsed.values_[word].clear();
      continue;
    }
    // The value is the next word, trimmed; a blank word or one that looks like an option counts as
    // missing, so "--report --unit" refuses instead of taking "--unit" as the value.
    const QString value = i + 1 < args.size() ? args[i + 1].trimmed() : QString();
    if (value.isEmpty() || LooksLikeOption(value)) return Failure(QStringLiteral("missing value for %1").arg(word));
    if (!option->choices.isEmpty() && !option->choices.contains(value))
      return Failure(QStringLiteral("invalid %1 \"%2\" (use %3)").arg(word, value, ChoicesText(option->choices)));
    parsed.values_[word] = value;
    // Skips the word just used as the value.
    ++i;
  }

  for (const OptionSpec& option : spec.options) {
    if (option.presence == Presence::Required && !parsed.has(option.name))
      return Failure(QStringLiteral("missing option %1").arg(option.name));
  }
  const QStringList oneOf = OneOfNames(spec);
  const auto given =
      std::count_if(oneOf.begin(), oneOf.end(), [&parsed](const QString& name) { return parsed.has(name); });
  // With no OneOf options declared the group check is skipped; otherwise giving none or giving two
  // both refuse.
  if (!oneOf.isEmpty() && given != 1)
    return Failure(QStringLiteral("give exactly one of %1").arg(oneOf.join(QStringLiteral(", "))));

  Result<std::map<QString, QString>> positionals = AssignPositionals(spec, words);
  if (!positionals) return Failure(positionals.error());
  parsed.positionals_ = *std::move(positionals);
  return parsed;
}

QString UsageLine(const CommandSpec& spec) {
  QStringList parts{spec.name};
  QStringList oneOf;
  for (const OptionSpec& option : spec.options) {
    switch (option.presence) {
      case Presence::Required:
        parts << OptionUsage(option);
        break;
      case Presence::Optional:
        parts << u'[' + OptionUsage(option) + u']';
        break;
      case Presence::OneOf:
        if (oneOf.isEmpty()) parts << QString();  // the group's place, filled below
        oneOf << OptionUsage(option);
        break;
    }
  }
  // The empty placeholder marks where the first OneOf option stood. For example, required --report
  // plus OneOf --cell and --formula give "explain --report R (--cell ADDR | --formula TEXT)".
  if (!oneOf.isEmpty()) parts[parts.indexOf(QString())] = u'(' + oneOf.join(QStringLiteral(" | ")) + u')';
  for (const PositionalSpec& positional : spec.positionals) parts << PositionalUsage(positional);
  return parts.join(u' ');
}

QString HelpText(const CommandSpec& spec) {
  QString text = QStringLiteral("usage: kqtybb [--ini PATH] ") + UsageLine(spec) + u'\n' + spec.summary + u'\n';
  // leftJustified pads the name to 28 characters but does not cut a longer one, so a longer name
  // pushes its help text to the right.
  const auto line = [&text](const QString& name, const QString& help) {
    text += QStringLiteral("  ") + name.leftJustified(28) + u' ' + help + u'\n';
  };
  for (const OptionSpec& option : spec.options) line(OptionUsage(option), option.help);
  for (const PositionalSpec& positional : spec.positionals) line(positional.name, positional.help);
  return text;
}

}  // namespace kq::cli
