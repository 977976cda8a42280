/*
 * Maps an upper-case identifier to its token kind by binary search over a constant table sorted by
 * name. The table's size and order are checked at compile time, so an entry added out of order
 * stops the build instead of quietly breaking the search. Lookup is exact and case-sensitive:
 * callers must upper-case the identifier first, and any text not in the table yields no kind.
 */
#include "fetch/keywords.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fetch/dict_token.h"

namespace kq {

namespace {

// One table entry: the keyword's spelling and its token kind from the tk constants.
struct Keyword {
  std::string_view name;
  int kind;
};

using namespace tk;

// Sorted by name for the binary search.
constexpr std::array kKeywords = std::to_array<Keyword>({
    {"ALIASDBNAME", kAliasDbName}, {"AND", kAnd},           {"CASE", kCase},         {"DATEADD", kDateAdd},
    {"DAY", kDay},                 {"FALSE", kFalse},       {"HOUR", kHour},         {"IF", kIf},
    {"INT", kInt},                 {"ISNOTNULL", kIsNotNull}, {"ISNULL", kIsNull},   {"LEN", kLen},
    {"LIKE", kLike},               {"LPOS", kLPos},         {"LTRIM", kLTrim},       {"MINUTE", kMinute},
    {"MONTH", kMonth},             {"NOT", kNot},           {"OR", kOr},             {"PBBSET", kPBbSet},
    {"PCURCODE", kPCurCode},       {"PCURDATE", kPCurDate}, {"PCURJ", kPCurJ},       {"PCURJD", kPCurJD},
    {"PCURM", kPCurM},             {"PCURMM", kPCurMM},     {"PCURMON", kPCurMon},   {"PCURR", kPCurR},
    {"PCURRR", kPCurRR},           {"PCURX", kPCurX},       {"PCURYEAR", kPCurYear}, {"PCURYY", kPCurYY},
    {"PCURYYYY", kPCurYYYY},       {"PCURZ", kPCurZ},       {"PCURZZ", kPCurZZ},     {"PDBCODE", kPDbCode},
    {"PDBYEAR", kPDbYear},         {"PENDDATE", kPEndDate}, {"PENDJ", kPEndJ},       {"PENDJD", kPEndJD},
    {"PENDM", kPEndM},             {"PENDMM", kPEndMM},     {"PENDMON", kPEndMon},   {"PENDR", kPEndR},
    {"PENDRR", kPEndRR},           {"PENDX", kPEndX},       {"PENDZ", kPEndZ},       {"PENDZZ", kPEndZZ},
    {"PPREJ", kPPreJ},             {"PPREJD", kPPreJD},     {"PPREM", kPPreM},       {"PPREMM", kPPreMM},
    {"PPREMON", kPPreMon},         {"PPRER", kPPreR},       {"PPRERR", kPPreRR},     {"PPREX", kPPreX},
    {"PPREYEAR", kPPreYear},       {"PPREYY", kPPreYY},     {"PPREYYYY", kPPreYYYY}, {"PPREZ", kPPreZ},
    {"PPREZZ", kPPreZZ},           {"PQSHDATE", kPQshDate}, {"PQSHYEAR", kPQshYear}, {"PQSHYY", kPQshYY},
    {"PQSHYYYY", kPQshYYYY},       {"PSTADATE", kPStaDate}, {"PSTAJ", kPStaJ},       {"PSTAJD", kPStaJD},
    {"PSTAM", kPStaM},             {"PSTAMM", kPStaMM},     {"PSTAMON", kPStaMon},   {"PSTAR", kPStaR},
    {"PSTARR", kPStaRR},           {"PSTAX", kPStaX},       {"PSTAZ", kPStaZ},       {"PSTAZZ", kPStaZZ},
    {"PUSER", kPUser},             {"RIGHT", kRight},       {"RPOS", kRPos},         {"RTRIM", kRTrim},
    {"SECOND", kSecond},           {"STR", kStr},           {"SUBSTR", kSubStr},     {"TRIM", kTrim},
    {"TRUE", kTrue},               {"TRUNC", kTrunc},       {"YEAR", kYear},
});

// Pins the table to the 87 keywords the header promises; adding or removing one means updating
// this count.
static_assert(kKeywords.size() == 87);
// The lower_bound below is only correct on a table ordered by this same comparison.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end(),
                             [](const Keyword& a, const Keyword& b) { return a.name < b.name; }));

}  // namespace

std::optional<int> KeywordKind(const QString& upperIdentifier) {
  // Characters outside Latin-1 become '?', which no keyword contains, so such identifiers are
  // never keywords.
  const QByteArray latin = upperIdentifier.toLatin1();
  const std::string_view name(latin.constData(), static_cast<size_t>(latin.size()));
  // Finds the first entry not less than the name; for example "PCUR" lands on "PCURCODE", which
  // fails the equality test below and yields nullopt.
  const auto found = std::lower_bound(kKeywords.begin(), kKeywords.end(), name,
                                      [](const Keyword& k, std::string_view n) { return k.name < n; });
  if (found == kKeywords.end() || found->name != name) return std::nullopt;
  return found->kind;
}

}  // namespace kq
