// operate, define, new, vouchers, query: the module's five exports called with their texts
// in GBK; each returns when its window has been closed.

#include <QByteArray>
#include <QStringEncoder>

#include "cli/console.h"
#include "commands/commands.h"
#include "commands/module_library.h"
#include "entry/exports.h"
#include "env/database.h"
#include "env/messages.h"
#include "operate/report_checks.h"

namespace kq::commands {

namespace {

QByteArray ToGbk(const QString& text) {
  QStringEncoder gbk("GB18030");
  return gbk(text);
}

// Loads the module, calls `exportName` with up to three texts and unloads the module again.
int CallExport(const char* exportName, int arity, const QStringList& texts) {
  QString error;
  const std::unique_ptr<ModuleLibrary> module = ModuleLibrary::Load(error);
  if (!module) return cli::Fail(cli::kCheckFailed, error);
  void* address = module->function(exportName, error);
  if (address == nullptr) return cli::Fail(cli::kCheckFailed, error);
  QByteArray gbk[3];
  for (int i = 0; i < texts.size() && i < 3; ++i) gbk[i] = ToGbk(texts[i]);
  if (arity == 3) {
    reinterpret_cast<entry::ThreeTextExport>(address)(gbk[0].constData(), gbk[1].constData(), gbk[2].constData());
  } else {
    reinterpret_cast<entry::TwoTextExport>(address)(gbk[0].constData(), gbk[1].constData());
  }
  return cli::kDone;
}

// A consolidated report named on the command line is checked before its window opens, so
// that a wrong number ends in a refusal and a non-zero exit rather than in an empty window.
int CallWithReport(const char* exportName, const QString& report) {
  if (!report.isEmpty()) {
    if (const Result<> opened = OpenReportDatabase(); !opened) {
      ShowInfo(kDatabaseFailedCaption, opened.error());
      return cli::kCheckFailed;
    }
    const Result<ReportDefinition> workable = ReadWorkableReport(ReportDatabase(), report);
    CloseReportDatabase();
    if (!workable) return cli::Fail(cli::kRefused, workable.error());
  }
  return CallExport(exportName, 3, {QString(), report});
}

Command Window(const QString& name, const QString& summary, std::vector<cli::PositionalSpec> positionals,
               std::function<int(const cli::Arguments&)> run) {
  return {{name, summary, {}, std::move(positionals)}, Needs::Windows, std::move(run)};
}

}  // namespace

std::vector<Command> WindowCommands() {
  return {
      Window(QStringLiteral("operate"), QStringLiteral("consolidated report operation (HBBB_OPERATE)"),
             {{QStringLiteral("REPORT"), cli::Count::Optional,
               QStringLiteral("the report; without it the chooser opens")}},
             [](const cli::Arguments& arguments) {
               return CallWithReport("HBBB_OPERATE", arguments.positional(QStringLiteral("REPORT")));
             }),
      Window(QStringLiteral("define"), QStringLiteral("consolidated report definition (HBBB_DEFONE)"),
             {{QStringLiteral("REPORT"), cli::Count::One, QStringLiteral("the report to define")}},
             [](const cli::Arguments& arguments) {
               return CallWithReport("HBBB_DEFONE", arguments.positional(QStringLiteral("REPORT")));
             }),
      Window(QStringLiteral("new"), QStringLiteral("new consolidated report from a base report (HBBB_NEWONE)"),
             {{QStringLiteral("BASE"), cli::Count::Optional, QStringLiteral("the base report to preselect")}},
             [](const cli::Arguments& arguments) {
               return CallExport("HBBB_NEWONE", 3,
                                 {QStringLiteral("KQTYBBDB"), arguments.positional(QStringLiteral("BASE"))});
             }),
      Window(QStringLiteral("vouchers"), QStringLiteral("elimination voucher editor (HBBB_DXPZ)"), {},
             [](const cli::Arguments&) { return CallExport("HBBB_DXPZ", 2, {}); }),
      Window(QStringLiteral("query"), QStringLiteral("elimination voucher query (HBBB_CXPZ)"), {},
             [](const cli::Arguments&) { return CallExport("HBBB_CXPZ", 2, {}); }),
  };
}

}  // namespace kq::commands
