#pragma once
// The options and arguments of one command, declared once: the declaration gives the usage
// line, the help text and the refusals ("unknown option", "missing value", ...) for free.
//
//   const CommandSpec spec{"items", "consolidation and elimination items",
//                          {{"--report", "R", Presence::Required, "the consolidated report"},
//                           {"--format", "", Presence::Optional, "table or CSV", {"table", "csv"}}}};
//   Result<Arguments> arguments = ParseArguments(spec, args);

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "env/result.h"

namespace kq::cli {

enum class Presence {
  Optional,
  Required,
  OneOf,  // exactly one of the command's OneOf options must be given
};

struct OptionSpec {
  QString name;   // "--report"
  QString value;  // placeholder of the value ("R"); empty for a flag, unless there are choices
  Presence presence = Presence::Optional;
  QString help;
  QStringList choices = {};  // the values allowed; none: any value
  bool takesValue() const { return !value.isEmpty() || !choices.isEmpty(); }
};

enum class Count {
  One,       // exactly one word
  Optional,  // none or one
  Words,     // one or more, joined by blanks (last of the command's positionals)
};

struct PositionalSpec {
  QString name;  // "TEXT"
  Count count = Count::One;
  QString help;
  QStringList choices = {};  // the words allowed; none: any word
};

struct CommandSpec {
  QString name;
  QString summary;  // one line for the command list
  std::vector<OptionSpec> options;
  std::vector<PositionalSpec> positionals = {};
};

// What a command line gave, by the names of the declaration.
class Arguments {
 public:
  // Trimmed value of an option; empty when it was not given.
  QString value(const QString& option) const;
  // A flag or an option with a value was given.
  bool has(const QString& option) const;
  // A positional by its declared name (words joined by blanks); empty when not given.
  QString positional(const QString& name) const;
  // "--help" was given: the caller prints the help text instead of running.
  bool helpAsked() const { return help_; }

 private:
  friend Result<Arguments> ParseArguments(const CommandSpec& spec, const QStringList& args);
  std::map<QString, QString> values_;  // flags hold an empty value
  std::map<QString, QString> positionals_;
  bool help_ = false;
};

// Options may come in any order and between positionals; "--" ends the options. Refuses an
// unknown option, an option given twice, a value that is missing, blank or not one of the
// choices, a missing required option or positional, and words left over.
Result<Arguments> ParseArguments(const CommandSpec& spec, const QStringList& args);

// "items --report R [--format table|csv]".
QString UsageLine(const CommandSpec& spec);
// The usage line, the summary and one line per option and positional with its help.
QString HelpText(const CommandSpec& spec);

}  // namespace kq::cli
