/*
 * Default SQL text fragments of a source dialect: quoting, null tests, literal concatenation,
 * typed value selects, joins and unions, plus a helper for the main table's alias. The factories
 * pick a dialect object from a product or a kind letter, or return null where a kind has none.
 */
#include "fetch/source_dialect.h"

#include "fetch/source_dialects.h"

#include <algorithm>

namespace kq {

namespace {

bool HasQuote(const QString& text) {
  return text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('"'));
}

bool MayStandInIdentifier(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Requires a non-empty name that does not start with a digit and holds only letters, digits or
// '_'; isLetterOrNumber also admits non-ASCII letters.
bool IsIdentifier(const QString& text) {
  return !text.isEmpty() && !text.front().isDigit() && std::all_of(text.begin(), text.end(), MayStandInIdentifier);
}

}  // namespace

QString SourceDialect::DateLiteral(const QString& x) const { return x; }

// Drops the first and last characters without checking that they are quotes; fewer than two
// characters gives an empty string.
QString SourceDialect::Unquote(const QString& x) const { return x.size() < 2 ? QString() : x.mid(1, x.size() - 2); }

// Doubles embedded quotes: O'Brien becomes 'O''Brien'.
QString SourceDialect::QuoteString(const QString& x) const {
  QString doubled = x;
  doubled.replace(QLatin1String("'"), QLatin1String("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SourceDialect::IsNullTest(const QString& x) const { return x + QLatin1String(" IS NULL"); }

QString SourceDialect::IsNotNullTest(const QString& x) const { return x + QLatin1String(" IS NOT NULL"); }

// Together with ConcatRight, merges two quoted literals into one: "'ab'" and "'cd'" become "'ab"
// and "cd'", which join as "'abcd'". A quote anywhere in the operand triggers the trim.
QString SourceDialect::ConcatLeft(const QString& a) { return HasQuote(a) ? a.chopped(1) : a; }

QString SourceDialect::ConcatRight(const QString& b) { return HasQuote(b) ? b.mid(1) : b; }

QString SourceDialect::ValueSelect(QChar kind, const QString& x) const {
  switch (kind.unicode()) {
    case 'D': return QStringLiteral("Select 0,0,'0', MAX(%1) As DateTimeValue,0").arg(x);
    case 'I': return QStringLiteral("Select SUM(%1) As IntValue,0,'0',12/31/1899,0").arg(x);
    case 'L': return QStringLiteral("Select 0,0,'0',12/31/1899, MAX(%1) As LogicValue").arg(x);
    case 'R': return QStringLiteral("Select 0,SUM(%1) As RealValue,'0',12/31/1899,0").arg(x);
    case 'S': return QStringLiteral("Select 0,0, MAX(%1) As StrValue,12/31/1899,0").arg(x);
    default: return {};
  }
}

void SourceDialect::BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                      QString& from) const {
  BuildJoinChain(lines, mainTable, where, from, false);
}

void SourceDialect::AppendUnion(const QString& statement, QString& query) const {
  // The separator goes only between statements.
  if (!query.isEmpty()) query += QLatin1String("\r\nUnion\r\n");
  query += statement;
}

// Reverses the table name; if the result is not an identifier, other characters become '_' and
// "T_" is prefixed: "dbo.T1" gives "T_1T_obd".
QString MainTableAlias(const QString& mainTable) {
  QString alias = mainTable;
  std::reverse(alias.begin(), alias.end());
  if (IsIdentifier(alias)) return alias;
  for (QChar& c : alias) {
    if (!MayStandInIdentifier(c)) c = QLatin1Char('_');
  }
  return QStringLiteral("T_") + alias;
}

std::optional<SqlProduct> SourceProductOf(QChar kindLetter) {
  switch (kindLetter.unicode()) {
    case 'B': return SqlProduct::Db2;
    case 'M': return SqlProduct::MsSql;
    case 'O': return SqlProduct::Oracle;
    case 'Y': return SqlProduct::Sybase;
    default: return std::nullopt;
  }
}

std::unique_ptr<SourceDialect> MakeSourceDialect(SqlProduct product) {
  switch (product) {
    case SqlProduct::Db2: return std::make_unique<Db2SourceDialect>();
    case SqlProduct::MsSql: return std::make_unique<MsSqlSourceDialect>();
    case SqlProduct::Oracle: return std::make_unique<OracleSourceDialect>();
    case SqlProduct::Sybase: return std::make_unique<SybaseSourceDialect>();
    default: return nullptr;
  }
}

// B, M, O and Y map to their products; I, N and T get no dialect; every other letter, unknown ones
// included, gets the local dialect.
std::unique_ptr<SourceDialect> MakeSourceDialect(QChar kindLetter) {
  if (const std::optional<SqlProduct> product = SourceProductOf(kindLetter)) return MakeSourceDialect(*product);
  switch (kindLetter.unicode()) {
    case 'I':
    case 'N':
    case 'T': return nullptr;
    default: return std::make_unique<LocalSourceDialect>();
  }
}

}  // namespace kq
