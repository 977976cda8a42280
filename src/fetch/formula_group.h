#pragma once
// The fetch wizard's change of the parameters several fetch calls share: the calls of one
// database grouped with their sources, the parameters, items and period editors common to
// them, and each call rewritten with the values the author gave.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "env/result.h"
#include "fetch/dictionary_model.h"
#include "fetch/wizard_editors.h"

namespace kq {

struct GroupedFormula {
  int index = 0;  // in the wizard's formula list
  const DictSource* source = nullptr;
};

using SourceLookup = std::function<const DictSource*(const QString& code)>;

// The calls of `database` (compared without regard to case) whose source the lookup knows,
// in list order.
std::vector<GroupedFormula> FormulaGroup(const QStringList& formulas, const QString& database,
                                         const SourceLookup& lookup);

enum class CommonItemKind { Parameter = 1, Item = 2, Period = 3 };

struct CommonItem {
  QString code;  // the field code; empty for the period line
  QString text;  // "[code]description", or "时间参数"
  CommonItemKind kind = CommonItemKind::Parameter;
  const DictField* field = nullptr;
};

// Every parameter of the group's sources, then every item, each once, then "时间参数" when
// any source takes its period from the arguments.
std::vector<CommonItem> CommonItems(const std::vector<GroupedFormula>& group);

// The editors of the ticked items in order; the period line gives the period editors of the
// finest level any source of the group asks for.
std::vector<EditorSpec> CommonEditors(const std::vector<CommonItem>& ticked, const std::vector<GroupedFormula>& group,
                                      const QString& scope);

// The arguments the editors give, by editor name in upper case.
using CommonValues = std::map<QString, QString>;

// The call with the given parameters, items and period replaced and its wrapper set by the
// source's value type. A month or day token that cannot be turned into the quarter or ten-day
// the source needs is a failure. `today` resolves 本月, 上月, 本日 and 上日 there.
Result<QString> RewriteGroupFormula(const QString& formula, const DictSource& source, const CommonValues& values,
                                    const QDate& today);

}  // namespace kq
