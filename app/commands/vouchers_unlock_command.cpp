// "vouchers-unlock": lists the report's vouchers marked in use, with their holders, and frees
// the marks after asking: marks whose holder can no longer release them.

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "cli/console.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/report_definition.h"
#include "vouchers/voucher_marks.h"

namespace kq::commands {

namespace {

// The question goes to stderr after the list, so that the list can be piped and the question
// still reaches the user.
bool Asked(const QString& question) {
  std::fflush(stdout);
  std::fputs(question.toUtf8().constData(), stderr);
  std::fflush(stderr);
  std::string answer;
  const bool answered = static_cast<bool>(std::getline(std::cin, answer));
  // A terminal echoes the answer and its line break; an answer from a pipe or none at all
  // leaves the question's line open.
  if (!isatty(STDIN_FILENO)) std::fputc('\n', stderr);
  if (!answered) return false;
  const QString text = QString::fromLocal8Bit(answer).trimmed().toLower();
  return text == u"y" || text == u"yes" || text == u"是";
}

int RunVouchersUnlock(const cli::Arguments& arguments) {
  const QString report = arguments.value(QStringLiteral("--report"));
  const QString voucher = arguments.value(QStringLiteral("--voucher"));
  // Only the report's row is needed: the vouchers of a report whose frame is damaged can be
  // freed as well.
  if (!ReadReportDefinition(ReportDatabase(), report))
    return cli::Fail(cli::kRefused, QStringLiteral("报表[ %1 ]不存在.").arg(report));
  const Result<std::vector<VoucherMark>> marks = ListVoucherMarks(ReportDatabase(), report, voucher);
  if (!marks) return cli::Fail(cli::kCheckFailed, marks.error());
  if (marks->empty()) {
    cli::PrintLine(QStringLiteral("没有被占用的抵销凭证."));
    return cli::kDone;
  }
  VoucherMarks probe(ReportDatabase());
  for (const VoucherMark& mark : *marks) {
    const bool inUse = probe.holderElsewhere(mark.number).has_value();
    cli::PrintLine(QStringLiteral("%1  %2  %3")
                       .arg(mark.number, mark.holder ? HolderText(*mark.holder) : QStringLiteral("占用者不明"),
                            inUse ? QStringLiteral("仍在使用") : QStringLiteral("已失效")));
  }
  if (!Asked(QStringLiteral("解除以上 %1 张凭证的占用标记吗? (y/n) ").arg(marks->size()))) return cli::Fail(cli::kRefused, QStringLiteral("未解除任何占用标记."));
  const Result<int> freed = FreeVoucherMarks(ReportDatabase(), report, voucher);
  if (!freed) return cli::Fail(cli::kCheckFailed, freed.error());
  cli::PrintLine(QStringLiteral("已解除 %1 张凭证的占用标记.").arg(*freed));
  return cli::kDone;
}

}  // namespace

Command VouchersUnlockCommand() {
  return {{QStringLiteral("vouchers-unlock"),
           QStringLiteral("free the in-use marks of a report's elimination vouchers, after asking"),
           {ReportOption(),
            {QStringLiteral("--voucher"), QStringLiteral("N"), cli::Presence::Optional,
             QStringLiteral("only this voucher (FPZ_NO)")}}},
          Needs::ReportDatabase,
          RunVouchersUnlock};
}

}  // namespace kq::commands
