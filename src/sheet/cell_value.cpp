/*
 * Holds a cell's value as a tagged union of empty, number, text, logical and error, and converts
 * values to and from text. The factory functions set the type tag and one payload field, and
 * toString and == read only the field the tag selects. Error codes map to and from their names
 * through one table. Numbers print and parse through std::to_chars and std::from_chars, which
 * ignore the locale.
 */
#include "sheet/cell_value.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kq {

namespace {

struct ErrorName {
  ErrorCode code;
  const char* text;
};
// Both lookups scan this table in order. ErrorFromText ignores case, so "#div/0!" gives Div0.
constexpr std::array<ErrorName, 8> kErrorNames{{
    {ErrorCode::Null, "#NULL!"},
    {ErrorCode::Div0, "#DIV/0!"},
    {ErrorCode::Value, "#VALUE!"},
    {ErrorCode::Ref, "#REF!"},
    {ErrorCode::Name, "#NAME?"},
    {ErrorCode::Num, "#NUM!"},
    {ErrorCode::NA, "#N/A"},
    {ErrorCode::Circular, "#CIRC!"},
}};

}  // namespace

QString ErrorText(ErrorCode code) {
  for (const auto& entry : kErrorNames) {
    if (entry.code == code) return QString::fromLatin1(entry.text);
  }
  return QStringLiteral("#VALUE!");
}

std::optional<ErrorCode> ErrorFromText(QStringView text) {
  for (const auto& entry : kErrorNames) {
    if (text.compare(QLatin1StringView(entry.text), Qt::CaseInsensitive) == 0) return entry.code;
  }
  return std::nullopt;
}

CellValue CellValue::number(double value) {
  CellValue result;
  result.type_ = ValueType::Number;
  result.number_ = value;
  return result;
}

CellValue CellValue::text(const QString& value) {
  CellValue result;
  result.type_ = ValueType::Text;
  result.text_ = value;
  return result;
}

CellValue CellValue::logical(bool value) {
  CellValue result;
  result.type_ = ValueType::Logical;
  // A logical keeps 1 or 0 in number_. == still tells TRUE apart from the number 1, because the
  // types differ.
  result.number_ = value ? 1 : 0;
  return result;
}

CellValue CellValue::error(ErrorCode code) {
  CellValue result;
  result.type_ = ValueType::Error;
  result.error_ = code;
  return result;
}

QString CellValue::toString() const {
  switch (type_) {
    case ValueType::Empty: return {};
    case ValueType::Number: return NumberToText(number_);
    case ValueType::Text: return text_;
    case ValueType::Logical: return number_ != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Error: return ErrorText(error_);
  }
  return {};
}

bool CellValue::operator==(const CellValue& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case ValueType::Empty: return true;
    case ValueType::Number:
    case ValueType::Logical: return number_ == other.number_;
    case ValueType::Text: return text_ == other.text_;
    case ValueType::Error: return error_ == other.error_;
  }
  return false;
}

QString NumberToText(double value) {
  // This also catches -0, which to_chars would print as "-0".
  if (value == 0) return QStringLiteral("0");
  if (std::isnan(value)) return QStringLiteral("#NUM!");
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return QString::fromLatin1(buffer.data(), end - buffer.data());
}

std::optional<double> ParseNumberEntry(QStringView text) {
  const qsizetype n = text.size();
  // The length cap keeps the 64-byte buffer from overflowing: each accepted character adds at most
  // one byte, and a leading '+' adds none.
  if (n == 0 || n > 60) return std::nullopt;
  std::array<char, 64> buffer{};
  qsizetype i = 0;
  int out = 0;
  // A '+' is dropped because from_chars does not accept a sign before the mantissa.
  if (text[0] == u'+' || text[0] == u'-') {
    if (text[0] == u'-') buffer[out++] = '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < n; ++i) {
    const char16_t ch = text[i].unicode();
    if (ch >= u'0' && ch <= u'9') {
      digits = true;
    } else if (ch == u'.' && !point) {
      point = true;
    } else {
      break;
    }
    buffer[out++] = static_cast<char>(ch);
  }
  // At least one digit is needed: ".5" and "5." pass, while "." and "-" do not.
  if (!digits) return std::nullopt;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    buffer[out++] = 'e';
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) buffer[out++] = static_cast<char>(text[i++].unicode());
    bool expDigits = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      buffer[out++] = static_cast<char>(text[i].unicode());
      expDigits = true;
    }
    if (!expDigits) return std::nullopt;
  }
  // Any character left over, as in "12abc", rejects the whole entry.
  if (i != n) return std::nullopt;
  double value = 0;
  // For example, "-1.5E+3" reaches this point as "-1.5e+3" and gives -1500.
  auto [ptr, ec] = std::from_chars(buffer.data(), buffer.data() + out, value);
  // An exponent out of range, such as "1e999", fails in from_chars and yields no value.
  if (ec != std::errc() || ptr != buffer.data() + out || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace kq
