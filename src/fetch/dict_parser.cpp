/*
 * Holds the parser's own state: parameter values, text variables, the context texts and the last
 * error. The dictionary lookups are virtual and here know nothing, so the lexer rejects every
 * field, parameter and object name until a derived dictionary supplies them. Variable names are
 * matched without regard to case, and each name keeps the index it was first given. The lexer and
 * parsers report every failure through RecordError, and NextToken clears the error first.
 */
#include "fetch/dict_parser.h"

#include <QSqlDatabase>
#include <algorithm>

namespace kq {

namespace {

// The non-const and const overloads do the same linear search and return the first entry whose
// name matches without regard to case.
template <typename Value>
auto FindName(std::vector<std::pair<QString, Value>>& list, const QString& name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

template <typename Value>
auto FindName(const std::vector<std::pair<QString, Value>>& list, const QString& name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

DictParser::DictParser(const QString& hostProduct) {
  if (hostProduct.compare(QLatin1String("ERP"), Qt::CaseInsensitive) == 0) {
    context_.dbCode = QStringLiteral("01");
    context_.dbYear = QStringLiteral("2002");
  }
}

DictParser::~DictParser() = default;

// These defaults make each "F", "E" or "O" identifier a lexical error unless a derived class
// overrides them.
std::optional<QChar> DictParser::FieldTypeOf(const QString&) { return std::nullopt; }

bool DictParser::ObjectExists(const QString&) { return false; }

QChar DictParser::ObjectType(const QString&) { return {}; }

std::optional<DictParser::FieldNaming> DictParser::FieldNames(const QString&) { return std::nullopt; }

QString DictParser::AliasDatabaseName(const QString& alias) {
  // An unknown connection name yields an empty text; the second argument asks for the connection
  // without opening it.
  if (!QSqlDatabase::contains(alias)) return {};
  return QSqlDatabase::database(alias, false).databaseName();
}

// Entries are never removed, so the index stays valid; setting "abc" after "ABC" updates the
// existing entry and keeps its first spelling.
int DictParser::SetVariable(const QString& name, const QVariant& value) {
  const auto found = FindName(parameters_, name);
  if (found != parameters_.end()) {
    found->second = value;
    return static_cast<int>(found - parameters_.begin());
  }
  parameters_.emplace_back(name, value);
  return static_cast<int>(parameters_.size()) - 1;
}

void DictParser::SetTextVariable(const QString& name, const QString& text) {
  const auto found = FindName(textVariables_, name);
  if (found != textVariables_.end()) {
    found->second = text;
  } else {
    textVariables_.emplace_back(name, text);
  }
}

QVariant DictParser::GetVariable(const QString& name) const {
  const auto found = FindName(parameters_, name);
  return found == parameters_.end() ? QVariant() : found->second;
}

QString DictParser::GetTextVariable(const QString& name) const {
  const auto found = FindName(textVariables_, name);
  return found == textVariables_.end() ? QString() : found->second;
}

// An error at an earlier position than the kept one is dropped; for example, with a syntax error
// kept at 5, a lexer error at 5 replaces it, but a syntax error at 5 after a lexer error at 5 does
// not.
void DictParser::RecordError(int code, int position, const QString& text, bool lexical) {
  if (!errorText_.isEmpty() && position < errorPos_) return;
  if (!errorText_.isEmpty() && position == errorPos_ && errorLexical_ && !lexical) return;
  errorLexical_ = lexical;
  errorCode_ = code;
  errorPos_ = position;
  errorText_ = text;
}

void DictParser::ClearError() {
  errorCode_ = 0;
  errorPos_ = 0;
  errorText_.clear();
  errorLexical_ = false;
}

}  // namespace kq
