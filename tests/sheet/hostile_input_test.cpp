// Inputs a damaged or hostile file can carry: names that read like very long column
// letters, numbers that are not finite, formats that scale past the largest number,
// formulas nested beyond any real use, cells at the foot of the sheet, settings beyond it,
// and native images whose compressed contents expand far past their size.

#include "deflated_zeros.h"
#include "memory_peak.h"
#include "qstring_printer.h"
#include "sheet/book_image.h"
#include "sheet/cell_range.h"
#include "sheet/expansion_limit.h"
#include "sheet/native_file.h"
#include "sheet/number_format.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>
#include <limits>

namespace kq {
namespace {

// ParseCellAddress accepts one to three column letters up to XFD and rows up to kMaxSheetRows.
// Longer letter runs and larger numbers give nullopt rather than a cell.
TEST(HostileInput, OnlyOneToThreeLettersAreAColumn) {
  struct Case {
    const char* text;
    std::optional<CellPos> cell;
  };
  const Case kCases[] = {
      {"A1", CellPos{1, 1}},
      {"$XFD$1048576", CellPos{kMaxSheetRows, kMaxSheetCols}},
      {"XFE1", std::nullopt},
      {"ABCD1", std::nullopt},
      {"ABCDEFG1", std::nullopt},
      {"ZZZZZZZZZZZZZZZZZZZZ1", std::nullopt},
      {"A1048577", std::nullopt},
      {"A99999999999999999999", std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseCellAddress(QString::fromLatin1(c.text)), c.cell) << c.text;
  }
  Workbook book;
  book.setNumber(1, 1, 1, 2);
  // BALANCESHEET is not read as a cell and evaluates to an error, so IF takes A1*3 = 2*3 = 6.
  book.setFormula(1, 2, 1, QStringLiteral("=IF(ISERROR(BALANCESHEET),A1*3,0)"));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::number(6));
}

// Both setNumber and setValue store NaN and infinity as #NUM!, and that error then flows into
// formulas that read those cells.
TEST(HostileInput, NumbersThatAreNotFiniteAreStoredAsNumErrors) {
  Workbook book;
  book.setNumber(1, 1, 1, std::numeric_limits<double>::quiet_NaN());
  book.setValue(1, 2, 1, CellValue::number(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::error(ErrorCode::Num));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::error(ErrorCode::Num));
  book.setFormula(1, 1, 2, QStringLiteral("=LEFT(\"abc\",A1)"));
  book.setFormula(1, 2, 2, QStringLiteral("=MID(\"abc\",1,A2)"));
  EXPECT_EQ(book.value(1, 1, 2), CellValue::error(ErrorCode::Num));
  EXPECT_EQ(book.value(1, 2, 2), CellValue::error(ErrorCode::Num));
}

TEST(HostileInput, FormatsThatScalePastTheLargestNumberShowNumError) {
  // Each % multiplies by 100, so two hundred of them carry 1 past the largest double.
  const QString manyPercents = QStringLiteral("0E+0") + QString(200, u'%');
  EXPECT_EQ(FormatNumber(1, manyPercents), QStringLiteral("#NUM!"));
  // 1e300 times 100 to the fifth is 1e310, above the double maximum of about 1.8e308.
  EXPECT_EQ(FormatNumber(1e300, QStringLiteral("0%%%%%")), QStringLiteral("#NUM!"));
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0.00")), QStringLiteral("#NUM!"));
  // A scale that stays finite formats normally, so 0.5 shows as "50%".
  EXPECT_EQ(FormatNumber(0.5, QStringLiteral("0%")), QStringLiteral("50%"));
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("=TEXT(1,\"") + manyPercents + QStringLiteral("\")"));
  // TEXT returns "#NUM!" as a text value, not as an error value.
  EXPECT_EQ(book.value(1, 1, 1), CellValue::text(QStringLiteral("#NUM!")));
}

TEST(HostileInput, FormulasNestedBeyondAnyRealUseAreRefused) {
  Workbook book;
  // Builds "=" followed by depth copies of open, then 1, then depth copies of close.
  const auto nested = [](int depth, const QString& open, const QString& close) {
    return QStringLiteral("=") + open.repeated(depth) + QStringLiteral("1") + close.repeated(depth);
  };
  // 150 parentheses and 60 ABS(- levels are still accepted; each level of ABS(-1) gives 1.
  book.setFormula(1, 1, 1, nested(150, QStringLiteral("("), QStringLiteral(")")));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::number(1));
  book.setFormula(1, 2, 1, nested(60, QStringLiteral("ABS(-"), QStringLiteral(")")));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::number(1));
  // At depth 30000, parentheses, unary minus chains and nested SUM calls are each refused with a
  // FormulaError mentioning "nested".
  for (const QString& formula : {nested(30000, QStringLiteral("("), QStringLiteral(")")),
                                 nested(30000, QStringLiteral("-"), QString()),
                                 nested(30000, QStringLiteral("SUM("), QStringLiteral(")"))}) {
    try {
      book.setFormula(1, 3, 1, formula);
      ADD_FAILURE() << "accepted " << formula.left(20).toStdString();
    } catch (const FormulaError& error) {
      EXPECT_TRUE(error.text().contains(QStringLiteral("nested"))) << error.text().toStdString();
    }
  }
}

TEST(HostileInput, CellsAtTheFootOfTheSheetCostNoRowsAbove) {
  Workbook book;
  // PeakMemoryGrowth reports the highest memory rise while the lambda runs, and it must stay under
  // 32 MiB.
  const qint64 growth = test::PeakMemoryGrowth([&] {
    for (int col = 1; col <= 50; ++col) book.setNumber(1, kMaxSheetRows, col, col);
    book.insertRows(1, 2, 3);  // pushes them off the sheet
    for (int col = 1; col <= 50; ++col) book.setNumber(1, kMaxSheetRows - 1, col, col);
    // Deleting one row above moves the second set from kMaxSheetRows - 1 to kMaxSheetRows - 2, the
    // last used row checked below.
    book.deleteRows(1, 1, 1);
  });
  EXPECT_LT(growth, 32 << 20);
  // The first set was dropped when it was pushed past the last row.
  EXPECT_TRUE(book.value(1, kMaxSheetRows, 1).isEmpty());
  EXPECT_EQ(book.number(1, kMaxSheetRows - 2, 50), 50);
  EXPECT_EQ(book.worksheet(1).LastRow(), kMaxSheetRows - 2);
  EXPECT_EQ(book.worksheet(1).LastCol(), 50);
}

// The native envelope around a payload, with the checksum it needs.
QByteArray NativeImage(const QByteArray& payload, quint16 flags) {
  // The header is an 8-byte signature followed by the little-endian version, flags and payload
  // size at offsets 8, 10 and 12. An MD5 of header plus payload sits between header and payload.
  QByteArray header("KQVTS\r\n\x1A", 8);
  header.resize(16);
  qToLittleEndian<quint16>(kNativeFormatVersion, header.data() + 8);
  qToLittleEndian<quint16>(flags, header.data() + 10);
  qToLittleEndian<quint32>(quint32(payload.size()), header.data() + 12);
  return header + QCryptographicHash::hash(header + payload, QCryptographicHash::Md5) + payload;
}

// Four big-endian bytes giving the expanded size that the payload announces.
QByteArray Announced(quint32 size) {
  QByteArray bytes(4, Qt::Uninitialized);
  qToBigEndian<quint32>(size, bytes.data());
  return bytes;
}

TEST(HostileInput, NativeImagesThatExpandPastTheirSizeOrTheLimitAreRefusedBeforeTheMemoryIsTaken) {
  // lying announces 64 bytes before a stream from ZlibZeros(1024). huge announces one byte more
  // than kMaxExpandedBytes.
  const QByteArray lying = NativeImage(Announced(64) + test::ZlibZeros(1024), 1);
  const QByteArray huge = NativeImage(Announced(quint32(kMaxExpandedBytes + 1)) + test::ZlibZeros(1), 1);
  for (const QByteArray& image : {lying, huge}) {
    Workbook book;
    book.setText(1, 1, 1, QStringLiteral("原有内容"));
    // Both must be refused before the expansion memory is taken, so peak growth stays under 64
    // MiB.
    const qint64 growth = test::PeakMemoryGrowth([&] {
      try {
        ReadNativeImage(book, image);
        ADD_FAILURE() << "a bomb was read";
      } catch (const BookImageError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("cannot be expanded"))) << error.text().toStdString();
      }
    });
    EXPECT_LT(growth, 64 << 20);
    // A refused image leaves the book's earlier text in place.
    EXPECT_EQ(book.value(1, 1, 1), CellValue::text(QStringLiteral("原有内容")));
  }
}

TEST(HostileInput, NativeImagesWithSettingsBeyondTheSheetAreRefused) {
  // Each lambda puts one setting outside the sheet: a row break at 2,000,000, a height for the row
  // after the last, hidden column -3, frozen panes holding 5,000,000, a selection one column past
  // the last, or a top-left cell in row 0.
  const std::vector<std::function<void(Worksheet&)>> damages = {
      [](Worksheet& sheet) {
        PrintSettings print;
        print.rowBreaks = {2'000'000};
        sheet.setPrintSettings(print);
      },
      [](Worksheet& sheet) { sheet.setRowHeight(kMaxSheetRows + 1, 300); },
      [](Worksheet& sheet) { sheet.setColHidden(-3, true); },
      [](Worksheet& sheet) { sheet.setFrozenPanes({1, 5'000'000, 0, 0}); },
      [](Worksheet& sheet) { sheet.setSelection({{1, 1, 3, kMaxSheetCols + 1}}); },
      [](Worksheet& sheet) { sheet.setTopLeftCell({0, 1}); },
  };
  for (size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(i);
    Workbook damaged;
    damages[i](damaged.worksheet(1));
    Workbook book;
    try {
      // WriteNativeImage stores these settings as given. Reading then refuses them with a
      // BookImageError mentioning "beyond the sheet".
      ReadNativeImage(book, WriteNativeImage(damaged));
      ADD_FAILURE() << "read";
    } catch (const BookImageError& error) {
      EXPECT_TRUE(error.text().contains(QStringLiteral("beyond the sheet"))) << error.text().toStdString();
    }
  }
}

}  // namespace
}  // namespace kq
