// Loading the data-fetch dictionary from its tables, and the lookups the expression language
// makes through it.

#include <gtest/gtest.h>

#include "dictionary_fixture.h"
#include "fetch/fetch_dictionary.h"
#include "fetch/source_dialect.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// A fixture parameterized over the databases the instantiation macro supplies. It first runs the
// base SetUp, and if the base marks the test skipped it stops before touching the database.
// Otherwise it inserts the ledger dictionary rows and sets up the parser: M dialect, a March 2002
// month range and ZW01 as the current database.
class DictionaryLoadTest : public test::DictionaryDbTest {
 protected:
  void SetUp() override {
    DictionaryDbTest::SetUp();
    if (IsSkipped()) return;
    AddLedgerDictionary();
    parser.SetDialect(MakeSourceDialect(QLatin1Char('M')));
    parser.SetMonthRange(2002, 3, 3);
    parser.SetCurrentDB(QStringLiteral("ZW01"));
  }

  // Reads dictionary rows from the tables on demand; later tests show that rows found are kept and
  // lookups that missed are asked again.
  FetchDictionary parser;
};

TEST_P(DictionaryLoadTest, DatabaseRowWithItsDictionaryAndPath) {
  const DictDatabase* database = parser.GetDictDB(QStringLiteral("ZW01"));
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->description, "总账一套");
  EXPECT_EQ(database->server, "srv");
  EXPECT_EQ(database->kind, QLatin1Char('M'));
  EXPECT_FALSE(database->UsesAlias());
  ASSERT_NE(database->dictionary, nullptr);
  EXPECT_EQ(database->dictionary->code, "ZW");
  EXPECT_FALSE(database->dictionary->IsExternal());
  // The path is kept as a parsed tree and evaluated when needed, here to ZW02.
  EXPECT_EQ(parser.EvalValue(database->pathExpression.get()), "ZW02");
  // An unknown database code and an empty dictionary code both give null.
  EXPECT_EQ(parser.GetDictDB(QStringLiteral("NONE")), nullptr);
  EXPECT_EQ(parser.GetDict(QString()), nullptr);
}

TEST_P(DictionaryLoadTest, FieldCodesAreLookedUpInUpperCase) {
  const DictField* field = parser.GetDictField(QStringLiteral("kmdm"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->code, "KMDM");
  EXPECT_EQ(field->dataType, QLatin1Char('S'));
  ASSERT_NE(field->table, nullptr);
  EXPECT_EQ(field->table->code, "KMYE");
  EXPECT_EQ(field->noteText, "FKMMC");
  EXPECT_EQ(parser.EvalValue(field->noteExpression.get()), "KMMC");
  // The lower-case and upper-case lookups return the same object, so the cached row is shared
  // rather than read twice.
  EXPECT_EQ(parser.GetDictField(QStringLiteral("KMDM")), field);
}

TEST_P(DictionaryLoadTest, ExpressionLookupsSeeTheDictionary) {
  const struct {
    const char* code;
    std::optional<QChar> type;
    const char* column;
    const char* table;
  } cases[] = {
      {"KMDM", QLatin1Char('S'), "kmdm", "GL_KMYE"},  // a quoted literal name is used as written
      {"JE", QLatin1Char('R'), "JE03", "GL_KMYE"},    // a name expression is evaluated
      {"kmmc", QLatin1Char('S'), "kmmc", "GL_KMZD"},
      {"NOSUCH", std::nullopt, "NOSUCH", ""},
  };
  for (const auto& c : cases) {
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(parser.FieldTypeOf(code), c.type) << c.code;
    EXPECT_EQ(parser.FieldColumnName(code.toUpper()), c.column) << c.code;
    EXPECT_EQ(parser.FieldTableName(code), c.table) << c.code;
  }
  EXPECT_TRUE(parser.ObjectExists(QStringLiteral("YE")));
  EXPECT_EQ(parser.ObjectType(QStringLiteral("YE")), QLatin1Char('R'));
  EXPECT_FALSE(parser.ObjectExists(QStringLiteral("NO")));

  const TokenPtr condition = parser.ParseCondition(QStringLiteral("FKMDM='1001' and FJE>0"));
  ASSERT_TRUE(condition) << parser.LastErrorText().toStdString();
  // Fields are rendered as table.column, and the lower-case "and" comes out as AND.
  EXPECT_EQ(parser.ConditionSql(condition.get()), "GL_KMYE.kmdm = '1001' AND GL_KMYE.JE03 > 0");
  EXPECT_TRUE(parser.ParseGeneralExpr(QStringLiteral("OYE*2")));
}

TEST_P(DictionaryLoadTest, TablesKeepFiltersAndExplanationFields) {
  const DictTable* balance = parser.GetDictTable(QStringLiteral("kmye"));
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(parser.ConditionSql(balance->filter.get()), "GL_KMYE.JE03 <> 0");
  EXPECT_EQ(balance->explanationField, nullptr);
  // The chart's explanation field lies in the chart itself and filters on itself.
  const DictTable* chart = parser.GetDictTable(QStringLiteral("KMZD"));
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->explanationField, nullptr);
  EXPECT_EQ(chart->explanationField->code, "KMMC");
  EXPECT_EQ(chart->explanationField->table, chart);
  EXPECT_EQ(parser.ConditionSql(chart->explanationField->filter.get()), "GL_KMZD.kmmc <> ''");
}

TEST_P(DictionaryLoadTest, ObjectsCarryTheirRelationsAndMainTable) {
  const DictObject* object = parser.GetDictObject(QStringLiteral("YE"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->resultType, QLatin1Char('R'));
  ASSERT_EQ(object->relations.size(), 1u);
  EXPECT_EQ(object->relations[0].first, "KMYE|KMZD");
  const ObjectRelation* relation = object->relations[0].second;
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->object, object);
  ASSERT_NE(relation->masterField, nullptr);
  ASSERT_NE(relation->detailField, nullptr);
  EXPECT_EQ(relation->masterField->code, "KMDM");
  EXPECT_EQ(relation->detailField->code, "ZDDM");
  EXPECT_EQ(relation->thirdField, nullptr);
  // The relation is keyed by the master and detail table codes joined with "|", and it points back
  // to its object.
  EXPECT_EQ(parser.SourceSql(object->sourceExpression.get()), "FJE*2");
  EXPECT_EQ(parser.ConditionSql(object->condition.get()), "GL_KMZD.kmmc <> 'x'");
  EXPECT_EQ(parser.ObjectMainTable(QStringLiteral("YE")), "GL_KMYE");
  // Looking the relation up by object and both table codes returns the same object stored in
  // relations.
  EXPECT_EQ(parser.GetObjRelation(QStringLiteral("YE"), QStringLiteral("KMYE"), QStringLiteral("KMZD")), relation);
}

TEST_P(DictionaryLoadTest, SourceParametersItemsAndBounds) {
  const DictSource* source = parser.GetSource(QStringLiteral("KMYE"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->periodKind, QLatin1Char('N'));
  EXPECT_FALSE(source->DeliversText());
  ASSERT_EQ(source->parameters.size(), 1u);
  ASSERT_NE(source->parameters[0].second, nullptr);
  EXPECT_EQ(source->parameters[0].second->code, "KMDM");
  ASSERT_EQ(source->items.size(), 2u);
  EXPECT_EQ(source->items[1].first, "02BMDM");
  ASSERT_NE(source->items[1].second, nullptr);
  EXPECT_EQ(source->items[1].second->code, "BMDM");
  // Items keep their full stored key ("02BMDM") together with the resolved field. Their numbers
  // are listed separately in itemNumbers.
  EXPECT_EQ(source->itemNumbers, (std::vector<int>{1, 2}));
  // Each bound is a year or one of the kBound markers: an empty bound means it comes from the
  // argument.
  EXPECT_EQ(source->Bound(SourceBound::NSta), kBoundFromArgument);  // empty
  EXPECT_EQ(source->Bound(SourceBound::NEnd), 2003);
  EXPECT_EQ(source->Bound(SourceBound::YSta), kBoundCurrent);
  EXPECT_EQ(parser.SourcePeriodKind(QStringLiteral("KMYE")), "N");
  // Unlike fields and tables, source codes are matched exactly, so "kmye" finds nothing.
  EXPECT_EQ(parser.GetSource(QStringLiteral("kmye")), nullptr);  // source codes are exact
}

TEST_P(DictionaryLoadTest, LookupsAreScopedByTheCurrentDatabasesDictionary) {
  // Adds KMDM to the EX dictionary with type Q. After the switch to EX01 the same code resolves to
  // that row, so every lookup goes through the current database's dictionary.
  AddField("EX", "KMDM", "Q", "0", "'code'", "T");
  EXPECT_EQ(parser.FieldType(QStringLiteral("KMDM")), QLatin1Char('S'));
  parser.SetCurrentDB(QStringLiteral("EX01"));
  EXPECT_EQ(parser.FieldType(QStringLiteral("KMDM")), QLatin1Char('Q'));
  EXPECT_EQ(parser.GetSource(QStringLiteral("KMYE")), nullptr);
  const LibraryParameter* parameter = parser.GetDllParam(QStringLiteral("kmdm"));
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->description, "科目代码");
  EXPECT_EQ(parameter->kind, 3);
  EXPECT_EQ(parameter->startEndFlag, 1);
  EXPECT_EQ(parameter->variables, "ZTH;KJND");
  // With an unknown current database no dictionary applies, and field and parameter lookups give
  // null.
  parser.SetCurrentDB(QStringLiteral("NONE"));
  EXPECT_EQ(parser.GetDictField(QStringLiteral("KMDM")), nullptr);
  EXPECT_EQ(parser.GetDllParam(QStringLiteral("KMDM")), nullptr);
}

TEST_P(DictionaryLoadTest, RowsAreReadOnceAndMissesAreAskedAgain) {
  ASSERT_NE(parser.GetDictField(QStringLiteral("KMDM")), nullptr);
  EXPECT_EQ(parser.GetDictField(QStringLiteral("NEW")), nullptr);
  // Changes the stored description and adds a new field after KMDM has been read and NEW has
  // missed. The cached KMDM keeps its old description, while NEW, which had missed, is found on
  // the next lookup.
  Exec(QStringLiteral("update TQSFIELD set FFLD_DESC='改了' where FFLD_CODE='KMDM'"));
  AddField("ZW", "NEW", "S", "0", "'new'", "KMYE");
  EXPECT_EQ(parser.GetDictField(QStringLiteral("KMDM"))->description, "字段KMDM");
  ASSERT_NE(parser.GetDictField(QStringLiteral("NEW")), nullptr);
}

TEST_P(DictionaryLoadTest, UnparseableExpressionLeavesNoTree) {
  // The name expression "'unclosed" cannot be parsed. The field still loads, with no name tree,
  // and its column falls back to the code.
  AddField("ZW", "BAD", "S", "1", "'unclosed", "KMYE");
  const DictField* field = parser.GetDictField(QStringLiteral("BAD"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->nameExpression);
  EXPECT_EQ(parser.FieldColumnName(QStringLiteral("BAD")), "BAD");
}

// The cold parser meets each referenced row for the first time while parsing, while the warm
// parser has all of them loaded first. Loading BADF, whose own filter fails deeper in its text,
// must not replace the error of the outer parse, and every text must fail in both parsers with the
// same message and position.
TEST_P(DictionaryLoadTest, ParseErrorsDoNotDependOnWhenRowsAreLoaded) {
  // A field whose own filter fails further along its text than the parses below get.
  AddField("ZW", "BADF", "R", "0", "'badf'", "KMYE", {}, "FKMDM='1' and FKMDM='2' and (");
  for (const char* text : {"FBADF>", "FKMDM=1 and FJE>0", "FJE>0 and FKMDM>", "OYE>FKMMC", "FKMMC=EKMDM or (FJE"}) {
    FetchDictionary cold;
    cold.SetDialect(MakeSourceDialect(QLatin1Char('M')));
    cold.SetCurrentDB(QStringLiteral("ZW01"));
    const bool coldParsed = cold.ParseCondition(QString::fromLatin1(text)) != nullptr;
    // The same parse once every row it refers to is loaded.
    for (const char* code : {"KMDM", "JE", "KMMC", "BADF"}) ASSERT_NE(parser.GetDictField(QString::fromLatin1(code)), nullptr);
    ASSERT_NE(parser.GetDictObject(QStringLiteral("YE")), nullptr);
    const bool warmParsed = parser.ParseCondition(QString::fromLatin1(text)) != nullptr;
    EXPECT_EQ(coldParsed, warmParsed) << text;
    EXPECT_EQ(cold.LastErrorText(), parser.LastErrorText()) << text;
    EXPECT_EQ(cold.LastErrorPos(), parser.LastErrorPos()) << text;
    EXPECT_FALSE(parser.LastErrorText().isEmpty()) << text;
  }
}

TEST_P(DictionaryLoadTest, LookupAndDetailFieldsByTableName) {
  const struct {
    bool lookup;
    const char* code;
    const char* tables;
    const char* expected;
  } cases[] = {
      {true, "kmdm", "GL_KMZD", "ZDDM"},
      {true, "KMDM", "|GL_KMYE|GL_KMZD", "ZDDM"},
      {true, "KMDM", "GL_KMZD_OLD", ""},  // a name only containing the table's is another table
      {true, "JE", "GL_KMZD", ""},
      {false, "ZDDM", "|GL_KMYE", "KMDM"},
      {false, "ZDDM", "GL_KMZD", ""},
  };
  for (const auto& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    const QString tables = QString::fromLatin1(c.tables);
    // The tables argument is a list separated by "|", possibly with a leading "|", and table names
    // must match whole. For example, KMDM with GL_KMZD finds the detail field ZDDM of the YE
    // relation, and ZDDM with GL_KMYE finds the master field KMDM. No match gives an empty string.
    EXPECT_EQ(c.lookup ? parser.FindLookupField(code, tables) : parser.FindDetailField(code, tables), c.expected)
        << c.code << " in " << c.tables;
  }
}

TEST_P(DictionaryLoadTest, SourceDescriptionsOfExternalDictionaries) {
  // Under ZW the not-found text is returned. Under EX01 the external dictionary supplies a
  // description for JE, while blank codes and an unknown database still give the not-found text.
  EXPECT_EQ(parser.SourceDescription(QStringLiteral("JE")), "未找到该来源");  // ZW has no TQSFUNC rows
  parser.SetCurrentDB(QStringLiteral("EX01"));
  EXPECT_EQ(parser.SourceDescription(QStringLiteral("JE")), "金额");
  EXPECT_EQ(parser.SourceDescription(QStringLiteral("  ")), "未找到该来源");
  parser.SetCurrentDB(QStringLiteral("NONE"));
  EXPECT_EQ(parser.SourceDescription(QStringLiteral("JE")), "未找到该来源");
}

TEST_P(DictionaryLoadTest, DatabaseListAndSourceTrees) {
  // Each entry is the database code in brackets followed by its description, in the order listed.
  EXPECT_EQ(parser.ListDatabases(), (QStringList{QStringLiteral("[ZW01]总账一套"), QStringLiteral("[EX01]外部账套")}));
  // The kind row is added after the fixture has loaded, and the tree still shows it, so the ZW
  // tree is read when first requested.
  Insert("TQSKIND", "FDICT_CODE,FKIND_ORDER,FKIND_DESC,FSRC_CODE", {"ZW", "01", "余额", "KMYE"});
  const KindNode* ordinary = parser.GetKindTree(QStringLiteral("ZW01"));
  ASSERT_NE(ordinary, nullptr);
  ASSERT_EQ(ordinary->children.size(), 1u);
  EXPECT_EQ(ordinary->children[0].label, "[KMYE]余额");
  // The external dictionary's tree is built from its sources: JE with SL nested under it. An
  // unknown database gives null.
  const KindNode* external = parser.GetKindTree(QStringLiteral("EX01"));
  ASSERT_NE(external, nullptr);
  ASSERT_EQ(external->children.size(), 1u);
  EXPECT_EQ(external->children[0].label, "[JE]金额");
  ASSERT_EQ(external->children[0].children.size(), 1u);
  EXPECT_EQ(external->children[0].children[0].label, "[SL]数量");
  EXPECT_EQ(parser.GetKindTree(QStringLiteral("NONE")), nullptr);
}

// Runs every TEST_P above once for each database parameter the macro supplies.
KQ_INSTANTIATE_REPORT_DB_TEST(DictionaryLoadTest);

}  // namespace
}  // namespace kq
