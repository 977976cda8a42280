// Vouchers written by several accountants at once: numbers and lines claimed atomically by
// concurrent posters, and in-use marks that count only while their holder can still be at
// work (a killed editor's voucher can be edited again), freed by "vouchers-unlock".

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <unistd.h>

#include "voucher_fixture.h"
#include "qstring_printer.h"
#include "vouchers/voucher_marks.h"

namespace kq::test {
namespace {

// Adds helpers that mark a voucher in use directly in the tables, bypassing VoucherStore, and read
// the marks back.
class VoucherMarksTest : public VoucherDbTest {
 protected:
  // The last number the store lists, or empty when there is none; the tests use it as a voucher
  // the demo group already has.
  QString LastDemoVoucher() const {
    const QStringList numbers = store_->voucherNumbers();
    return numbers.isEmpty() ? QString() : numbers.last();
  }

  // Sets the in-use flag on every line of the voucher and, when a holder is given, records who
  // holds it; without one the mark has no holder row.
  void MarkWithHolder(const QString& number, const std::optional<VoucherHolder>& holder) {
    Exec("UPDATE TBB_DXPZ SET FPZ_USED = 1 WHERE FPZ_NO = ?", {number});
    if (!holder) return;
    Exec("INSERT INTO TBB_PZZY (FPZ_NO, FZY_USER, FZY_HOST, FZY_PID, FZY_TIME) VALUES (?, ?, ?, ?, ?)",
         {number, holder->user, holder->host, holder->process, holder->since.toString(Qt::ISODate)});
  }

  // MAX over the voucher's lines: 1 if any line is marked, -1 when the query fails.
  int Marked(const QString& number) {
    QSqlQuery query(db());
    query.prepare("SELECT MAX(FPZ_USED) FROM TBB_DXPZ WHERE FPZ_NO = ?");
    query.addBindValue(number);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
  }

  int HolderRows(const QString& number) {
    QSqlQuery query(db());
    query.prepare("SELECT COUNT(*) FROM TBB_PZZY WHERE FPZ_NO = ?");
    query.addBindValue(number);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
  }
};

// A process of this host that has ended: its id, once it has been reaped.
qint64 EndedProcess() {
  // Starts and waits for a short-lived process so its id names one that has ended, falling back to
  // a fixed id when the finished process reports none.
  QProcess process;
  process.start("true");
  process.waitForFinished();
  return process.processId() > 0 ? process.processId() : 999999;
}

TEST_P(VoucherMarksTest, AMarkCountsOnlyWhileItsHolderCanBeAtWork) {
  struct Case {
    const char* name;
    std::optional<VoucherHolder> holder;  // std::nullopt: a mark without a holder row
    bool heldOnSqlite;
    bool heldOnPostgres;  // no session keeps the lock of a row written here
  };
  // The holder of this process, whose user, host and process id let a case pose as another window
  // of it.
  const VoucherHolder self = ThisProcessHolder();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const Case cases[] = {
      {"another window of this process", VoucherHolder{self.user, self.host, self.process, now}, true, true},
      {"a process of this host that has ended", VoucherHolder{"张三", self.host, EndedProcess(), now}, false, false},
      {"a living process of this host", VoucherHolder{"张三", self.host, qint64(getppid()), now}, true, false},
      {"another host, an hour ago", VoucherHolder{"李四", "elsewhere", 4242, now.addSecs(-3600)}, true, false},
      {"another host, longer ago than the hold hours",
       VoucherHolder{"李四", "elsewhere", 4242, now.addSecs(-3600 * (kDefaultHoldHours + 1))}, false, false},
      {"no holder row (an older version's mark)", std::nullopt, false, false},
  };
  const QString number = LastDemoVoucher();
  ASSERT_FALSE(number.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("UPDATE TBB_DXPZ SET FPZ_USED = 0");
    Exec("DELETE FROM TBB_PZZY");
    MarkWithHolder(number, c.holder);
    // On PostgreSQL a row written by the test is held by no session, so only a holder of this
    // process counts there.
    const bool held = backend() == Backend::Sqlite ? c.heldOnSqlite : c.heldOnPostgres;
    // A second connection, so the fixture's store_ is the other party.
    VoucherStore editor(database().openExtraConnection());
    EXPECT_EQ(editor.isHeldElsewhere(number), held);
    // Claim agrees with isHeldElsewhere; claiming a voucher that is not held marks it, so the flag
    // is 1 in every case.
    EXPECT_EQ(editor.claim(number), held ? VoucherClaim::HeldElsewhere : VoucherClaim::Claimed);
    EXPECT_EQ(Marked(number), 1);
    if (!held) {
      // The claim moved the mark to the editor, so the fixture's own store now sees it held.
      EXPECT_TRUE(store_->isHeldElsewhere(number)) << "claimed: now the editor's";
    }
  }
}

TEST_P(VoucherMarksTest, AnEditorHoldsItsVouchersUntilItReleasesThemOrGoes) {
  const QString first = LastDemoVoucher();
  const QString second = PostVoucher({Entry("1", "5")});
  auto editor = std::make_unique<VoucherStore>(database().openExtraConnection());
  ASSERT_EQ(editor->claim(first), VoucherClaim::Claimed);
  ASSERT_EQ(editor->claim(first), VoucherClaim::Claimed) << "claiming its own voucher again";
  EXPECT_EQ(store_->claim(first), VoucherClaim::HeldElsewhere);
  // PostVoucher went through store_, which holds the voucher it created until it releases it.
  EXPECT_EQ(editor->claim(second), VoucherClaim::HeldElsewhere) << "the poster holds its new voucher";
  ASSERT_TRUE(store_->release(second));
  ASSERT_EQ(editor->claim(second), VoucherClaim::Claimed);
  // A claim writes exactly one holder row.
  EXPECT_EQ(HolderRows(second), 1);

  ASSERT_TRUE(editor->release(first));
  // Release clears the flag and deletes the holder row.
  EXPECT_EQ(Marked(first), 0);
  EXPECT_EQ(HolderRows(first), 0);
  EXPECT_TRUE(editor->release(first)) << "releasing a voucher it no longer holds changes nothing";
  EXPECT_EQ(store_->claim(first), VoucherClaim::Claimed);

  // Destroying a store releases the vouchers it still holds, as second shows.
  editor.reset();  // closing the editor
  EXPECT_EQ(Marked(second), 0);
  EXPECT_EQ(HolderRows(second), 0);
  EXPECT_EQ(store_->claim(second), VoucherClaim::Claimed);
}

// Two posters at once, each on its own connection and thread, each entering vouchers of two
// lines: every voucher gets a number of its own and holds the lines of one poster only.
TEST_P(VoucherMarksTest, TwoPostersNeverShareANumberNorAddToEachOthersVoucher) {
  // Each voucher is two lines with the same description, poster name plus index, so a mixed
  // voucher shows differing texts.
  constexpr int kVouchersEach = 100;
  const QStringList posters = {"甲", "乙"};
  // Both entries exist before any thread starts, so the threads never insert into the map at the
  // same time.
  std::map<QString, QStringList> failures = {{posters[0], {}}, {posters[1], {}}};
  std::vector<std::thread> threads;
  for (const QString& poster : posters) {
    QStringList* failed = &failures[poster];  // each thread writes its own entry only
    threads.push_back(StartWithOwnConnection(database(), [this, poster, failed](QSqlDatabase db) {
      VoucherStore store(db);
      for (int i = 0; i < kVouchersEach; ++i) {
        LineEntry entry = Entry("1", "5");
        entry.description = poster + QString::number(i);
        const PostResult first = store.insertLine(kNewVoucher, entry, kVoucherDate);
        // The second line goes to the number the first returned; a failed first post is reported
        // in its place.
        const PostResult second = first.failure == PostFailure::None
                                      ? store.insertLine(first.voucherNumber, entry, kVoucherDate)
                                      : first;
        if (second.failure != PostFailure::None) *failed << second.error + second.sqlError.text();
      }
    }));
  }
  for (std::thread& thread : threads) thread.join();
  for (const QString& poster : posters) {
    const QStringList& failed = failures[poster];
    EXPECT_EQ(failed.size(), 0) << poster.toStdString() << ": " << failed.value(0).toStdString();
  }

  QSqlQuery query(db());
  // Only numbers dated in the test month; the demo group's own vouchers carry another prefix.
  ASSERT_TRUE(query.exec("SELECT FPZ_NO, FPZ_FLNO, FPZ_DESC FROM TBB_DXPZ WHERE FPZ_NO LIKE '2603%'"));
  std::map<QString, QStringList> descriptions;
  std::map<QString, QStringList> lineNumbers;
  while (query.next()) {
    descriptions[query.value(0).toString()] << query.value(2).toString();
    lineNumbers[query.value(0).toString()] << query.value(1).toString();
  }
  // 200 distinct numbers: no two vouchers shared one.
  EXPECT_EQ(descriptions.size(), size_t(2 * kVouchersEach));
  for (const auto& [number, texts] : descriptions) {
    SCOPED_TRACE(number.toStdString());
    ASSERT_EQ(texts.size(), 2) << texts.join(u',').toStdString() << " in one voucher";
    EXPECT_EQ(texts[0], texts[1]) << "lines of two posters in one voucher";
    QStringList lines = lineNumbers[number];
    lines.sort();
    // Line numbers restart at 1 in each voucher.
    EXPECT_EQ(lines, (QStringList{"1", "2"}));
  }
  // std::map orders the numbers as strings, which matches numeric order since all have seven
  // digits; the first is 2603001 and the last 2603200, so numbering left no gap.
  EXPECT_EQ(descriptions.begin()->first, "2603001");
  EXPECT_EQ(descriptions.rbegin()->first, QStringLiteral("2603%1").arg(2 * kVouchersEach));
}

// The host program as an accountant runs it: its settings file names this test's database.
class VoucherHostTest : public VoucherMarksTest {
 protected:
  // Writes a settings file naming this test's database into a temporary directory for the host to
  // read.
  QString WriteSettings() {
    const QString path = settings_.filePath("KQTYBB.INI");
    WriteHostSettings(database(), path);
    return path;
  }

  void StartHost(QProcess& process, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the host open its windows without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KQTYBB_MESSAGES", "console");
    process.setProcessEnvironment(env);
    // KQ_KQTYBB_PATH is the built host program's path; the settings file comes first on its
    // command line.
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", WriteSettings()} + args);
    ASSERT_TRUE(process.waitForStarted());
  }

  QTemporaryDir settings_;
};

TEST_P(VoucherHostTest, AKilledEditorsVoucherCanBeEditedAgain) {
  const QString number = LastDemoVoucher();
  QProcess editor;
  StartHost(editor, {"vouchers"});
  // The window can take long to open on a loaded machine; the wait ends with its mark.
  QDeadlineTimer deadline(120000);
  // Polls every 50 ms and stops early if the editor exits, so a crash shows its error output
  // instead of waiting out the deadline.
  while (HolderRows(number) == 0 && !deadline.hasExpired() && editor.state() == QProcess::Running)
    QThread::msleep(50);
  ASSERT_EQ(HolderRows(number), 1) << editor.readAllStandardError().toStdString();
  EXPECT_EQ(store_->claim(number), VoucherClaim::HeldElsewhere) << "the editor is at work";

  // Kill gives the editor no chance to release its mark.
  editor.kill();
  ASSERT_TRUE(editor.waitForFinished(10000));
  // The server notices a dropped connection a moment later.
  QDeadlineTimer settle(30000);
  // Retries the claim for up to 30 seconds, until the server has dropped the killed editor's
  // session.
  VoucherClaim claim = store_->claim(number);
  while (claim == VoucherClaim::HeldElsewhere && !settle.hasExpired()) {
    QThread::msleep(50);
    claim = store_->claim(number);
  }
  EXPECT_EQ(claim, VoucherClaim::Claimed);
}

TEST_P(VoucherHostTest, UnlockFreesMarksOnlyWhenTheAnswerIsYes) {
  const QString number = LastDemoVoucher();
  MarkWithHolder(number, VoucherHolder{"张三", "elsewhere", 4242, QDateTime::currentDateTimeUtc()});
  // Runs vouchers-unlock with the given arguments, types the answer on its standard input, and
  // returns the exit code with the merged output.
  const auto unlock = [&](const QStringList& args, const QByteArray& answer) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    StartHost(process, QStringList{"vouchers-unlock"} + args);
    process.write(answer);
    // Closing the write channel ends the input after the single answer.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return std::pair(process.exitCode(), QString::fromUtf8(process.readAll()));
  };
  const auto [declined, question] = unlock({"--report", demo::kDemoConsolidatedReport, "--voucher", number}, "n\n");
  // Answering no exits with 2 after listing each marked voucher with its holder.
  EXPECT_EQ(declined, 2) << "nothing done";
  EXPECT_TRUE(question.contains(number + "  张三@elsewhere 进程 4242")) << question.toStdString();
  EXPECT_TRUE(question.contains("解除以上 1 张凭证的占用标记吗?")) << question.toStdString();
  EXPECT_EQ(Marked(number), 1);

  // Without --voucher the unlock applies to the report's marked vouchers.
  const auto [freed, text] = unlock({"--report", demo::kDemoConsolidatedReport}, "y\n");
  EXPECT_EQ(freed, 0) << text.toStdString();
  EXPECT_EQ(Marked(number), 0);
  EXPECT_EQ(HolderRows(number), 0);
  // A second run finds nothing marked and still exits 0.
  const auto [again, nothing] = unlock({"--report", demo::kDemoConsolidatedReport}, "y\n");
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(nothing.contains("没有被占用的抵销凭证.")) << nothing.toStdString();
  EXPECT_EQ(unlock({"--voucher", number}, "y\n").first, 2) << "the report is required";
  // A mark without a holder row, so the unknown report's refusal can be checked to leave it in
  // place.
  MarkWithHolder(number, std::nullopt);
  const auto [unknown, refusal] = unlock({"--report", "H999"}, "y\n");
  EXPECT_EQ(unknown, 2);
  EXPECT_TRUE(refusal.contains("报表[ H999 ]不存在.")) << refusal.toStdString();
  EXPECT_EQ(Marked(number), 1) << "nothing freed for an unknown report";
}

KQ_INSTANTIATE_REPORT_DB_TEST(VoucherMarksTest);
KQ_INSTANTIATE_REPORT_DB_TEST(VoucherHostTest);

}  // namespace
}  // namespace kq::test
