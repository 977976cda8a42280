// The module shows its host the five entry functions and nothing else.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <set>
#include <string>

namespace {

// Runs nm -D --defined-only on the library and keeps the last space-separated field of each output
// line, the symbol name after nm's address and type columns; the set sorts the names and drops
// duplicates.
std::set<std::string> DefinedDynamicSymbols(const QString& library) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
  EXPECT_TRUE(nm.waitForFinished(30000));
  EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  std::set<std::string> names;
  const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) names.insert(line.split(' ', Qt::SkipEmptyParts).last().toStdString());
  return names;
}

TEST(ModuleExports, ExactlyTheFiveEntryFunctions) {
  const std::set<std::string> expected{"HBBB_CXPZ", "HBBB_DEFONE", "HBBB_DXPZ", "HBBB_NEWONE", "HBBB_OPERATE"};
  // The sets must be equal, so any extra exported symbol fails the test as surely as a missing
  // one.
  EXPECT_EQ(DefinedDynamicSymbols(QStringLiteral(KQ_MODULE_PATH)), expected);
}

}  // namespace
