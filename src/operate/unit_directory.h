#pragma once
// Every unit with its tag and every group's listed members, read once (two statements), so
// that a batch over many consolidating units finds their members without asking again.
// Members follow the rules of the summation and elimination statements (schema/units.h): a
// "D" unit's members are the known units whose code begins with its code, other than itself
// for the summation and itself included for the elimination; a group's are its TBB_DWFZ rows.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "env/result.h"
#include "schema/units.h"

namespace kq {

class UnitDirectory {
 public:
  static Result<UnitDirectory> Read(QSqlDatabase db);

  bool contains(const QString& unit) const { return tags_.contains(unit.trimmed()); }
  QString name(const QString& unit) const { return names_.value(unit.trimmed()); }
  // In code order; none for a unit the purpose gives no members.
  QStringList members(const QString& unit, MemberPurpose purpose) const;

 private:
  QStringList codes_;                  // every TBB_DW code, in code order
  QHash<QString, QString> tags_;       // code -> FDW_TAG, upper case
  QHash<QString, QString> names_;      // code -> FDW_NAME
  QHash<QString, QStringList> groups_; // FDW_ZNO -> its FDW_NO rows, in code order
};

}  // namespace kq
