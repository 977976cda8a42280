// The lexer of the dictionary expression language.

#include "fetch/dict_parser.h"
#include "fetch/keywords.h"

namespace kq {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Identifiers run over letters, digits, "_" and every non-ASCII character (Chinese names).
bool StartsIdentifier(QChar c) { return IsLetter(c) || c == QLatin1Char('_') || c.unicode() >= 128; }
// Digits can continue an identifier but not start one, so "1A" scans as the number 1 followed by
// the identifier "A".
bool ContinuesIdentifier(QChar c) { return StartsIdentifier(c) || IsDigit(c); }

QString LetterNotAllowed(QChar character) {
  const QString shown = character.isNull() ? QString() : QString(character);
  return QStringLiteral("表达式中不能输入字母：“") + shown + QStringLiteral("”！");
}

int SingleCharacterKind(QChar c) {
  switch (c.unicode()) {
    case u'(': return tk::kLeftParen;
    case u')': return tk::kRightParen;
    case u'*': return tk::kTimes;
    case u'+': return tk::kPlus;
    case u',': return tk::kComma;
    case u'-': return tk::kMinus;
    case u'/': return tk::kDivide;
    case u'=': return tk::kEqual;
    case u'[': return tk::kLeftBracket;
    case u']': return tk::kRightBracket;
    default: return 0;
  }
}

}  // namespace

// Only this entry point clears the error; the private scanners leave it in place, so scanning a
// whole expression keeps the furthest error RecordError has seen.
bool DictParser::NextToken(const QString& text, int& position, DictToken& token) {
  ClearError();
  return ScanToken(text, position, token);
}

bool DictParser::ScanToken(const QString& text, int& position, DictToken& token) {
  const auto at = [&](int i) { return i < text.size() ? text[i] : QChar(); };
  while (position < text.size() && text[position].unicode() >= 1 && text[position].unicode() <= 32) ++position;
  token = DictToken{};
  token.position = position;
  const auto finish = [&](int kind, int end) {
    token.kind = kind;
    token.text = text.mid(position, end - position);
    position = end;
    return true;
  };
  const auto fail = [&](int code, int end, const QString& message) {
    token.kind = tk::kError;
    token.text = text.mid(position, end - position);
    RecordError(code, token.position, message, true);
    position = end;
    return false;
  };

  const QChar c = at(position);
  // A NUL character is not skipped as white space and ends the input as an empty end token, just
  // like the end of the text.
  if (position >= text.size() || c.isNull()) return finish(tk::kEnd, position);
  if (IsDigit(c)) return ScanNumber(text, position, token);
  if (StartsIdentifier(c)) return ScanIdentifier(text, position, token);
  if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
    // There is no escape: the next quote of the same kind closes the literal, and the token text
    // keeps both quotes, so 'ab' gives the five-character text with its quotes.
    const int close = text.indexOf(c, position + 1);
    if (close < 0) {
      return c == QLatin1Char('"') ? fail(3, text.size(), QStringLiteral("字符串常量需要一个右边的双引号！"))
                                   : fail(4, text.size(), QStringLiteral("字符串常量需要一个右边的单引号！"));
    }
    return finish(c == QLatin1Char('"') ? tk::kDoubleQuoted : tk::kSingleQuoted, close + 1);
  }
  if (c == QLatin1Char('{')) {
    int end = position + 1;
    while (end < text.size() && text[end] >= QLatin1Char('/') && text[end] <= QLatin1Char(':')) ++end;
    // Reaching the end without a closing brace reports an error with no character shown.
    if (end >= text.size()) return fail(6, end, LetterNotAllowed(QChar()));
    // Any other character ends the date with an error, and scanning resumes just past that
    // character.
    if (text[end] != QLatin1Char('}')) return fail(5, end + 1, LetterNotAllowed(text[end]));
    token.kind = tk::kDate;
    token.text = text.mid(position + 1, end - position - 1);
    position = end + 1;
    return true;
  }
  if (c == QLatin1Char('>')) {
    if (at(position + 1) == QLatin1Char('=')) return finish(tk::kGreaterEqual, position + 2);
    return finish(tk::kGreater, position + 1);
  }
  if (c == QLatin1Char('<')) {
    const QChar next = at(position + 1);
    if (next == QLatin1Char('=')) return finish(tk::kLessEqual, position + 2);
    if (next == QLatin1Char('>')) return finish(tk::kNotEqual, position + 2);
    return finish(tk::kLess, position + 1);
  }
  if (const int kind = SingleCharacterKind(c)) return finish(kind, position + 1);
  return fail(8, position + 1, QStringLiteral("表达式中不能输入字符：“") + c + QStringLiteral("”！"));
}

// A real needs digits before the point, and an exponent is read only after a point, so "12E3"
// scans as the integer 12 and then the identifier "E3".
bool DictParser::ScanNumber(const QString& text, int& position, DictToken& token) {
  const auto at = [&](int i) { return i < text.size() ? text[i] : QChar(); };
  int end = position;
  while (IsDigit(at(end))) ++end;
  token.kind = tk::kInteger;
  if (at(end) == QLatin1Char('.')) {
    token.kind = tk::kReal;
    ++end;
    while (IsDigit(at(end))) ++end;
    if (at(end) == QLatin1Char('E') || at(end) == QLatin1Char('e')) {
      int exponent = end + 1;
      const bool signed_ = at(exponent) == QLatin1Char('+') || at(exponent) == QLatin1Char('-');
      if (signed_) ++exponent;
      // For "1.5e+x", the exponent starts at '+', the next character 'x' is not a digit, and the
      // error token's text is "1.5e+x" with error code 1 because of the sign.
      if (!IsDigit(at(exponent))) {
        token.kind = tk::kError;
        token.text = text.mid(position, exponent + 1 - position);
        RecordError(signed_ ? 1 : 0, token.position, LetterNotAllowed(at(exponent)), true);
        // The clamp keeps position inside the text when the missing digit is at the end of the
        // text.
        position = std::min<int>(exponent + 1, text.size());
        return false;
      }
      end = exponent;
      while (IsDigit(at(end))) ++end;
    }
  }
  token.text = text.mid(position, end - position);
  position = end;
  return true;
}

bool DictParser::ScanIdentifier(const QString& text, int& position, DictToken& token) {
  int end = position;
  while (end < text.size() && ContinuesIdentifier(text[end])) ++end;
  token.text = text.mid(position, end - position);
  position = end;
  const QString upper = token.text.toUpper();
  // Keywords are tried on the upper-cased text before the prefix rules, so a keyword starting with
  // F, E or O is never taken as a name.
  if (const std::optional<int> keyword = KeywordKind(upper)) {
    token.kind = *keyword;
    return true;
  }
  // The code is the upper-cased text after its first letter, so "fab" looks up "AB"; a lone "F"
  // has an empty code and falls through to the error.
  const QString code = upper.mid(1);
  if (!code.isEmpty()) {
    switch (upper[0].unicode()) {
      case u'F':
        if (const std::optional<QChar> type = FieldTypeOf(code)) {
          token.kind = tk::kField;
          token.dataType = *type;
          return true;
        }
        break;
      case u'E':
        if (const std::optional<QChar> type = FieldTypeOf(code)) {
          token.kind = tk::kParameter;
          // A parameter is typed real only for an 'R' field; every other field type makes it a
          // string.
          token.dataType = *type == QLatin1Char('R') ? QChar(dt::kReal) : QChar(dt::kString);
          return true;
        }
        break;
      case u'O':
        if (ObjectExists(code)) {
          token.kind = tk::kObject;
          token.dataType = ObjectType(code);
          return true;
        }
        break;
      default: break;
    }
  }
  // The failing token keeps its text, and position has already moved past the identifier.
  token.kind = tk::kError;
  RecordError(7, token.position, QStringLiteral("错误的符号：“") + token.text + QStringLiteral("”!"), true);
  return false;
}

}  // namespace kq
