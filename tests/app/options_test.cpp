// The declared options of a command: what a command line gives, what it is refused for, and
// the usage line the declaration makes.

#include "cli/options.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace kq::cli {
namespace {

// Shaped like the commands that use each feature: required and optional values, a flag,
// choices, a pair of which exactly one is given, and positionals of every count.
CommandSpec Declaration() {
  return {"cmd",
          "a command",
          {{"--report", "R", Presence::Required, "the report"},
           {"--format", "", Presence::Optional, "the format", {"table", "csv"}},
           {"--save", "", Presence::Optional, "store it"},
           {"--cell", "ADDR", Presence::OneOf, "a cell"},
           {"--formula", "TEXT", Presence::OneOf, "a formula"}},
          {{"ACTION", Count::One, "what to do", {"run"}}, {"TARGET", Count::Optional, "on what"}}};
}

CommandSpec WordsDeclaration() {
  return {"words", "joined words", {{"--sql", "", Presence::Optional, "as SQL"}}, {{"TEXT", Count::Words, "the text"}}};
}

TEST(Options, GivenValuesFlagsAndPositionals) {
  const Result<Arguments> parsed =
      ParseArguments(Declaration(), {"run", "--cell", " B5 ", "--report", "H001", "--save", "--format", "csv", "X"});
  ASSERT_TRUE(parsed) << parsed.error().toStdString();
  EXPECT_EQ(parsed->value("--report"), "H001");
  EXPECT_EQ(parsed->value("--cell"), "B5");  // values are trimmed
  EXPECT_EQ(parsed->value("--format"), "csv");
  EXPECT_TRUE(parsed->has("--save"));
  EXPECT_FALSE(parsed->has("--formula"));
  EXPECT_EQ(parsed->value("--formula"), "");
  EXPECT_EQ(parsed->positional("ACTION"), "run");
  EXPECT_EQ(parsed->positional("TARGET"), "X");
  EXPECT_FALSE(parsed->helpAsked());
}

TEST(Options, WordsAreJoinedAndDoubleDashEndsTheOptions) {
  const Result<Arguments> words = ParseArguments(WordsDeclaration(), {"DATEADD(PCURDATE,7)", "--sql", ">", "-1"});
  ASSERT_TRUE(words) << words.error().toStdString();
  EXPECT_EQ(words->positional("TEXT"), "DATEADD(PCURDATE,7) > -1");
  EXPECT_TRUE(words->has("--sql"));

  const Result<Arguments> ended = ParseArguments(WordsDeclaration(), {"--", "--sql", "--"});
  ASSERT_TRUE(ended) << ended.error().toStdString();
  EXPECT_EQ(ended->positional("TEXT"), "--sql --");
  EXPECT_FALSE(ended->has("--sql"));
}

TEST(Options, RefusalsSayWhatIsWrong) {
  const struct {
    QStringList args;
    QString reason;
  } cases[] = {
      {{"run", "--report", "H001", "--cell", "B5", "--frobnicate"}, "unknown option --frobnicate"},
      {{"run", "--cell", "B5", "--report"}, "missing value for --report"},
      {{"run", "--cell", "B5", "--report", "  "}, "missing value for --report"},
      {{"run", "--cell", "B5", "--report", "--save"}, "missing value for --report"},
      {{"run", "--cell", "B5", "--report", "H1", "--report", "H2"}, "option --report given twice"},
      {{"run", "--cell", "B5", "--report", "H1", "--save", "--save"}, "option --save given twice"},
      {{"run", "--cell", "B5", "--report", "H1", "--format", "xml"}, "invalid --format \"xml\" (use table or csv)"},
      {{"run", "--cell", "B5"}, "missing option --report"},
      {{"run", "--report", "H1"}, "give exactly one of --cell, --formula"},
      {{"run", "--report", "H1", "--cell", "B5", "--formula", "=1"}, "give exactly one of --cell, --formula"},
      {{"--report", "H1", "--cell", "B5"}, "missing ACTION"},
      {{"walk", "--report", "H1", "--cell", "B5"}, "unexpected argument \"walk\" (use run)"},
      {{"run", "X", "Y", "--report", "H1", "--cell", "B5"}, "unexpected argument \"Y\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result<Arguments> parsed = ParseArguments(Declaration(), c.args);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), c.reason);
  }
  EXPECT_EQ(ParseArguments(WordsDeclaration(), {"--sql"}).error(), "missing TEXT");
}

TEST(Options, HelpIsAskedBeforeAnythingIsChecked) {
  const Result<Arguments> parsed = ParseArguments(Declaration(), {"--frobnicat", "--help"});
  EXPECT_EQ(parsed.error(), "unknown option --frobnicat");  // in order: the unknown option first
  const Result<Arguments> help = ParseArguments(Declaration(), {"--help"});
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->helpAsked());
}

TEST(Options, UsageLineAndHelpFollowTheDeclaration) {
  EXPECT_EQ(UsageLine(Declaration()),
            "cmd --report R [--format table|csv] [--save] (--cell ADDR | --formula TEXT) ACTION [TARGET]");
  EXPECT_EQ(UsageLine(WordsDeclaration()), "words [--sql] TEXT");
  const QString help = HelpText(Declaration());
  EXPECT_TRUE(help.startsWith("usage: kqtybb [--ini PATH] cmd --report R")) << help.toStdString();
  for (const char* line : {"--format table|csv", "the format", "--save", "store it", "TARGET", "on what"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line;
}

}  // namespace
}  // namespace kq::cli
