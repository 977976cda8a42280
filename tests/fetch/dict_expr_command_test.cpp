// The dict-expr command of the host program, run as a child process.

#include <gtest/gtest.h>

#include <QProcess>

#include "qstring_printer.h"

namespace {

// Holds one run's result. exitCode stays -1 when the child crashed or was killed; out and err are
// the decoded UTF-8 streams with surrounding whitespace trimmed.
struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the program at the build-time path KQ_KQTYBB_PATH with "dict-expr" placed before the given
// arguments. It waits up to 60 seconds; a timeout fails the current test but still returns
// whatever output had been read.
Outcome DictExpr(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{QStringLiteral("dict-expr")} + args);
  EXPECT_TRUE(process.waitForFinished(60000));
  // An abnormal exit maps to -1, so a crash can never match the 0, 1 or 2 that the tests expect.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
          QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

TEST(DictExprCommandTest, PrintsValuesAndFilterSql) {
  struct Case {
    QStringList args;
    QString out;
  };
  // --period gives a date or a start:end range, --dialect picks the SQL dialect letter, and --sql
  // makes the remaining arguments a filter condition rendered as SQL instead of a value.
  for (const Case& c : std::initializer_list<Case>{
           {{"--period", "2002-03-01", "PCURYYYY+PCURMM"}, "200203"},
           {{"--dialect", "O", "--period", "2002-03-01", "\"ZW\"+PCURYY"}, "ZW||02"},
           {{"--dialect", "M", "SUBSTR('abc',1,2)"}, "SUBSTRING(ABC,1,2)"},
           {{"--sql", "--dialect", "Y", "--period", "2002-03-01:2002-03-31", "DATEADD(PCURDATE,7)", ">", "PENDDATE"},
            "DATEADD(DAY,7,'2002-03-01') > '2002-03-31'"},
       }) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome outcome = DictExpr(c.args);
    // stderr is streamed into the failure message, so a wrong exit code shows the program's own
    // complaint.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, c.out);
  }
}

TEST(DictExprCommandTest, ReportsFailures) {
  struct Case {
    QStringList args;
    int exitCode;
    QString err;
  };
  // Parse failures exit with 1 and print the message with its position in parentheses, and nothing
  // goes to stdout.
  for (const Case& c : std::initializer_list<Case>{
           {{"TRIM('a'"}, 1, QStringLiteral("需要“)”的地方却输入了“”！（位置 8）")},
           {{"--sql", "FKMDM=1"}, 1, QStringLiteral("错误的符号：“FKMDM”!（位置 0）")},
           {{"--dialect", "T", "PUSER"}, 1, QStringLiteral("数据库类型“T”没有SQL方言")},
       }) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome outcome = DictExpr(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_TRUE(outcome.out.isEmpty());
  }
  // Usage errors exit with 2: having no expression at all, or a period with month 13. Only the
  // code is checked here.
  for (const QStringList& usage : {QStringList{}, QStringList{"--period", "2002-13-01", "x"}}) {
    EXPECT_EQ(DictExpr(usage).exitCode, 2);
  }
}

}  // namespace
