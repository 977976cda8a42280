/*
 * Builds SQL conditions for item value lists and tidies generated WHERE clauses. ExpandItemValues
 * splits a value list at ";" and treats "from~to" as a range. ItemWriter writes each value in the
 * comparison form its mode selects, and the parts are joined with Or. An empty list becomes "1=1",
 * and TidyWhere removes those placeholders after upper-casing the SQL outside its quoted literals.
 */
#include "fetch/fetch_sql_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace kq {

namespace {

// Doubling the quote keeps it literal: O'Brien becomes O''Brien.
QString Doubled(QString text, QChar quote) { return text.replace(quote, QString(2, quote)); }

bool IsNumber(const QString& text) {
  bool ok = false;
  text.toDouble(&ok);
  return ok;
}

struct Range {
  QString from;
  QString to;
};

class ItemWriter {
 public:
  ItemWriter(int mode, const QString& column, const SourceDialect& dialect) : mode_(mode), c_(column), dialect_(dialect) {}

  QString Single(const QString& value) const {
    switch (mode_) {
      // Mode 1 needs at least one more character after the value, so '1001' matches 10011 but not
      // 1001 itself.
      case 1: return QStringLiteral("(%1 like '%2_%')").arg(c_, Text(value));
      // Mode 2 also matches the value itself.
      case 2: return QStringLiteral("%1 Like '%2%'").arg(c_, Text(value));
      case 3:
      case 4:
      // Modes 3 to 5 write numbers bare and leave other text to the dialect's quoting.
      case 5: return QStringLiteral("(%1=%2)").arg(c_, Bare(value));
      case 6: return QStringLiteral("%1=\"%2\"").arg(c_, Doubled(value, QLatin1Char('"')));
      default: return QStringLiteral("(%1='%2')").arg(c_, Text(value));
    }
  }

  QString Ranged(const Range& range) const {
    const QString a = Text(range.from);
    const QString b = Text(range.to);
    const QString la = QString::number(range.from.size());
    const QString lb = QString::number(range.to.size());
    const QString one = QStringLiteral("1");
    switch (mode_) {
      case 1:
        // Example for "1001~1003": the first 4 characters must lie from '1001' to '1003', and the
        // 5th character must not be empty, which mirrors mode 1's "one more character".
        return dialect_.SubStr(c_, one, la) + QStringLiteral(">='") + a + QStringLiteral("' And ") +
               dialect_.SubStr(c_, one, lb) + QStringLiteral("<='") + b + QStringLiteral("' And (") +
               dialect_.SubStr(c_, QString::number(range.from.size() + 1), one) + QStringLiteral("<>'' Or ") +
               dialect_.SubStr(c_, QString::number(range.to.size() + 1), one) + QStringLiteral("<>'')");
      case 2:
        // The same prefix comparison as mode 1, without needing a further character.
        return dialect_.SubStr(c_, one, la) + QStringLiteral(">='") + a + QStringLiteral("' And ") +
               dialect_.SubStr(c_, one, lb) + QStringLiteral("<='") + b + QLatin1Char('\'');
      case 3:
      case 4:
      case 5: return QStringLiteral("(%1>=%2 And %1<=%3)").arg(c_, Bare(range.from), Bare(range.to));
      case 6:
        return QStringLiteral("(%1>=\"%2\" And %1<=\"%3\")")
            .arg(c_, Doubled(range.from, QLatin1Char('"')), Doubled(range.to, QLatin1Char('"')));
      default: return QStringLiteral("(%1>='%2' And %1<='%3')").arg(c_, a, b);
    }
  }

 private:
  static QString Text(const QString& value) { return Doubled(value, QLatin1Char('\'')); }
  QString Bare(const QString& value) const { return IsNumber(value) ? value.trimmed() : dialect_.QuoteString(value); }

  int mode_;
  QString c_;
  const SourceDialect& dialect_;
};

// Upper case outside single- and double-quoted literals.
QString UpperOutsideQuotes(const QString& sql) {
  QString result;
  result.reserve(sql.size());
  QChar quote;
  // A quote runs until the same character appears again, so a double quote inside single quotes is
  // copied as it is.
  for (const QChar c : sql) {
    if (quote.isNull()) {
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) quote = c;
      result += quote.isNull() ? c.toUpper() : c;
    } else {
      if (c == quote) quote = QChar();
      result += c;
    }
  }
  return result;
}

}  // namespace

QString ExpandItemValues(const QString& values, int mode, const QString& column, const SourceDialect& dialect) {
  const ItemWriter writer(mode, column, dialect);
  QStringList instances;
  // Empty parts are skipped, so "a;;b" gives two conditions. A range splits at its first "~".
  for (const QString& value : values.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype tilde = value.indexOf(QLatin1Char('~'));
    instances << (tilde < 0 ? writer.Single(value) : writer.Ranged({value.left(tilde), value.mid(tilde + 1)}));
  }
  // "1=1" keeps the condition valid wherever it is placed, and TidyWhere later removes it.
  if (instances.isEmpty()) return QStringLiteral("1=1");
  return QLatin1Char('(') + instances.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}

QString TidyWhere(const QString& sql) {
  // The patterns are upper-case because the text is upper-cased before they are applied.
  static const QRegularExpression trueAnd(QStringLiteral("\\s*\\bAND 1=1\\b\\s*"));
  static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"));
  static const QRegularExpression leadingTrue(QStringLiteral("\\b1=1 AND\\b\\s*"));
  QString text = UpperOutsideQuotes(sql);
  text.replace(trueAnd, QStringLiteral(" "));
  text = text.trimmed();
  // Only the first WHERE is considered.
  const QRegularExpressionMatch match = where.match(text);
  if (!match.hasMatch()) return text;
  const QString before = text.left(match.capturedStart()).trimmed();
  QString after = text.mid(match.capturedEnd()).trimmed();
  // A WHERE with nothing after it is dropped along with it.
  if (after.isEmpty()) return before;
  const QRegularExpressionMatch first = leadingTrue.match(after);
  // The first "1=1 AND" is removed. Example: "WHERE 1=1 AND A=1 AND 1=1" first loses " AND 1=1",
  // then this step leaves "WHERE A=1".
  if (first.hasMatch()) after = (after.left(first.capturedStart()) + after.mid(first.capturedEnd())).trimmed();
  return before + QStringLiteral(" WHERE ") + after;
}

}  // namespace kq
