// The dictionary expression parser and its evaluation: the first byte picks the kind of
// expression (name, source value, row filter) and the SQL dialect; the rest is the text.

#include "fake_dictionary.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kq::fuzz::Input input{data, size};
  const QString text = input.rest().text();
  kq::test::FakeDictionary parser;
  kq::test::AddLedgerDictionary(parser);
  parser.SetVariable(QStringLiteral("JE"), 12.5);
  parser.SetMonthRange(2002, 3, 3);
  static const char kDialects[] = "MOSDL";
  const int choice = input.choice(15);
  parser.SetDialect(kq::MakeSourceDialect(QLatin1Char(kDialects[choice / 3])));
  switch (choice % 3) {
    case 0:
      if (const kq::TokenPtr tree = parser.ParseStringExpr(text)) parser.EvalValue(tree.get());
      break;
    case 1:
      if (const kq::TokenPtr tree = parser.ParseGeneralExpr(text)) {
        parser.EvalValue(tree.get());
        parser.SourceSql(tree.get());
      }
      break;
    default:
      if (const kq::TokenPtr tree = parser.ParseCondition(text)) parser.ConditionSql(tree.get());
      break;
  }
  return 0;
}
