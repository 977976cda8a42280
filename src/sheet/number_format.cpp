/*
 * Turns a cell value and a spreadsheet-style number format into display text. FormatNumber and
 * FormatValue split the format on unquoted semicolons into sections and pick the section that fits
 * the value's sign, zero, or text. Tokenize breaks that section into placeholders, point, commas,
 * percent, exponent, literals and @. FormatSection then makes two passes over the tokens: the
 * first finds where the integer part, the fraction and the exponent begin, and the second scales
 * and rounds the value and lays its digits into the placeholders. An empty or "General" format, or
 * a General token, goes to GeneralNumber instead.
 */
#include "sheet/number_format.h"

#include "sheet/internal/functions.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kq {

namespace {

// One lexical unit of a section. Tokenize merges consecutive literal characters into a single
// Literal token.
struct FormatToken {
  enum class Kind { Digit, Point, Comma, Percent, Exponent, Literal, TextPlaceholder, General };
  Kind kind;
  QChar ch;      // Digit: '0', '#' or '?'; Exponent: '+' or '-'
  QString text;  // Literal
};

using TokenKind = FormatToken::Kind;

// Splits on ';' outside double quotes and not escaped by a backslash. Quotes and escapes stay in
// the section text for Tokenize. A trailing ';' yields an empty last section, e.g. "0;" gives
// {"0", ""}.
std::vector<QString> SplitSections(const QString& format) {
  std::vector<QString> sections;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar ch = format[i];
    if (ch == u'"') quoted = !quoted;
    // The escaped character is copied together with its backslash, so an escaped ';' or '"'
    // neither ends a section nor flips the quote state.
    if (!quoted && ch == u'\\' && i + 1 < format.size()) {
      current += ch;
      current += format[++i];
      continue;
    }
    if (!quoted && ch == u';') {
      sections.push_back(current);
      current.clear();
      continue;
    }
    current += ch;
  }
  sections.push_back(current);
  return sections;
}

std::vector<FormatToken> Tokenize(const QString& section) {
  std::vector<FormatToken> tokens;
  auto literal = [&tokens](const QString& text) {
    if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
      tokens.back().text += text;
    } else {
      tokens.push_back({TokenKind::Literal, QChar(), text});
    }
  };
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar ch = section[i];
    if (ch == u'"') {
      // An unterminated quote runs to the end of the section.
      const qsizetype end = section.indexOf(u'"', i + 1);
      const qsizetype stop = end < 0 ? section.size() : end;
      literal(section.mid(i + 1, stop - i - 1));
      i = stop;
    } else if (ch == u'\\' && i + 1 < section.size()) {
      literal(QString(section[++i]));
    } else if (ch == u'_' && i + 1 < section.size()) {
      ++i;
      literal(QStringLiteral(" "));
    } else if (ch == u'*' && i + 1 < section.size()) {
      ++i;  // fill character: the grid shows nothing extra
    } else if (ch == u'[') {
      const qsizetype end = section.indexOf(u']', i);
      i = end < 0 ? section.size() : end;
    } else if (ch == u'0' || ch == u'#' || ch == u'?') {
      tokens.push_back({TokenKind::Digit, ch, {}});
    } else if (ch == u'.') {
      tokens.push_back({TokenKind::Point, ch, {}});
    } else if (ch == u',') {
      tokens.push_back({TokenKind::Comma, ch, {}});
    } else if (ch == u'%') {
      tokens.push_back({TokenKind::Percent, ch, {}});
    } else if ((ch == u'E' || ch == u'e') && i + 1 < section.size() &&
               (section[i + 1] == u'+' || section[i + 1] == u'-')) {
      tokens.push_back({TokenKind::Exponent, section[++i], {}});
    } else if (ch == u'@') {
      tokens.push_back({TokenKind::TextPlaceholder, ch, {}});
    } else if (section.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
      tokens.push_back({TokenKind::General, ch, {}});
      i += 6;
    } else {
      literal(QString(ch));
    }
  }
  return tokens;
}

QString GeneralNumber(double value) {
  if (value == 0) return QStringLiteral("0");
  std::array<char, 40> buffer{};
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e11 || magnitude < 1e-9) {
    std::snprintf(buffer.data(), buffer.size(), "%.5E", value);
  } else {
    std::snprintf(buffer.data(), buffer.size(), "%.10G", value);
  }
  QString text = QString::fromLatin1(buffer.data());
  const qsizetype e = text.indexOf(u'E');
  if (e < 0) return text;
  QString mantissa = text.left(e);
  if (mantissa.contains(u'.')) {
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
  }
  QString exponent = text.mid(e + 2);
  while (exponent.size() > 2 && exponent.startsWith(u'0')) exponent.remove(0, 1);
  return mantissa + u'E' + text[e + 1] + exponent;
}

// Inserts a comma before each group of three digits counted from the right, e.g. "1234567" gives
// "1,234,567".
QString GroupThousands(const QString& digits) {
  QString grouped;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += u',';
    grouped += digits[i];
  }
  return grouped;
}

// Formats a non-negative number with one section's tokens.
QString FormatSection(double value, const std::vector<FormatToken>& tokens) {
  // First pass: it records the first point and the first exponent, and the last digit placeholder
  // before either. A point after the exponent is ignored.
  qsizetype pointAt = -1;
  qsizetype exponentAt = -1;
  qsizetype firstDigit = -1;
  qsizetype lastIntDigit = -1;
  int percents = 0;
  for (qsizetype i = 0; i < static_cast<qsizetype>(tokens.size()); ++i) {
    const FormatToken& token = tokens[i];
    // A General token anywhere makes the whole section format as General.
    if (token.kind == TokenKind::General) return GeneralNumber(value);
    if (token.kind == TokenKind::Percent) ++percents;
    if (token.kind == TokenKind::Point && pointAt < 0 && exponentAt < 0) pointAt = i;
    if (token.kind == TokenKind::Exponent && exponentAt < 0) exponentAt = i;
    if (token.kind == TokenKind::Digit) {
      if (firstDigit < 0) firstDigit = i;
      if (pointAt < 0 && exponentAt < 0) lastIntDigit = i;
    }
  }
  const qsizetype numberEnd = exponentAt >= 0 ? exponentAt : static_cast<qsizetype>(tokens.size());
  const qsizetype intEnd = pointAt >= 0 ? pointAt : numberEnd;
  // With no digit placeholder and no point, the value itself is not shown: only the literals and %
  // signs are.
  if (firstDigit < 0 && pointAt < 0) {
    QString text;  // no placeholders: the literals alone
    for (const FormatToken& token : tokens) {
      if (token.kind == TokenKind::Literal) text += token.text;
      if (token.kind == TokenKind::Percent) text += u'%';
    }
    return text;
  }
  bool thousands = false;
  int scaleCommas = 0;
  int intZeros = 0;
  int fracDigits = 0;
  for (qsizetype i = 0; i < numberEnd; ++i) {
    const FormatToken& token = tokens[i];
    if (token.kind == TokenKind::Comma && i < intEnd) {
      // A comma between the first and last integer placeholders turns on grouping. A comma after
      // the last integer placeholder divides by 1000 instead, e.g. "#,##0," shows 1234567 as
      // "1,235".
      if (i > firstDigit && i < lastIntDigit) thousands = true;
      else if (i > lastIntDigit && lastIntDigit >= 0) ++scaleCommas;
    }
    if (token.kind == TokenKind::Digit && i < intEnd && token.ch == u'0') ++intZeros;
    // Fraction placeholders are the digits after the point and before the exponent. Without a
    // point, intEnd equals numberEnd, so none are counted.
    if (token.kind == TokenKind::Digit && i > intEnd) ++fracDigits;
  }
  // Each % multiplies by 100, and each scaling comma divides by 1000.
  value *= std::pow(100.0, percents);
  value /= std::pow(1000.0, scaleCommas);
  // Enough "%" signs scale any number past the largest double.
  if (!std::isfinite(value)) return ErrorText(ErrorCode::Num);

  int exponent = 0;
  // In scientific form the exponent leaves as many integer digits as there are integer
  // placeholders. E.g. 12345 with "0.00E+00" gives exponent 4 and mantissa 1.23. If rounding
  // reaches 10^intPlaces, as 9996 does (9.996 becomes 10.00), the exponent is raised by one and
  // the mantissa recomputed as 1.00.
  if (exponentAt >= 0 && value != 0) {
    int intPlaces = 0;
    for (qsizetype i = 0; i < intEnd; ++i) intPlaces += tokens[i].kind == TokenKind::Digit ? 1 : 0;
    intPlaces = std::max(intPlaces, 1);
    exponent = static_cast<int>(std::floor(std::log10(value))) - (intPlaces - 1);
    double mantissa = DecimalRound(value / std::pow(10.0, exponent), fracDigits, RoundMode::HalfAwayFromZero);
    if (mantissa >= std::pow(10.0, intPlaces)) {
      ++exponent;
      mantissa = DecimalRound(value / std::pow(10.0, exponent), fracDigits, RoundMode::HalfAwayFromZero);
    }
    value = mantissa;
  } else {
    value = DecimalRound(value, fracDigits, RoundMode::HalfAwayFromZero);
  }
  std::array<char, 400> buffer{};
  // %.*f gives exactly fracDigits decimals. A lone "0" integer part is cleared so that '#' shows
  // nothing below one. The digits are then padded to the count of '0' placeholders, e.g. 0.5 gives
  // ".50" under "#.00" but "0.50" under "0.00".
  std::snprintf(buffer.data(), buffer.size(), "%.*f", fracDigits, value);
  const QString fixed = QString::fromLatin1(buffer.data());
  const qsizetype dot = fixed.indexOf(u'.');
  QString intDigits = dot < 0 ? fixed : fixed.left(dot);
  QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
  if (intDigits == u"0") intDigits.clear();
  while (intDigits.size() < intZeros) intDigits.prepend(u'0');

  // Integer part, filled from the right; the leftmost placeholder takes the excess digits.
  QString intText;
  // When grouping, only the literals before the first placeholder and those after the last integer
  // placeholder are kept around the grouped digits.
  if (thousands) {
    for (qsizetype i = 0; i < intEnd && i < firstDigit; ++i) {
      if (tokens[i].kind == TokenKind::Literal) intText += tokens[i].text;
    }
    intText += GroupThousands(intDigits);
    for (qsizetype i = std::max<qsizetype>(lastIntDigit + 1, 0); i < intEnd; ++i) {
      if (tokens[i].kind == TokenKind::Literal) intText += tokens[i].text;
    }
  } else {
    // Walks the integer tokens from right to left, handing out digits from the right. Each
    // placeholder takes one digit, the leftmost takes whatever remains, and a '?' with no digit
    // shows a space. E.g. 12345 with "0-00" gives "123-45".
    qsizetype remaining = intDigits.size();
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
      const FormatToken& token = tokens[i];
      if (token.kind == TokenKind::Literal) {
        intText.prepend(token.text);
      } else if (token.kind == TokenKind::Percent) {
        intText.prepend(u'%');
      } else if (token.kind == TokenKind::Digit) {
        if (i == firstDigit) {
          intText.prepend(intDigits.left(remaining));
          if (remaining == 0 && token.ch == u'?') intText.prepend(u' ');
          remaining = 0;
        } else if (remaining > 0) {
          intText.prepend(intDigits[--remaining]);
        } else if (token.ch == u'?') {
          intText.prepend(u' ');
        }
      }
    }
    // When no digit placeholder comes before the point, as in ".00", the integer digits still go
    // in front: 1.5 shows "1.50".
    if (firstDigit < 0 || firstDigit >= intEnd) intText.prepend(intDigits.left(remaining));
  }

  // Fraction: trailing zeros drop under '#', become spaces under '?'.
  std::vector<QChar> placeholders;
  for (qsizetype i = intEnd + 1; i < numberEnd; ++i) {
    if (tokens[i].kind == TokenKind::Digit) placeholders.push_back(tokens[i].ch);
  }
  // Only trailing zeros change: the scan stops at the first non-zero digit or at a '0'
  // placeholder. A null QChar marks a dropped digit, which output skips. E.g. 1.5 with "0.0#"
  // gives "1.5", and with "0.0?" gives "1.5 ".
  for (qsizetype i = fraction.size() - 1; i >= 0; --i) {
    if (fraction[i] != u'0' || placeholders[i] == u'0') break;
    fraction[i] = placeholders[i] == u'?' ? QChar(u' ') : QChar();
  }
  QString text = intText;
  qsizetype fractionIndex = 0;
  // Second half: everything from the point onwards. Fraction digits are consumed in order by the
  // fraction placeholders, and only the first point prints.
  for (qsizetype i = intEnd; i < static_cast<qsizetype>(tokens.size()); ++i) {
    const FormatToken& token = tokens[i];
    // The exponent shows 'E', then '-' when negative or '+' only under E+, then at least as many
    // digits as there are placeholders after it. After that only literals and % are copied, and
    // output stops.
    if (i == exponentAt) {
      int expDigits = 0;
      for (qsizetype j = i + 1; j < static_cast<qsizetype>(tokens.size()); ++j) {
        expDigits += tokens[j].kind == TokenKind::Digit ? 1 : 0;
      }
      text += u'E';
      if (exponent < 0) text += u'-';
      else if (token.ch == u'+') text += u'+';
      text += QString::number(std::abs(exponent)).rightJustified(std::max(expDigits, 1), u'0');
      for (qsizetype j = i + 1; j < static_cast<qsizetype>(tokens.size()); ++j) {
        if (tokens[j].kind == TokenKind::Literal) text += tokens[j].text;
        if (tokens[j].kind == TokenKind::Percent) text += u'%';
      }
      break;
    }
    switch (token.kind) {
      case TokenKind::Point:
        if (i == pointAt) text += u'.';
        break;
      case TokenKind::Digit:
        if (i > intEnd && fractionIndex < fraction.size()) {
          const QChar digit = fraction[fractionIndex++];
          if (!digit.isNull()) text += digit;
        }
        break;
      case TokenKind::Literal: text += token.text; break;
      case TokenKind::Percent: text += u'%'; break;
      default: break;
    }
  }
  return text;
}

// Text section: the literals, with the cell text at each @. All other tokens are dropped.
QString FormatTextSection(const QString& text, const std::vector<FormatToken>& tokens) {
  QString result;
  for (const FormatToken& token : tokens) {
    if (token.kind == TokenKind::Literal) result += token.text;
    if (token.kind == TokenKind::TextPlaceholder) result += text;
  }
  return result;
}

bool HasTextPlaceholder(const std::vector<FormatToken>& tokens) {
  for (const FormatToken& token : tokens) {
    if (token.kind == TokenKind::TextPlaceholder) return true;
  }
  return false;
}

}  // namespace

bool IsGeneralFormat(const QString& numberFormat) {
  return numberFormat.isEmpty() || numberFormat.compare(u"General", Qt::CaseInsensitive) == 0;
}

QString FormatNumber(double value, const QString& numberFormat) {
  if (IsGeneralFormat(numberFormat)) return GeneralNumber(value);
  const std::vector<QString> sections = SplitSections(numberFormat);
  // A negative value with a second section is formatted by its magnitude, so that section supplies
  // any sign itself, e.g. "0;(0)" shows -5 as "(5)". Zero uses a third section when there is one.
  if (value < 0 && sections.size() >= 2) return FormatSection(-value, Tokenize(sections[1]));
  if (value == 0 && sections.size() >= 3) return FormatSection(0, Tokenize(sections[2]));
  const std::vector<FormatToken> tokens = Tokenize(sections[0]);
  const QString text = FormatSection(std::fabs(value), tokens);
  if (value >= 0) return text;
  // A single section shows the minus sign, unless the value rounds to zero.
  for (QChar ch : text) {
    if (ch >= u'1' && ch <= u'9') return u'-' + text;
  }
  return text;
}

// Logical and error values ignore the format. Text uses a fourth section when there is one, or the
// only section if it holds @. Otherwise the text shows unchanged.
QString FormatValue(const CellValue& value, const QString& numberFormat) {
  switch (value.type()) {
    case ValueType::Empty: return {};
    case ValueType::Number: return FormatNumber(value.asNumber(), numberFormat);
    case ValueType::Logical:
    case ValueType::Error: return value.toString();
    case ValueType::Text: break;
  }
  if (IsGeneralFormat(numberFormat)) return value.asText();
  const std::vector<QString> sections = SplitSections(numberFormat);
  if (sections.size() >= 4) return FormatTextSection(value.asText(), Tokenize(sections[3]));
  const std::vector<FormatToken> first = Tokenize(sections[0]);
  if (sections.size() == 1 && HasTextPlaceholder(first)) return FormatTextSection(value.asText(), first);
  return value.asText();
}

}  // namespace kq
