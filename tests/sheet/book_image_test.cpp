/*
 * Tests the text form of a book image. Bytes are read as 7-bit groups, most significant bit first.
 * Each group is written as the character with code 40 plus the group, and the last group is padded
 * with zero bits on the right. Decoding keeps only whole bytes and throws BookImageError for any
 * character outside 40 to 167. The MemoryBlock cases show a 4-byte little-endian length followed
 * by that many bytes.
 */
#include "sheet/book_image.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace kq {
namespace {

// Builds a string from UTF-16 code units, so the expected characters can be written as plain
// numbers.
QString Chars(std::initializer_list<char16_t> codes) {
  QString text;
  for (char16_t code : codes) text.append(QChar(code));
  return text;
}

struct TextCase {
  QByteArray bytes;
  QString text;
};

class ImageTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ImageTextTest, EncodesAndDecodes) {
  const TextCase& c = GetParam();
  // Each case is checked in both directions: encoding through a MemoryBlock of the bytes, and
  // decoding back to that block.
  EXPECT_EQ(BookImageText(MemoryBlock(c.bytes)), c.text);
  EXPECT_EQ(LoadBookImageText(c.text), MemoryBlock(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageTextTest,
    testing::Values(
        TextCase{QByteArray(), QString()},
        // 1 byte: 0000000|1 -> groups 0, 64 (padding on the right).
        TextCase{QByteArray("\x01", 1), Chars({40, 40 + 64})},
        // 0xFF: 1111111|1 -> 127, 64: both ends of the character range.
        TextCase{QByteArray("\xFF", 1), Chars({167, 40 + 64})},
        // 3 bytes -> 4 characters: 0xAB 0xCD 0xEF = 1010101 1110011 0111101 111(0000).
        TextCase{QByteArray("\xAB\xCD\xEF", 3), Chars({40 + 0x55, 40 + 0x73, 40 + 0x3D, 40 + 0x70})},
        // 7 bytes of ones -> 8 characters, no padding.
        TextCase{QByteArray(7, '\xFF'), QString(8, QChar(167))},
        // 8 bytes -> 10 characters; the last carries 1 bit and 6 padding bits.
        TextCase{QByteArray(8, '\xFF'), QString(9, QChar(167)) + QChar(40 + 64)}));

TEST(ImageText, RandomImagesRoundTrip) {
  QRandomGenerator random(20261213);
  for (int size : {2, 6, 9, 15, 16, 17, 1000, 4097}) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = char(random.bounded(256));
    const QString text = BookImageText(MemoryBlock(bytes));
    // The text has (8n + 6) / 7 characters, which is 8n/7 rounded up. For example, 9 bytes are 72
    // bits, and (72 + 6) / 7 = 11 characters.
    EXPECT_EQ(text.size(), (size * 8 + 6) / 7) << size;
    EXPECT_EQ(MemoryBlockBytes(LoadBookImageText(text)), bytes) << size;
  }
}

TEST(ImageText, DecodesOnlyWholeBytes) {
  // 2 characters carry 14 bits: one whole byte, the rest is dropped.
  EXPECT_EQ(MemoryBlockBytes(LoadBookImageText(Chars({167, 167}))), QByteArray("\xFF", 1));
  EXPECT_EQ(LoadBookImageText(Chars({167})), MemoryBlock(QByteArray()));
}

TEST(ImageText, RefusesCharactersOutsideTheRange) {
  // 39 is just below the range, 168 just above it, and a CJK character is far outside.
  EXPECT_THROW(LoadBookImageText(Chars({40, 39})), BookImageError);
  EXPECT_THROW(LoadBookImageText(Chars({168})), BookImageError);
  EXPECT_THROW(LoadBookImageText(QStringLiteral("汉")), BookImageError);
}

TEST(MemoryBlockTest, RefusesMalformedBlocks) {
  // Two bytes are too short for the 4-byte length, and a length of 5 is more than the 4 bytes that
  // follow, so both throw. With length 3, only "abc" is returned and the trailing "d" is ignored.
  EXPECT_THROW(MemoryBlockBytes(QByteArray("\x01\x00", 2)), BookImageError);
  EXPECT_THROW(MemoryBlockBytes(QByteArray("\x05\x00\x00\x00" "abcd", 8)), BookImageError);
  EXPECT_EQ(MemoryBlockBytes(QByteArray("\x03\x00\x00\x00" "abcd", 8)), QByteArray("abc"));
}

}  // namespace
}  // namespace kq
