// A sample outside dictionary (code SAMPLE) for the tests and for plugin authors: fixed
// figures per account for source YE, the account's name for source MC, the period it was
// given for source QJ, and the value list of parameter KMDM from table sample_km of the
// dictionary's database. With KQ_SAMPLE_PLUGIN_LOG set, it appends "ini" and "free" lines
// to that file when the host starts and ends it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fetch/plugin/kq_fetch_plugin.h"

namespace {

// GBK texts: 库存现金, 银行存款, 科目代码, 年度.
constexpr const char* kCash = "\xbf\xe2\xb4\xe6\xcf\xd6\xbd\xf0";
constexpr const char* kBank = "\xd2\xf8\xd0\xd0\xb4\xe6\xbf\xee";
constexpr const char* kAccountCode = "\xbf\xc6\xc4\xbf\xb4\xfa\xc2\xeb";
constexpr const char* kYear = "\xc4\xea\xb6\xc8";

void Log(const char* line) {
  const char* path = std::getenv("KQ_SAMPLE_PLUGIN_LOG");
  if (!path) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

void Write(char* buffer, int size, const std::string& text) { std::snprintf(buffer, size, "%s", text.c_str()); }

// The first argument: the account code.
std::string Account(const char* arguments) {
  const std::string all(arguments);
  return all.substr(0, all.find(','));
}

std::string Entries(const char* datatype) {
  return std::string("kind=0\nname=KMDM\ndesc=") + kAccountCode + "\ndatatype=" + datatype +
         ",kind=2\nname=STAYEAR\ndesc=" + kYear + "\ndkind=N\nstaend=0";
}

}  // namespace

extern "C" {

void IniBBDatabase(void) { Log("ini"); }
void FreeBBDatabase(void) { Log("free"); }

char P_YE(char* entries) {
  Write(entries, KQ_FETCH_LIST_SIZE, Entries("S"));
  return 'N';
}

char P_MC(char* entries) {
  Write(entries, KQ_FETCH_LIST_SIZE, Entries("S"));
  return 'C';
}

void D_KMDM(const char*, char* statement, int, char* title) {
  Write(statement, KQ_FETCH_LIST_SIZE, "Select kmdm, kmmc From sample_km Where 1=1 ORDER BY kmdm");
  Write(title, KQ_FETCH_TITLE_SIZE, kAccountCode);
}

char F_YE(const char* arguments, const char*, const char*, char* value) {
  const std::string account = Account(arguments);
  if (account == "1001") return Write(value, KQ_FETCH_LIST_SIZE, "1234.5"), 'N';
  if (account == "1002") return Write(value, KQ_FETCH_LIST_SIZE, "-20.25"), 'N';
  Write(value, KQ_FETCH_LIST_SIZE, "no account " + account);
  return ' ';
}

char F_MC(const char* arguments, const char*, const char*, char* value) {
  const std::string account = Account(arguments);
  Write(value, KQ_FETCH_LIST_SIZE, account == "1001" ? kCash : account == "1002" ? kBank : "");
  return 'C';
}

char F_QJ(const char*, const char* from, const char* to, char* value) {
  Write(value, KQ_FETCH_LIST_SIZE, std::string(from) + "~" + to);
  return 'C';
}

}  // extern "C"
