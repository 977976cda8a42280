#pragma once
// The value of a cell or of a formula: empty, number, text, logical or error.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kq {

enum class ValueType : std::uint8_t { Empty, Number, Text, Logical, Error };

// Spreadsheet error values. Circular marks a formula caught in a circular reference.
enum class ErrorCode : std::uint8_t { Null = 1, Div0, Value, Ref, Name, Num, NA, Circular };

// "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#CIRC!".
QString ErrorText(ErrorCode code);
std::optional<ErrorCode> ErrorFromText(QStringView text);  // case-insensitive

class CellValue {
 public:
  CellValue() = default;  // empty
  static CellValue number(double value);
  static CellValue text(const QString& value);
  static CellValue logical(bool value);
  static CellValue error(ErrorCode code);

  ValueType type() const { return type_; }
  bool isEmpty() const { return type_ == ValueType::Empty; }
  bool isNumber() const { return type_ == ValueType::Number; }
  bool isText() const { return type_ == ValueType::Text; }
  bool isLogical() const { return type_ == ValueType::Logical; }
  bool isError() const { return type_ == ValueType::Error; }

  double asNumber() const { return number_; }  // the number; 1/0 for a logical; 0 otherwise
  const QString& asText() const { return text_; }  // the text of a text value; empty otherwise
  bool asLogical() const { return number_ != 0; }
  ErrorCode asError() const { return error_; }

  // Unformatted display: numbers in shortest round-trip form, texts as they are,
  // logicals TRUE/FALSE, errors by their text, empty as "".
  QString toString() const;

  bool operator==(const CellValue& other) const;

 private:
  ValueType type_ = ValueType::Empty;
  ErrorCode error_ = ErrorCode::Value;
  double number_ = 0;
  QString text_;
};

// Shortest text that reads back as the same double ("0.1", "1E+300" style exponents as
// "1e+300"); integers without a decimal point; -0 as "0".
QString NumberToText(double value);

// Strict number reading of an entry: optional sign, digits, point, exponent; no spaces,
// no thousands separators. std::nullopt when the whole text is not such a number.
std::optional<double> ParseNumberEntry(QStringView text);

}  // namespace kq
