#pragma once
// The stored voucher templates (TBB_PZMB) by number: the list to choose from and the numbers
// taken in either spelling, typed or upper-cased.

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace kq {

struct TemplateEntry {
  QString number;       // FPZ_NO
  QString description;  // FPZ_DESC
};

// One entry per template number and description, in number order.
std::vector<TemplateEntry> ListTemplates(QSqlDatabase db);
// A template numbered `number` as typed or upper-cased; a failing look-up finds none.
bool TemplateExists(QSqlDatabase db, const QString& number);
// Removes the upper-cased spelling of `number` when it differs from the typed one, so that a
// template saved as "ab12" replaces "AB12". Returns success.
bool RemoveOtherSpelling(QSqlDatabase db, const QString& number);

}  // namespace kq
