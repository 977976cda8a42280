/*
 * Turns a period token into the Chinese display name of a reference, given the kind index of the
 * source report. PeriodName first names the tokens shared by several kinds, then hands the token
 * to one formatter per kind. Each formatter recognizes "BN" or "QN" followed by a digit, "BNBY",
 * and bracketed absolute tokens, reading fixed character positions; any other token is returned as
 * written.
 */
#include "calc/descriptions.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Characters from..to of the token, 1-based and inclusive; shorter when the token is.
QString Chars(const QString& token, int from, int to) { return token.mid(from - 1, to - from + 1); }

QString TenDayName(const QString& number) {
  // Any number other than 2 or 3, including text toInt cannot read (0), names the first ten-day
  // period.
  switch (number.trimmed().toInt()) {
    case 2: return QStringLiteral("中");
    case 3: return QStringLiteral("下");
    default: return QStringLiteral("上");
  }
}

// "BN" or "QN" followed by a digit: a period of this or last year by its number.
bool HasNumberedPrefix(const QString& token, QStringView prefix) {
  // The digit requirement keeps tokens such as "BNSQ", "BNBY" or "QNTQ" out of the numbered
  // branches.
  return token.startsWith(prefix) && token.size() > prefix.size() && token[prefix.size()].isDigit();
}

bool IsAbsolute(const QString& token) { return token.startsWith(u'['); }

QString QuarterName(const QString& token) {
  // The quarter sits at character 4: "BN03" gives "本年第3季".
  if (HasNumberedPrefix(token, u"BN"_s)) return u"本年第"_s + Chars(token, 4, 4) + u"季"_s;
  if (HasNumberedPrefix(token, u"QN"_s)) return u"去年第"_s + Chars(token, 4, 4) + u"季"_s;
  // Characters 2 to 5 are the year and 7 the quarter: "[200402]" gives "2004年第2季".
  if (IsAbsolute(token)) return Chars(token, 2, 5) + u"年第"_s + Chars(token, 7, 7) + u"季"_s;
  return token;
}

QString MonthName(const QString& token, ServiceSet set) {
  // Each of these two tokens is named only under its own ServiceSet; under the other it falls
  // through every branch and is shown as written.
  if (set == ServiceSet::Editor && token == u"QNSQ"_s) return QStringLiteral("去年上期");
  if (set == ServiceSet::Dialogs && token == u"QNSY"_s) return QStringLiteral("去年上月");
  if (token == u"JLJ"_s) return QStringLiteral("季累计");
  if (token == u"NLJ"_s) return QStringLiteral("年累计");
  if (HasNumberedPrefix(token, u"BN"_s)) return u"本年"_s + Chars(token, 3, 4) + u"月"_s;
  if (HasNumberedPrefix(token, u"QN"_s)) return u"去年"_s + Chars(token, 3, 4) + u"月"_s;
  // "[200403]" gives "2004年03月".
  if (IsAbsolute(token)) return Chars(token, 2, 5) + u"年"_s + Chars(token, 6, 7) + u"月"_s;
  return token;
}

QString TenDayPeriodName(const QString& token) {
  // Character 6 is the ten-day number: "BNBY02" gives "本年本月中旬".
  if (token.startsWith(u"BNBY"_s)) return u"本年本月"_s + TenDayName(Chars(token, 6, 6)) + u"旬"_s;
  if (HasNumberedPrefix(token, u"BN"_s))
    return u"本年"_s + Chars(token, 3, 4) + u"月"_s + TenDayName(Chars(token, 6, 6)) + u"旬"_s;
  if (IsAbsolute(token))
    return Chars(token, 2, 5) + u"年"_s + Chars(token, 6, 7) + u"月"_s + TenDayName(Chars(token, 8, 9)) + u"旬"_s;
  return token;
}

QString WeekName(const QString& token) {
  if (HasNumberedPrefix(token, u"BN"_s)) return u"本年第"_s + Chars(token, 3, 4) + u"周"_s;
  if (HasNumberedPrefix(token, u"QN"_s)) return u"去年第"_s + Chars(token, 3, 4) + u"周"_s;
  if (IsAbsolute(token)) return Chars(token, 2, 5) + u"年第"_s + Chars(token, 6, 7) + u"周"_s;
  return token;
}

QString DayName(const QString& token) {
  if (token.startsWith(u"BNBY"_s)) return u"本年本月"_s + Chars(token, 5, 6) + u"日"_s;
  // Month at characters 3 and 4, day at 5 and 6: "BN0305" gives "本年03月05日".
  if (HasNumberedPrefix(token, u"BN"_s)) return u"本年"_s + Chars(token, 3, 4) + u"月"_s + Chars(token, 5, 6) + u"日"_s;
  if (IsAbsolute(token))
    return Chars(token, 2, 5) + u"年"_s + Chars(token, 6, 7) + u"月"_s + Chars(token, 8, 9) + u"日"_s;
  return token;
}

}  // namespace

int PeriodKindIndex(const QString& kind) {
  static const QString kKinds = QStringLiteral("NJYXZR");
  const QString letter = kind.trimmed();
  // Empty or multi-letter text gives -1, and indexOf also gives -1 for an unknown letter.
  if (letter.size() != 1) return -1;
  return int(kKinds.indexOf(letter));
}

QString PeriodName(int kindIndex, const QString& token, ServiceSet set) {
  // "TQ" is named for every index, even an unknown one; the three relative tokens below only for
  // kinds 1 to 5, so for annual reports "SQ" falls through and is shown as written.
  if (token == u"TQ"_s) return QStringLiteral("同期");
  if (kindIndex >= 1 && kindIndex <= 5) {
    if (token == u"QNTQ"_s) return QStringLiteral("去年同期");
    if (token == u"SQ"_s) return QStringLiteral("上期");
    if (token == u"BNSQ"_s) return QStringLiteral("本年上期");
  }
  switch (kindIndex) {
    // For annual reports only "QN" has a name.
    case 0: return token == u"QN"_s ? QStringLiteral("去年") : token;
    case 1: return QuarterName(token);
    case 2: return MonthName(token, set);
    case 3: return TenDayPeriodName(token);
    case 4: return WeekName(token);
    case 5: return DayName(token);
    default: return token;
  }
}

}  // namespace kq
