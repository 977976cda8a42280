#pragma once
// A statement or condition with the values of its "?" placeholders.

#include <QString>
#include <QVariantList>

namespace kq {

struct BoundSql {
  QString sql;
  QVariantList values;  // in placeholder order
};

}  // namespace kq
