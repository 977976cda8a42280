#pragma once
// A token of the dictionary expression language, and the node of its parse trees.

#include <QChar>
#include <QString>
#include <memory>

namespace kq {

// Token and node kinds.
namespace tk {
inline constexpr int kError = -1;
inline constexpr int kEnd = 1;
inline constexpr int kWhiteSpace = 2;
inline constexpr int kNegate = 11;  // unary minus node
inline constexpr int kPlus = 12;
inline constexpr int kMinus = 13;
inline constexpr int kTimes = 14;
inline constexpr int kDivide = 15;
inline constexpr int kGreater = 16;
inline constexpr int kLess = 17;
inline constexpr int kEqual = 18;
inline constexpr int kNotEqual = 19;
inline constexpr int kLessEqual = 20;
inline constexpr int kGreaterEqual = 21;
inline constexpr int kNot = 22;
inline constexpr int kAnd = 23;
inline constexpr int kOr = 24;
inline constexpr int kLeftParen = 25;  // also the node of a parenthesised expression
inline constexpr int kRightParen = 26;
inline constexpr int kComma = 27;
inline constexpr int kConcat = 28;  // string "+" node
inline constexpr int kDateAdd = 29;
inline constexpr int kLike = 31;
inline constexpr int kLeftBracket = 34;
inline constexpr int kRightBracket = 35;
inline constexpr int kCaseStringPair = 38;
inline constexpr int kCaseIntegerPair = 39;
inline constexpr int kTrue = 50;
inline constexpr int kFalse = 51;
inline constexpr int kInteger = 52;
inline constexpr int kReal = 53;
inline constexpr int kDoubleQuoted = 54;
inline constexpr int kSingleQuoted = 55;
inline constexpr int kDate = 56;
inline constexpr int kField = 60;      // "F" + field code
inline constexpr int kParameter = 61;  // "E" + field code
inline constexpr int kObject = 62;     // "O" + object code
inline constexpr int kPDbCode = 88;
inline constexpr int kPDbYear = 89;
// Period and context variables 100..151, date variables 412..415.
inline constexpr int kPCurYY = 100, kPCurYYYY = 101, kPPreYY = 102, kPPreYYYY = 103, kPQshYY = 104,
                     kPQshYYYY = 105, kPCurM = 106, kPCurMM = 107, kPStaM = 108, kPStaMM = 109,
                     kPEndM = 110, kPEndMM = 111, kPPreM = 112, kPPreMM = 113, kPCurCode = 114,
                     kPPreJ = 115, kPCurJ = 116, kPStaJ = 117, kPEndJ = 118, kPUser = 119, kPBbSet = 120,
                     kPCurYear = 121, kPPreYear = 122, kPPreMon = 123, kPStaMon = 124, kPEndMon = 125,
                     kPCurMon = 126, kPCurJD = 127, kPPreJD = 128, kPStaJD = 129, kPEndJD = 130,
                     kPQshYear = 131, kPCurX = 132, kPStaX = 133, kPEndX = 134, kPPreX = 135, kPCurZ = 136,
                     kPCurZZ = 137, kPStaZ = 138, kPStaZZ = 139, kPEndZ = 140, kPEndZZ = 141, kPPreZ = 142,
                     kPPreZZ = 143, kPCurR = 144, kPCurRR = 145, kPStaR = 146, kPStaRR = 147, kPEndR = 148,
                     kPEndRR = 149, kPPreR = 150, kPPreRR = 151;
inline constexpr int kPCurDate = 412, kPStaDate = 413, kPEndDate = 414, kPQshDate = 415;
// Functions.
inline constexpr int kIf = 200, kTrim = 203, kSubStr = 204, kYear = 205, kMonth = 206, kDay = 207,
                     kHour = 208, kMinute = 209, kSecond = 210, kIsNull = 211, kIsNotNull = 212,
                     kAliasDbName = 213, kLPos = 214, kRPos = 215, kLen = 216, kCase = 217, kRight = 218,
                     kInt = 219, kLTrim = 220, kRTrim = 221, kStr = 222, kTrunc = 223;

inline bool IsStringVariable(int kind) {
  return (kind >= 100 && kind <= 120) || (kind >= 132 && kind <= 151) || kind == kPDbCode || kind == kPDbYear;
}
inline bool IsIntegerVariable(int kind) { return kind >= 121 && kind <= 131; }
inline bool IsDateVariable(int kind) { return kind >= kPCurDate && kind <= kPQshDate; }
inline bool IsVariable(int kind) { return IsStringVariable(kind) || IsIntegerVariable(kind) || IsDateVariable(kind); }
inline bool IsRelation(int kind) { return kind >= kGreater && kind <= kGreaterEqual; }
inline bool IsDatePart(int kind) { return kind >= kYear && kind <= kSecond; }
}  // namespace tk

// Node data types; a field token carries its FFLD_TYPE letter, which uses the same letters.
namespace dt {
inline constexpr char16_t kLogical = u'P';
inline constexpr char16_t kInteger = u'Q';
inline constexpr char16_t kReal = u'R';
inline constexpr char16_t kString = u'S';
inline constexpr char16_t kDate = u'T';
}  // namespace dt

struct DictToken;
using TokenPtr = std::unique_ptr<DictToken>;

struct DictToken {
  QString text;      // source text; a function node's keyword as written; an operator node's operator
  int kind = tk::kEnd;
  QChar dataType;    // node type letter, or a field's FFLD_TYPE
  int position = 0;  // 0-based index where the token starts
  TokenPtr left;
  TokenPtr right;
  TokenPtr third;

  DictToken() = default;
  DictToken(DictToken&&) noexcept = default;
  DictToken& operator=(DictToken&&) noexcept = default;
  // Takes its tree apart without recursion: a long chain "a+b+c+..." is as deep as it is long.
  ~DictToken();

  bool HasType(char16_t type) const { return dataType == QChar(type); }
  bool IsNumeric() const { return HasType(dt::kInteger) || HasType(dt::kReal); }
};

// A copy of a tree, and the number of levels it has; neither recurses.
TokenPtr CloneTree(const DictToken& root);
int TreeDepth(const DictToken& root);

}  // namespace kq
