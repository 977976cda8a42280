// The five functions the host calls. Each converts its GBK arguments, makes sure the module
// has started, and runs its window; a host without a widget application is told that the
// window is not available. The definition editor gets the item dialogs from here, the one
// place that sees both window libraries.

#include <QCoreApplication>
#include <QString>
#include <exception>
#include <functional>

#include "define/ui/define_report_window.h"
#include "define/ui/new_report_dialog.h"
#include "entry/define_report.h"
#include "entry/exports.h"
#include "entry/host_text.h"
#include "entry/module.h"
#include "env/messages.h"
#include "items/ui/editor_item_dialogs.h"
#include "operate/ui/operate_report.h"
#include "vouchers/ui/voucher_query_window.h"
#include "vouchers/ui/set_vouchers.h"

namespace kq::entry {
namespace {

void ShowWindowUnavailable(const QString& windowCaption) {
  ShowInfo(QStringLiteral("提示:"),
           QStringLiteral("窗口[ ") + windowCaption + QStringLiteral(" ]在本版本中尚未提供."));
}

// Windows need the host's widget application; a console host gets the plain notice.
bool HasWidgetApplication() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->inherits("QApplication");
}

// Nothing may unwind into the host: an error that escapes a window is shown and the call ends.
void RunExport(const std::function<void()>& body) {
  try {
    EnsureModuleStarted();
    body();
  } catch (const std::exception& error) {
    ShowWarning(QStringLiteral("警告！"), QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowWarning(QStringLiteral("警告！"), QStringLiteral("未知错误."));
  }
}

}  // namespace
}  // namespace kq::entry

extern "C" {

void HBBB_NEWONE(const char* /*databaseName*/, const char* baseReport, const char* /*unused*/) {
  // The dialog's queries always run on the module's one report connection "KQTYBBDB".
  const QString base = kq::entry::DecodeHostText(baseReport);
  kq::entry::RunExport([&base] {
    if (!kq::entry::HasWidgetApplication()) {
      kq::entry::ShowWindowUnavailable(QStringLiteral("新建合并报表"));
      return;
    }
    kq::NewConsolidatedReport(base, kq::EditorItemDialogs());
  });
}

void HBBB_DEFONE(const char* /*unused*/, const char* reportNumber, const char* /*unused*/) {
  const QString number = kq::entry::DecodeHostText(reportNumber);
  kq::entry::RunExport([&number] {
    if (!kq::entry::CheckReportDefinition(number)) return;
    if (!kq::entry::HasWidgetApplication()) {
      kq::entry::ShowWindowUnavailable(QStringLiteral("合并报表定义"));
      return;
    }
    kq::DefineConsolidatedReport(number, kq::EditorItemDialogs());
  });
}

void HBBB_OPERATE(const char* /*unused*/, const char* reportNumber, const char* /*unused*/) {
  const QString number = kq::entry::DecodeHostText(reportNumber);
  kq::entry::RunExport([&number] {
    if (!kq::entry::HasWidgetApplication()) {
      kq::entry::ShowWindowUnavailable(QStringLiteral("合并报表运算"));
      return;
    }
    kq::OperateConsolidatedReport(number);
  });
}

void HBBB_DXPZ(const char* /*unused*/, const char* /*unused*/) {
  kq::entry::RunExport([] {
    if (!kq::entry::HasWidgetApplication()) {
      kq::entry::ShowWindowUnavailable(QStringLiteral("设置抵销凭证"));
      return;
    }
    kq::SetEliminationVouchers();
  });
}

void HBBB_CXPZ(const char* /*unused*/, const char* /*unused*/) {
  kq::entry::RunExport([] {
    if (!kq::entry::HasWidgetApplication()) {
      kq::entry::ShowWindowUnavailable(QStringLiteral("抵消凭证分录查询"));
      return;
    }
    kq::ShowVoucherQuery();
  });
}

}  // extern "C"
