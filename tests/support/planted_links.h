#pragma once
// Another local user's trap: symbolic links planted at every scratch file name the module has
// ever used in its temporary directory ("KQBBTemp" under TMPDIR), pointing at files of the
// user's (some existing, some not). Nothing may be written through them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kq::test {

class PlantedLinks {
 public:
  // `root` becomes TMPDIR for the programs under test; the victims live beside it.
  explicit PlantedLinks(const QString& root) : temp_(root + "/tmp"), victims_(root + "/victims") {
    QDir().mkpath(temp_ + "/KQBBTemp");
    QFile::setPermissions(temp_ + "/KQBBTemp", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(victims_);
    QStringList names{"01.Vts", "0101.Vts"};
    for (int n = 0; n < 100; ++n) names << QStringLiteral("BbTempFile%1.vts").arg(n);
    for (int n = 1; n <= 10; ++n) names << QStringLiteral("BB00%1.vts").arg(n);
    for (int i = 0; i < names.size(); ++i) {
      const QString victim = victims_ + "/" + names[i];
      if (i % 2 == 0) {
        QFile file(victim);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("victim");
      }
      EXPECT_TRUE(QFile::link(victim, temp_ + "/KQBBTemp/" + names[i]));
    }
    names_ = names;
  }

  const QString& temp() const { return temp_; }

  // Every link still points where it did, every existing victim keeps its bytes, no victim
  // appeared, and nothing else appeared beside the links.
  void ExpectUntouched() const {
    for (int i = 0; i < names_.size(); ++i) {
      SCOPED_TRACE(names_[i].toStdString());
      const QString victim = victims_ + "/" + names_[i];
      EXPECT_EQ(QFileInfo(temp_ + "/KQBBTemp/" + names_[i]).symLinkTarget(), victim);
      QFile file(victim);
      if (i % 2 == 0) {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "victim");
      } else {
        EXPECT_FALSE(file.exists());
      }
    }
    EXPECT_EQ(QDir(temp_ + "/KQBBTemp").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
              names_.size());
  }

 private:
  QString temp_;
  QString victims_;
  QStringList names_;
};

}  // namespace kq::test
