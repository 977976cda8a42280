// Fetches, argument entries and value lists of outside dictionaries, through their libraries.
// Texts cross the library edge as GBK.

#include <cmath>

#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/internal/plugin_text.h"
#include "fetch/plugin/kq_fetch_plugin.h"
#include "fetch/wizard_editors.h"

namespace kq {

// Maps the current database's dictionary code to its loaded library. A database that is unknown or
// has no dictionary gives a failure that names the database code.
Result<ExternalLibrary*> FetchEngine::CurrentLibrary() {
  const DictDatabase* database = GetDictDB(GetCurrentDB());
  if (!database || !database->dictionary) return Failure(QStringLiteral("未知的取数数据库：") + GetCurrentDB());
  return libraries_.Get(database->dictionary->code);
}

// The library's P_<name> export fills a fixed-size buffer with a comma-separated list and returns
// a kind letter. A missing library or export gives a blank kind and an empty list.
QChar FetchEngine::GetDllParamValues(const QString& name, QStringList& entries) {
  entries.clear();
  const Result<ExternalLibrary*> library = CurrentLibrary();
  if (!library) return QLatin1Char(' ');
  const auto list = reinterpret_cast<KqPluginEntries>((*library)->Export("P_", name));
  if (!list) return QLatin1Char(' ');
  std::array<char, KQ_FETCH_LIST_SIZE> buffer{};
  const char kind = list(buffer.data());
  const QString text = FromPluginText(buffer);
  if (!text.isEmpty()) entries = text.split(u',');
  return QLatin1Char(kind);
}

// For an outside dictionary, a source delivers text when its library reports kind 'C'. Otherwise
// the source's own dictionary entry decides, and an unknown source does not count as text.
bool FetchEngine::SourceDeliversText(const QString& source) {
  const DictDatabase* database = GetDictDB(GetCurrentDB());
  if (database && database->dictionary && database->dictionary->IsExternal()) {
    QStringList entries;
    return GetDllParamValues(source, entries) == u'C';
  }
  const DictSource* found = GetSource(source);
  return found && found->DeliversText();
}

// The arguments and both dates are converted to plugin text for the call. Kind 'C' returns the
// text as it is, kind 'N' must parse as a number, and any other kind turns the buffer into the
// failure message.
FetchOutcome RunExternalFetch(const ExternalFetch& fetch) {
  const auto run = reinterpret_cast<KqPluginFetch>(fetch.library->Export("F_", fetch.sourceCode));
  if (!run) {
    return {{}, QString::fromUtf16(kPluginLoadFailed) + QStringLiteral("（没有取数函数 F_") + fetch.sourceCode +
                    QStringLiteral("）")};
  }
  std::array<char, KQ_FETCH_LIST_SIZE> value{};
  const char kind = run(ToPluginText(fetch.arguments).constData(), ToPluginText(WizardDate(fetch.from)).constData(),
                        ToPluginText(WizardDate(fetch.to)).constData(), value.data());
  const QString text = FromPluginText(value);
  if (kind == 'C') return {text, {}};
  if (kind != 'N') return {{}, QStringLiteral("外部取数失败：") + text};
  bool number = false;
  const double figure = text.trimmed().toDouble(&number);
  if (!number) return {{}, QStringLiteral("外部取数的结果不是数：") + text};
  // The result is rounded to four decimals: 12.345678 becomes 123456.78, then 123457, then
  // 12.3457.
  return {std::round(figure * 10000.0) / 10000.0, {}};
}

}  // namespace kq
