#pragma once
// A dictionary of a few fields and objects, standing in for the dictionary engine's lookups.

#include <map>

#include "fetch/dict_parser.h"

namespace kq::test {

class FakeDictionary : public DictParser {
 public:
  using DictParser::DictParser;

  // nameText and tableText are string expressions, parsed here as the engine does at load time.
  void AddField(const QString& code, QChar type, QChar nameType, const QString& nameText,
                const QString& tableText) {
    Field field{type, nameType, ParseStringExpr(nameText), ParseStringExpr(tableText)};
    fields_[code] = std::move(field);
  }
  void AddObject(const QString& code, QChar type) { objects_[code] = type; }

  std::optional<QChar> FieldTypeOf(const QString& code) override {
    const auto found = fields_.find(code);
    if (found == fields_.end()) return std::nullopt;
    return found->second.type;
  }
  bool ObjectExists(const QString& code) override { return objects_.count(code) > 0; }
  QChar ObjectType(const QString& code) override { return objects_.at(code); }
  std::optional<FieldNaming> FieldNames(const QString& code) override {
    const auto found = fields_.find(code);
    if (found == fields_.end()) return std::nullopt;
    return FieldNaming{found->second.nameType, found->second.name.get(), found->second.table.get()};
  }

 private:
  struct Field {
    QChar type;
    QChar nameType;
    TokenPtr name;
    TokenPtr table;
  };
  std::map<QString, Field> fields_;
  std::map<QString, QChar> objects_;
};

// The general-ledger balance table of the tests: a code (text), an amount named by the month
// (real), a date, a count (integer), a flag (logical), and one real object.
inline void AddLedgerDictionary(FakeDictionary& dictionary) {
  const QString table = QStringLiteral("'gl_kmye'");
  dictionary.AddField(QStringLiteral("KMDM"), QLatin1Char('S'), QLatin1Char('0'), QStringLiteral("'kmdm'"), table);
  dictionary.AddField(QStringLiteral("JE"), QLatin1Char('R'), QLatin1Char('1'), QStringLiteral("\"je\"+PCURMM"), table);
  dictionary.AddField(QStringLiteral("RQ"), QLatin1Char('T'), QLatin1Char('0'), QStringLiteral("'rq'"), table);
  dictionary.AddField(QStringLiteral("SL"), QLatin1Char('Q'), QLatin1Char('0'), QStringLiteral("'sl'"), table);
  dictionary.AddField(QStringLiteral("FLAG"), QLatin1Char('P'), QLatin1Char('0'), QStringLiteral("'flag'"), table);
  dictionary.AddObject(QStringLiteral("YE"), QLatin1Char('R'));
}

}  // namespace kq::test
