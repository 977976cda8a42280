#include "schema/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

#include "env/database.h"
#include "schema/work_tables.h"

namespace kq {
namespace {

struct Column {
  const char* name;
  ColumnType type;
  int width = 0;
};

struct Table {
  const char* name;
  std::vector<Column> columns;
  std::vector<const char*> primaryKey;
};

struct Index {
  const char* name;
  const char* table;
  std::vector<const char*> columns;
};

constexpr ColumnType kText = ColumnType::Text;
constexpr ColumnType kLongText = ColumnType::LongText;  // widths the tables leave open
constexpr ColumnType kInteger = ColumnType::Integer;
constexpr ColumnType kWholeNumber = ColumnType::WholeNumber;  // width: its digits
constexpr ColumnType kAmount = ColumnType::Amount;
constexpr ColumnType kBlob = ColumnType::Blob;
constexpr ColumnType kRate = ColumnType::Rate;

std::vector<Column> DataColumns() {
  return {{"FBB_NO", kText, 4},       {"FCELL_ID", kText, 8},    {"FDW_NO", kText, 10},
          {"FDATA_YEAR", kInteger},   {"FDATA_MON", kInteger},   {"FDATA_DAY", kInteger},
          {"FDATA_VALUE", kAmount}};
}

// Data tables are keyed report, period, unit, cell: the order the summation and the
// audit look rows up by.
const std::vector<const char*> kDataKey = {"FBB_NO", "FDATA_YEAR", "FDATA_MON", "FDATA_DAY", "FDW_NO",
                                           "FCELL_ID"};

const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = {
      {"TBB_SYS",
       {{"FSYS_YEAR", kInteger}, {"FSYS_MON", kInteger}, {"FSYS_DAY", kInteger}, {"FSYS_YEAREND", kText, 1}},
       {}},
      {"TBB_DW",
       {{"FDW_NO", kText, 10}, {"FDW_NAME", kText, 40}, {"FDW_TAG", kText, 1}, {"FDW_DATA", kText, 1}},
       {"FDW_NO"}},
      {"TBB_DWFZ", {{"FDW_ZNO", kText, 10}, {"FDW_NO", kText, 10}}, {"FDW_ZNO", "FDW_NO"}},
      {"TBB_DBF",
       {{"FBB_NO", kText, 4},
        {"FBB_NAME", kText, 60},
        {"FBB_TYPE", kText, 1},
        {"FBB_DKIND", kText, 1},
        {"FBB_RCOU", kInteger},
        {"FBB_CCOU", kInteger},
        {"FBB_KINDS", kLongText},
        {"FBB_FRAME", kBlob}},
       {"FBB_NO"}},
      {"TBB_HDBF",
       {{"FHBB_NO", kText, 4},
        {"FBB_NO", kText, 4},
        {"FHBB_NAME", kText, 60},
        {"FHDW_NO", kText, 10},
        {"FHBB_DKIND", kText, 1},
        {"FHBB_RCOU", kInteger},
        {"FHBB_CCOU", kInteger},
        {"FHBB_KINDS", kText, 30},
        {"FHBB_FRAME", kBlob},
        {"FHBB_DGDATA", kBlob}},
       {"FHBB_NO"}},
      {"TBB_CELL",
       {{"FBB_NO", kText, 4},
        {"FCELL_ID", kText, 8},
        {"FCELL_RNO", kInteger},
        {"FCELL_CNO", kInteger},
        {"FCELL_KIND", kText, 1},
        {"FCELL_QSM", kLongText}},
       {"FBB_NO", "FCELL_ID"}},
      {"TBB_HCELL",
       {{"FHCELL_ID", kText, 8},
        {"FHBB_NO", kText, 4},
        {"FHCELL_RNO", kInteger},
        {"FHCELL_CNO", kInteger},
        {"FHCELL_QSM", kLongText},
        {"FHCELL_NAME", kLongText},
        {"FHCELL_SBM", kLongText},
        {"FHCELL_KIND", kText, 1},
        {"FCELL_NFMT", kLongText}},
       {"FHBB_NO", "FHCELL_ID"}},
      {"TBB_DATA", DataColumns(), kDataKey},
      {"TBB_ZHDATA", DataColumns(), kDataKey},
      {"TBB_HDATA",
       {{"FHBB_NO", kText, 4},
        {"FHCELL_ID", kText, 8},
        {"FHDW_NO", kText, 10},
        {"FHDATA_YEAR", kInteger},
        {"FHDATA_MON", kInteger},
        {"FHDATA_DAY", kInteger},
        {"FHDATA_VALUE", kAmount},
        {"FHDATA_TEXT", kLongText},
        {"FHDATA_EXPRE", kLongText},
        {"FHDATA_JVALUE", kAmount},
        {"FHDATA_DVALUE", kAmount},
        {"FHDATA_HVALUE", kAmount}},
       // Report, unit, period: how the window reads, saves and clears a period's rows.
       {"FHBB_NO", "FHDW_NO", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY", "FHCELL_ID"}},
      {"TBB_ITEM",
       {{"FHBB_NO", kText, 4}, {"FITEM_SID", kText, 8}, {"FITEM_DID", kText, 8}, {"FITEM_DXFS", kText, 1}},
       {"FHBB_NO", "FITEM_SID"}},
      {"TBB_DXPZ",
       {{"FPZ_NO", kText, 7},
        {"FPZ_FLNO", kText, 4},
        {"FHBB_NO", kText, 4},
        {"FITEM_SID", kText, 8},
        {"FDW_NO", kText, 10},
        {"FPZ_AMT", kAmount},
        {"FPZ_DESC", kText, 100},
        {"FPZ_FX", kText, 1},
        {"FPZ_YEAR", kInteger},
        {"FPZ_MON", kInteger},
        {"FPZ_DAY", kInteger},
        {"FPZ_USED", kInteger}},
       {"FPZ_NO", "FPZ_FLNO"}},
      // Who holds a voucher's in-use mark (FPZ_USED of TBB_DXPZ), and since when (UTC, ISO 8601).
      {"TBB_PZZY",
       {{"FPZ_NO", kText, 7}, {"FZY_USER", kText, 40}, {"FZY_HOST", kText, 64}, {"FZY_PID", kInteger},
        {"FZY_TIME", kText, 20}},
       {"FPZ_NO"}},
      {"TBB_PZMB",
       {{"FPZ_NO", kText, 8},
        {"FPZ_FLNO", kText, 4},
        {"FHBB_NO", kText, 4},
        {"FITEM_SID", kText, 8},
        {"FPZ_DESC", kText, 100},
        {"FPZ_FX", kText, 1}},
       {"FPZ_NO", "FPZ_FLNO"}},
      {"TBB_ZCBL", {{"FHDW_NO", kText, 10}, {"FHDW_ZNO", kText, 10}, {"FBL_ZCBL", kAmount}}, {"FHDW_NO", "FHDW_ZNO"}},
      // Items of a consolidated report playing a part in the investment-against-equity elimination
      // (FTZ_ROLE: "TZ" 长期股权投资, "SB" 实收资本, "ZB" 资本公积, "YY" 盈余公积, "WF" 未分配利润, "SS" 少数股东权益,
      // "CE" the item taking the difference).
      {"TBB_TZQY", {{"FHBB_NO", kText, 4}, {"FTZ_ROLE", kText, 2}, {"FITEM_SID", kText, 8}}, {"FHBB_NO", "FTZ_ROLE"}},
      // Intercompany balances: unit FDW_NO's amount of schedule item FNB_ITEM (内部应收, 内部销售, ...) with
      // counterparty FDW_DNO, under the period key of the data tables.
      {"TBB_NBWL",
       {{"FNB_YEAR", kInteger}, {"FNB_MON", kInteger}, {"FNB_DAY", kInteger}, {"FDW_NO", kText, 10},
        {"FDW_DNO", kText, 10}, {"FNB_ITEM", kText, 20}, {"FNB_AMT", kAmount}},
       {"FNB_YEAR", "FNB_MON", "FNB_DAY", "FDW_NO", "FDW_DNO", "FNB_ITEM"}},
      // Reciprocal schedule items of a consolidated report (FNB_ITEM of one unit against FNB_DITEM of its
      // counterparty), the tolerance of their difference, and the items their elimination posts to: FITEM_LSID
      // for the first side's unit in direction FPZ_LFX, FITEM_RSID for the other side in the other direction.
      {"TBB_NBDY",
       {{"FHBB_NO", kText, 4}, {"FNB_ITEM", kText, 20}, {"FNB_DITEM", kText, 20}, {"FNB_TOL", kAmount},
        {"FITEM_LSID", kText, 8}, {"FPZ_LFX", kText, 1}, {"FITEM_RSID", kText, 8}},
       {"FHBB_NO", "FNB_ITEM"}},
      // Foreign-currency translation. The group's currency, one row (none: CNY).
      {"TBB_JTBZ", {{"FJT_BZ", kText, 3}}, {}},
      // A unit's functional currency; a unit without a row reports in the group's currency.
      {"TBB_DWBZ", {{"FDW_NO", kText, 10}, {"FDW_BZ", kText, 3}}, {"FDW_NO"}},
      // Closing and average rate of a currency (group currency per unit) for a period key of a report kind.
      {"TBB_HL",
       {{"FHL_BZ", kText, 3}, {"FHL_KIND", kText, 1}, {"FHL_YEAR", kInteger}, {"FHL_MON", kInteger},
        {"FHL_DAY", kInteger}, {"FHL_QMHL", kRate}, {"FHL_PJHL", kRate}},
       {"FHL_BZ", "FHL_KIND", "FHL_YEAR", "FHL_MON", "FHL_DAY"}},
      // Historical rate of one member unit for one item of a consolidated report.
      {"TBB_LSHL", {{"FHBB_NO", kText, 4}, {"FITEM_SID", kText, 8}, {"FDW_NO", kText, 10}, {"FLSHL_HL", kRate}},
       {"FHBB_NO", "FITEM_SID", "FDW_NO"}},
      // Translation rule of an item: Q closing, P average, L historical, N none.
      {"TBB_ZSGZ", {{"FHBB_NO", kText, 4}, {"FITEM_SID", kText, 8}, {"FZS_GZ", kText, 1}}, {"FHBB_NO", "FITEM_SID"}},
      // Per consolidated report: the rule of items without their own, and the item receiving the difference.
      {"TBB_ZSBB", {{"FHBB_NO", kText, 4}, {"FZS_MRGZ", kText, 1}, {"FZS_CEITEM", kText, 8}}, {"FHBB_NO"}},
      {"TBB_KIND", {{"FKIND_NO", kLongText}, {"FKIND_NAME", kLongText}}, {"FKIND_NO"}},
      // Further consolidating units of a consolidated report, beside FHDW_NO of its TBB_HDBF row.
      {"TBB_HBDW", {{"FHBB_NO", kText, 4}, {"FHDW_NO", kText, 10}}, {"FHBB_NO", "FHDW_NO"}},
      // How a report's batch close takes a sub-group: FHBB_XJHB "1" by its consolidated figures.
      {"TBB_HBFS", {{"FHBB_NO", kText, 4}, {"FHBB_XJHB", kText, 1}}, {"FHBB_NO"}},
      // The data-fetch dictionary, maintained by another program of the suite; read only here.
      {"TQSDICT", {{"FDICT_CODE", kText, 20}, {"FDICT_MODE", kText, 1}, {"FDICT_DESC", kText, 60}}, {"FDICT_CODE"}},
      {"TQSDB",
       {{"FDB_CODE", kText, 20}, {"FDB_DESC", kText, 60}, {"FDB_USER", kText, 30}, {"FDB_PASS", kText, 30},
        {"FDB_SERV", kText, 60}, {"FDB_RDB", kText, 1}, {"FDB_PTYPE", kText, 1}, {"FDICT_CODE", kText, 20},
        {"FDB_PATH", kLongText}},
       {"FDB_CODE"}},
      {"TQSTABLE",
       {{"FTBL_CODE", kText, 20}, {"FTBL_DESC", kText, 60}, {"FTBL_NAME", kLongText}, {"FTBL_FILTER", kLongText},
        {"FEXP_CODE", kText, 20}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FTBL_CODE"}},
      {"TQSFIELD",
       {{"FFLD_CODE", kText, 20}, {"FFLD_TYPE", kText, 1}, {"FFLD_NTYPE", kText, 1}, {"FFLD_DESC", kText, 60},
        {"FFLD_NAME", kLongText}, {"FFLD_NOTE", kLongText}, {"FFLD_ETYPE", kLongText}, {"FFLD_FILTER", kLongText},
        {"FDICT_CODE", kText, 20}, {"FTBL_CODE", kText, 20}, {"FEXP_CODE", kText, 20}},
       {"FDICT_CODE", "FFLD_CODE"}},
      {"TQSOBJ",
       {{"FOBJ_CODE", kText, 20}, {"FOBJ_TYPE", kText, 1}, {"FOBJ_DESC", kText, 60}, {"FOBJ_SRC", kLongText},
        {"FOBJ_COND", kLongText}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FOBJ_CODE"}},
      {"TQSORELA",
       {{"FOBJ_CODE", kText, 20}, {"FRELA_MTBL", kText, 20}, {"FRELA_DTBL", kText, 20}, {"FRELA_MFLD", kText, 20},
        {"FRELA_DFLD", kText, 20}, {"FRELA_HFLD", kText, 20}, {"FRELA_HTAB", kText, 20}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FOBJ_CODE", "FRELA_MTBL", "FRELA_DTBL"}},
      {"TQSRELA",
       {{"FRELA_DTBL", kText, 20}, {"FRELA_DFLD", kText, 20}, {"FRELA_HTAB", kText, 20}, {"FRELA_HFLD", kText, 20},
        {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FRELA_DTBL", "FRELA_DFLD", "FRELA_HTAB"}},
      {"TQSSRC",
       {{"FSRC_CODE", kText, 20}, {"FDICT_CODE", kText, 20}, {"FSRC_DESC", kText, 60}, {"FSRC_DKIND", kText, 1},
        {"FSRC_EXPRE", kLongText}, {"FSRC_TYPE", kText, 1}, {"FSRC_NSTA", kInteger}, {"FSRC_NEND", kInteger},
        {"FSRC_JSTA", kInteger}, {"FSRC_JEND", kInteger}, {"FSRC_YSTA", kInteger}, {"FSRC_YEND", kInteger},
        {"FSRC_XSTA", kInteger}, {"FSRC_XEND", kInteger}, {"FSRC_ZSTA", kInteger}, {"FSRC_ZEND", kInteger},
        {"FSRC_RSTA", kInteger}, {"FSRC_REND", kInteger}, {"FSRC_DSTA", kInteger}, {"FSRC_DEND", kInteger},
        {"FSRC_VAR", kLongText}, {"FSRC_ITEM", kLongText}},
       {"FDICT_CODE", "FSRC_CODE"}},
      {"TQSFUNC",
       {{"FSRC_CODE", kText, 20}, {"FSRC_KIND", kText, 40}, {"FSRC_DESC", kText, 60}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FSRC_CODE"}},
      {"TQSKIND",
       {{"FKIND_ORDER", kText, 40}, {"FKIND_DESC", kText, 60}, {"FSRC_CODE", kText, 20}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FKIND_ORDER"}},
      {"TQSPARAM",
       {{"FPARA_NAME", kText, 20}, {"FPARA_DESC", kText, 60}, {"FPARA_DATATYPE", kText, 1}, {"FPARA_KIND", kInteger},
        {"FPARA_DKIND", kText, 1}, {"FPARA_STAEND", kText, 1}, {"FPARA_SRCTAG", kText, 1}, {"FPARA_PTAG", kText, 1},
        {"FPARA_VARS", kLongText}, {"FPARA_PUBNAME", kText, 40}, {"FDICT_CODE", kText, 20}},
       {"FDICT_CODE", "FPARA_NAME"}},
  };
  return tables;
}

// The operation window's work table (see work_tables.h): the summed, debit and credit totals of
// one run, with each item cell's position.
const Table& HData2Table() {
  static const Table table = {kWorkTableHData2,
                              {{"FHBB_NO", kText, 4},
                               {"FHCELL_RNO", kWholeNumber, 8},
                               {"FHCELL_CNO", kWholeNumber, 3},
                               {"FHCELL_ID", kText, 8},
                               {"FHDW_NO", kText, 10},
                               {"FHDATA_YEAR", kWholeNumber, 4},
                               {"FHDATA_MON", kWholeNumber, 2},
                               {"FHDATA_DAY", kWholeNumber, 2},
                               {"FHDATA_JVALUE", kAmount},
                               {"FHDATA_DVALUE", kAmount},
                               {"FHDATA_HVALUE", kAmount}},
                              {"FHBB_NO", "FHCELL_ID", "FHDW_NO", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY"}};
  return table;
}

// Required columns besides the key columns.
bool IsRequired(const Table& table, const char* column) {
  const QByteArray name(column);
  if (QByteArray(table.name) == "TBB_ZCBL") return true;
  for (const char* key : table.primaryKey) {
    if (name == key) return true;
  }
  return false;
}

const std::vector<Index>& Indexes() {
  // Elimination totals read the lines of one item for the members of a unit.
  static const std::vector<Index> indexes = {
      {"IX_TBB_DXPZ_ITEM", "TBB_DXPZ", {"FHBB_NO", "FITEM_SID", "FDW_NO"}},
  };
  return indexes;
}

QString JoinNames(const std::vector<const char*>& names) {
  QStringList list;
  for (const char* name : names) list << QString::fromLatin1(name);
  return list.join(QStringLiteral(", "));
}

// command: "CREATE TABLE IF NOT EXISTS" or the dialect's creation of a work table.
QString CreateTableSql(const QString& command, const Table& table, const ReportDbDialect& dialect) {
  QStringList parts;
  for (const Column& column : table.columns) {
    QString part = QString::fromLatin1(column.name) + u' ' + dialect.columnType(column.type, column.width);
    if (IsRequired(table, column.name)) part += QStringLiteral(" NOT NULL");
    parts << part;
  }
  if (!table.primaryKey.empty()) parts << QStringLiteral("PRIMARY KEY (%1)").arg(JoinNames(table.primaryKey));
  return QStringLiteral("%1 %2 (%3)").arg(command, QString::fromLatin1(table.name), parts.join(QStringLiteral(", ")));
}

QString CreateIndexSql(const Index& index) {
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
      .arg(QString::fromLatin1(index.name), QString::fromLatin1(index.table), JoinNames(index.columns));
}

}  // namespace

QStringList ReportSchemaStatements(const ReportDbDialect& dialect) {
  QStringList statements;
  for (const Table& table : Tables())
    statements << CreateTableSql(QStringLiteral("CREATE TABLE IF NOT EXISTS"), table, dialect);
  for (const Index& index : Indexes()) statements << CreateIndexSql(index);
  return statements;
}

QString CreateTableIfMissing(QSqlDatabase db, const QString& table) {
  const ReportDbDialect dialect = ReportDbDialect::Of(db);
  for (const Table& candidate : Tables()) {
    if (table != QLatin1String(candidate.name)) continue;
    QSqlQuery query(db);
    const QString error =
        OpenOrExec(query, CreateTableSql(QStringLiteral("CREATE TABLE IF NOT EXISTS"), candidate, dialect),
                   QueryMode::Execute)
            .error();
    // Another session may have created it at the same moment.
    return error.isEmpty() || db.tables().contains(table, Qt::CaseInsensitive) ? QString() : error;
  }
  return QStringLiteral("no table %1 in the report schema").arg(table);
}

Result<> CreateReportSchema(QSqlDatabase db) {
  const ReportDbDialect dialect = ReportDbDialect::Of(db);
  if (dialect.product() != SqlProduct::Sqlite && dialect.product() != SqlProduct::Postgres)
    return Failure(QStringLiteral("报表数据库的建表脚本只有 SQLite 和 PostgreSQL 两种"));
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  for (const QString& statement : ReportSchemaStatements(dialect)) {
    if (Result<> created = OpenOrExec(query, statement, QueryMode::Execute); !created) return created;
  }
  query.finish();
  if (!transaction.commit()) return Failure(QStringLiteral("提交建表事务时出错：") + db.lastError().text());
  return {};
}

QString CreateHData2Sql(const ReportDbDialect& dialect) {
  return CreateTableSql(dialect.createWorkTableCommand(), HData2Table(), dialect);
}

}  // namespace kq
