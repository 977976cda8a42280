// "vouchers-unlock": frees the in-use marks of a report's elimination vouchers (or of one of
// them) after asking: marks whose holder can no longer release them.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "command.h"
#include "env/database.h"
#include "vouchers/voucher_marks.h"

namespace {

constexpr const char* kUsage = "vouchers-unlock --report R [--voucher N]";

// Listings, the prompt and errors all go to stderr; only the final count goes to stdout.
void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stderr); }

int Fail(const QString& message) {
  Print(message + u'\n');
  return 1;
}

// Reads one line from standard input, and end of input counts as no. Case and surrounding spaces
// are ignored, so " YES " is accepted.
bool AnswerIsYes() {
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  const QString text = QString::fromLocal8Bit(answer).trimmed().toLower();
  return text == u"y" || text == u"yes" || text == u"是";
}

struct Arguments {
  QString report;
  QString voucher;  // empty: every voucher of the report
};

// Arguments must come as pairs, so an odd count fails at once; an unknown name or an absent
// --report also gives nullopt. A repeated name keeps its last value.
std::optional<Arguments> Parse(const QStringList& args) {
  if (args.size() % 2 != 0) return std::nullopt;
  Arguments arguments;
  for (qsizetype i = 0; i < args.size(); i += 2) {
    if (args[i] == u"--report") arguments.report = args[i + 1];
    else if (args[i] == u"--voucher") arguments.voucher = args[i + 1];
    else return std::nullopt;
  }
  if (arguments.report.isEmpty()) return std::nullopt;
  return arguments;
}

int RunVouchersUnlock(const QStringList& args) {
  const std::optional<Arguments> arguments = Parse(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  const QString& report = arguments->report;
  const QString& voucher = arguments->voucher;
  if (!kq::OpenReportDatabase()) return 1;  // the failure has been reported
  // A lambda, so that every return path still passes through CloseReportDatabase below.
  const auto run = [&]() -> int {
    const kq::Result<std::vector<kq::VoucherMark>> marks = kq::ListVoucherMarks(kq::ReportDatabase(), report, voucher);
    if (!marks) return Fail(marks.error());
    if (marks->empty()) return Fail(QStringLiteral("没有被占用的抵销凭证."));
    // The probe only labels each listed mark as still in use or lapsed; it does not limit what is
    // freed.
    kq::VoucherMarks probe(kq::ReportDatabase());
    for (const kq::VoucherMark& mark : *marks) {
      const bool inUse = probe.holderElsewhere(mark.number).has_value();
      Print(QStringLiteral("%1  %2  %3\n")
                .arg(mark.number, mark.holder ? kq::HolderText(*mark.holder) : QStringLiteral("占用者不明"),
                     inUse ? QStringLiteral("仍在使用") : QStringLiteral("已失效")));
    }
    Print(QStringLiteral("解除以上 %1 张凭证的占用标记吗? (y/n) ").arg(marks->size()));
    // Any other answer frees nothing and exits 1.
    if (!AnswerIsYes()) return Fail(QStringLiteral("未解除任何占用标记."));
    // Frees with the same report and voucher filter as the listing; the printed count is the one
    // this call returns, not the number listed.
    const kq::Result<int> freed = kq::FreeVoucherMarks(kq::ReportDatabase(), report, voucher);
    if (!freed) return Fail(freed.error());
    std::printf("%s\n", QStringLiteral("已解除 %1 张凭证的占用标记.").arg(*freed).toUtf8().constData());
    return 0;
  };
  const int code = run();
  kq::CloseReportDatabase();
  return code;
}

}  // namespace

KQ_COMMAND("vouchers-unlock", kUsage, RunVouchersUnlock);
