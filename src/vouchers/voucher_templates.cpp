/*
 * Reads and edits the voucher templates in TBB_PZMB, each query narrowed by FilterSuffix(0). The
 * list holds distinct number and description pairs sorted by number. The lookup matches a number
 * as typed or upper-cased. The removal deletes the upper-cased spelling when it differs from the
 * typed one.
 */
#include "vouchers/voucher_templates.h"

#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"

namespace kq {

std::vector<TemplateEntry> ListTemplates(QSqlDatabase db) {
  std::vector<TemplateEntry> entries;
  QSqlQuery query(db);
  // A failed open returns an empty list, which looks the same as having no templates.
  if (!OpenOrExec(query, QStringLiteral("select distinct FPZ_NO,FPZ_DESC from TBB_PZMB ") + FilterSuffix(0), QueryMode::Open)
           .ok()) {
    return entries;
  }
  while (query.next()) {
    entries.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed()});
  }
  // Sorting compares trimmed numbers as strings, so "10" comes before "9". One number stored with
  // two descriptions gives two entries.
  std::sort(entries.begin(), entries.end(),
            [](const TemplateEntry& a, const TemplateEntry& b) { return a.number < b.number; });
  return entries;
}

bool TemplateExists(QSqlDatabase db, const QString& number) {
  QSqlQuery query(db);
  const QString trimmed = number.trimmed();
  // Both spellings are bound, so "ab12" finds rows stored as "ab12" or "AB12". The result is true
  // only when the query opens and returns a row.
  return OpenOrExec(query,
                    QStringLiteral("select FPZ_FLNO from TBB_PZMB where (FPZ_NO=? or FPZ_NO=?) ") + FilterSuffix(0),
                    QueryMode::Open, {trimmed, trimmed.toUpper()})
             .ok() &&
         query.next();
}

bool RemoveOtherSpelling(QSqlDatabase db, const QString& number) {
  const QString trimmed = number.trimmed();
  // A number that is already upper-case, such as "AB12", has no other spelling, so nothing is
  // deleted and the call succeeds.
  if (trimmed.toUpper() == trimmed) return true;
  QSqlQuery query(db);
  return OpenOrExec(query, QStringLiteral("delete from TBB_PZMB where FPZ_NO=? ") + FilterSuffix(0), QueryMode::Execute,
                    {trimmed.toUpper()})
      .ok();
}

}  // namespace kq
