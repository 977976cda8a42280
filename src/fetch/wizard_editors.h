#pragma once
// What the fetch wizard asks for a source: one editor per parameter, per item and per period
// bound the formula supplies, with captions, names and drop-down lists; and how the texts the
// author enters become the arguments of the fetch expression.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "fetch/dictionary_model.h"

namespace kq {

enum class EditorKind { List = 0, Text = 1, Year = 2, Month = 3, Quarter = 4, TenDay = 5, Week = 6, Day = 7, Date = 8 };

struct EditorSpec {
  QString name;     // the field code of a parameter or item, STAYEAR... for period bounds
  QString caption;
  EditorKind kind = EditorKind::List;
  QChar dataType;   // 'D', 'I', 'L', 'R' or 'S' for parameters and items
  bool item = false;  // takes several values
  QStringList choices;  // the fixed drop-down lines; empty for none
  QString initial;
  bool IsPeriod() const { return kind >= EditorKind::Year; }
};

// The drop-down lines of a period editor; scope is the period kind letter of the report being
// defined.
QStringList PeriodChoices(EditorKind kind, const QString& scope);

// The editor of a parameter or, taking several values, of an item.
EditorSpec FieldEditor(const QString& code, const DictField* field, bool item);

// The editors of an ordinary dictionary's source, in argument order. scope is the period kind
// letter of the report being defined; it chooses the period lists.
std::vector<EditorSpec> SourceEditors(const DictSource& source, const QString& scope);

// The editors of an outside dictionary's source from the argument entries its library lists
// (lines "key=value": kind, name, desc, datatype, dkind, staend), in their order.
std::vector<EditorSpec> ExternalEditors(const QStringList& entries, const QString& scope);

// The argument the text of an editor gives: period labels as tokens, logical values as
// True/False, "无" as nothing, a listed "value--note" as the value.
QString EditorArgument(const EditorSpec& editor, const QString& text);

// The message for text that an editor of this data type does not accept; none when it does.
std::optional<QString> InputProblem(QChar dataType, const QString& text);

// Selected rows of a value list as the item condition: runs of consecutive rows as
// first "~" last, runs separated by ";". rows are 0-based, in any order.
QString JoinSelectedRuns(const QStringList& values, std::vector<int> rows);

// A date as the wizard writes it: "yyyy.m.d".
QString WizardDate(const QDate& date);

}  // namespace kq
