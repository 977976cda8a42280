// The request list of fetch expressions.

#include <gtest/gtest.h>

#include "fetch/fetch_request_table.h"
#include "qstring_printer.h"

namespace kq {
namespace {

TEST(FetchRequestTableTest, KeepsTheValuesAndTheLargestRequestCount) {
  FetchRequestTable requests;
  const struct {
    const char* second;
    const char* fourth;
    int largest;
  } cases[] = {
      {"", "", 0},
      {"a\nb\nc", "", 3},        // only one list: its lines
      {"a\r\nb\r\n", "x", 3},  // both: the product, 2 x 1, below the largest so far
      {"a\nb", "x\ny\nz", 6},
      {"", "x", 6},
  };
  for (const auto& c : cases) {
    requests.RegisterFetch(QStringLiteral("ZW01.KMYE(BN,BN)"), QStringLiteral("first"), 1,
                           QString::fromLatin1(c.second), QStringLiteral("third"), 2, QString::fromLatin1(c.fourth));
    EXPECT_EQ(requests.LargestRequestCount(), c.largest) << c.second << " / " << c.fourth;
  }
  ASSERT_EQ(requests.RequestCount(), 5);
  const RegisteredValues& item = requests.Requests()[3].second;
  EXPECT_EQ(item.first, "first");
  EXPECT_EQ(item.fourth, "x\ny\nz");
  EXPECT_EQ(item.countB, 2);
  EXPECT_EQ(item.third, "third");
  EXPECT_EQ(item.second, "a\nb");
  EXPECT_EQ(item.countA, 1);
}

}  // namespace
}  // namespace kq
