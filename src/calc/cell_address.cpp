/*
 * Turns an A1-style address into row and column numbers. Any text it rejects gives an empty
 * CellPlace.
 */
#include "calc/descriptions.h"

namespace kq {

namespace {

bool IsLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Column letters run to "CU" (99), rows to 9999 with one letter and 999 with two.
CellPlace AddressToPosition(const QString& address) {
  const QString text = address.trimmed().toUpper();
  // After trimming and uppercasing, the text must be 2 to 5 characters long and start with a
  // letter.
  if (text.size() < 2 || text.size() > 5 || !IsLetter(text[0])) return {};
  const int letters = IsLetter(text[1]) ? 2 : 1;
  const QStringView digits = QStringView(text).mid(letters);
  // One letter allows up to 4 row digits, two letters up to 3.
  if (digits.isEmpty() || digits.size() > (letters == 1 ? 4 : 3)) return {};
  for (const QChar c : digits)
    if (!IsDigit(c)) return {};

  int column = text[0].unicode() - u'A' + 1;
  if (letters == 2) {
    const char16_t first = text[0].unicode();
    const char16_t second = text[1].unicode();
    if (first > u'C' || (first == u'C' && second > u'U')) return {};
    // 'A' is code 65, so "AA" gives 26*65 + 65 - 1728 = 27, and "CU" gives 26*67 + 85 - 1728 = 99.
    column = 26 * first + second - 1728;
  }
  const int row = digits.toInt();
  // Row 0, as in "A0" or "B00", is rejected.
  if (row == 0) return {};
  return {row, column};
}

}  // namespace kq
