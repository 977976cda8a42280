// operate, define, new, vouchers, query: call the module's five exports, texts in GBK.

#include <QByteArray>
#include <QSet>
#include <QStringEncoder>
#include <cstdio>

#include "command.h"
#include "entry/exports.h"
#include "module_library.h"
#include "window_commands.h"

namespace kq::app {
namespace {

QByteArray ToGbk(const QString& text) {
  // The texts for the exports are encoded as GB18030, which contains GBK.
  QStringEncoder gbk("GB18030");
  return gbk(text);
}

int Fail(const QString& message) {
  std::fprintf(stderr, "kqtybb: %s\n", message.toLocal8Bit().constData());
  return 1;
}

// Loads the module, calls `exportName` with up to three texts and unloads the module again.
int CallExport(const char* exportName, int arity, const QStringList& texts) {
  QString error;
  const std::unique_ptr<ModuleLibrary> module = ModuleLibrary::Load(error);
  if (!module) return Fail(error);
  // The export is looked up by name; when it is missing, the module's error text is printed and
  // the command exits 1.
  void* address = module->function(exportName, error);
  if (address == nullptr) return Fail(error);
  // Slots without a text stay empty QByteArrays, whose constData() is an empty C string, so every
  // export gets valid pointers.
  QByteArray gbk[3];
  for (int i = 0; i < texts.size() && i < 3; ++i) gbk[i] = ToGbk(texts[i]);
  // arity picks the function type the address is cast to, three texts or two; texts beyond that
  // are dropped.
  if (arity == 3) {
    reinterpret_cast<entry::ThreeTextExport>(address)(gbk[0].constData(), gbk[1].constData(),
                                                      gbk[2].constData());
  } else {
    reinterpret_cast<entry::TwoTextExport>(address)(gbk[0].constData(), gbk[1].constData());
  }
  // Returns 0 once the export returns; nothing from the export itself is checked.
  return 0;
}

// Returns 0 when the count fits, so the `if (int rc = TooMany(...))` in the callers falls through;
// otherwise it prints and returns 2.
int TooMany(const QStringList& args, int allowed, const char* command) {
  if (args.size() <= allowed) return 0;
  std::fprintf(stderr, "kqtybb %s: too many arguments\n", command);
  return 2;
}

int RunOperate(const QStringList& args) {
  if (int rc = TooMany(args, 1, "operate")) return rc;
  // args.value(0) is empty when no report was given, so the export then gets three empty texts.
  return CallExport("HBBB_OPERATE", 3, {QString(), args.value(0)});
}

int RunDefine(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "kqtybb define: expects one report number\n");
    return 2;
  }
  return CallExport("HBBB_DEFONE", 3, {QString(), args[0]});
}

int RunNew(const QStringList& args) {
  if (int rc = TooMany(args, 1, "new")) return rc;
  return CallExport("HBBB_NEWONE", 3, {QStringLiteral("KQTYBBDB"), args.value(0)});
}

int RunVouchers(const QStringList& args) {
  if (int rc = TooMany(args, 0, "vouchers")) return rc;
  return CallExport("HBBB_DXPZ", 2, {});
}

int RunQuery(const QStringList& args) {
  if (int rc = TooMany(args, 0, "query")) return rc;
  return CallExport("HBBB_CXPZ", 2, {});
}

}  // namespace

bool IsWindowCommand(const QString& name) {
  // Holds exactly the five names registered below.
  static const QSet<QString> windowCommands{"operate", "define", "new", "vouchers", "query"};
  return windowCommands.contains(name);
}

KQ_COMMAND("operate", "operate [REPORT]     consolidated report operation (HBBB_OPERATE)", RunOperate);
KQ_COMMAND("define", "define REPORT        consolidated report definition (HBBB_DEFONE)", RunDefine);
KQ_COMMAND("new", "new [BASE]           new consolidated report from a base report (HBBB_NEWONE)", RunNew);
KQ_COMMAND("vouchers", "vouchers             elimination voucher editor (HBBB_DXPZ)", RunVouchers);
KQ_COMMAND("query", "query                elimination voucher query (HBBB_CXPZ)", RunQuery);

}  // namespace kq::app
