/*
 * Reads the stored definition parameters of the numbered report and tells the user when the report
 * does not exist. Otherwise it opens the definition editor modally, once the editor's frame has
 * loaded.
 */
#include "define/ui/define_report_window.h"

#include <optional>

#include "define/definition_params.h"
#include "define/ui/definition_editor.h"
#include "env/database.h"
#include "env/messages.h"

namespace kq {

void DefineConsolidatedReport(const QString& number, const ItemDialogs& itemDialogs) {
  const std::optional<DefinitionParams> params = ReadDefinitionParams(ReportDatabase(), number);
  if (!params) {
    ShowInfo(QStringLiteral("提示:"), QStringLiteral("报表[ ") + number + QStringLiteral(" ]不存在.   "));
    return;
  }
  DefinitionEditor window(ReportDatabase(), itemDialogs);
  if (!window.OpenDefinition(*params)) return;
  window.exec();
}

}  // namespace kq
