#pragma once
// A consolidated report whose fetch cells read a ledger: report "H002" of unit "01" (monthly),
// a ledger dictionary "LG" over an SQLite file whose month columns are je01..je12, and a
// database "GONE" whose file does not exist.
//
//      A (label)   B
//   1  现金        "21" =N("LG.YE(1001)")                          (kind F)
//   2  银行        "22" =N("LG.YE(1002)")*2                        (kind F)
//   3  合计        "23" =B1+B2                                     (kind B)
//   4  缺来源      "24" =N("LG.NOSUCH(1001)")                      (kind F)
//   5  两次        "25" =N("LG.YE(1001)")+N("LG.YE(1002)")         (kind F)
//   6  名称        "26" =T("LG.MC(1001)")                          (kind E)
//   7  断开        "27" =N("GONE.YE(1001)")                        (kind F)
//   8  项目        "28" item cell over base cell "B10"             (kind C)

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <vector>

#include "operate_fixture.h"

namespace kq::test {

struct LedgerLine {
  QString kmdm;
  QString kmmc;
  int month;
  double amount;
};

// The ledger file: gl_kmye (kmdm, kmmc, je01 .. je12), one row per line.
inline void MakeLedger(const QString& path, const std::vector<LedgerLine>& lines) {
  const QString name = QStringLiteral("kq_ledger_fixture");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open()) throw std::runtime_error("cannot create the ledger");
    QString columns;
    for (int month = 1; month <= 12; ++month) columns += QStringLiteral(", je%1 real").arg(month, 2, 10, QLatin1Char('0'));
    Sql(db, "create table gl_kmye (kmdm varchar(20), kmmc varchar(40)" + columns + ")");
    db.transaction();
    for (const LedgerLine& line : lines) {
      Sql(db, QStringLiteral("insert into gl_kmye (kmdm, kmmc, je%1) values (?, ?, ?)").arg(line.month, 2, 10, QLatin1Char('0')),
          {line.kmdm, line.kmmc, line.amount});
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase(name);
}

// The dictionary: YE is the month's amount of the accounts listed (item 00KMDM), MC their name.
inline void AddLedgerDictionary(QSqlDatabase db, const QString& ledgerPath) {
  Sql(db, "insert into TQSDICT (FDICT_CODE, FDICT_MODE, FDICT_DESC) values ('LG', '0', '总账')");
  for (const auto& [code, path] : {std::pair{QStringLiteral("LG"), ledgerPath},
                                   std::pair{QStringLiteral("GONE"), ledgerPath + QStringLiteral(".missing")}}) {
    Sql(db, "insert into TQSDB (FDB_CODE, FDB_DESC, FDB_RDB, FDB_PTYPE, FDICT_CODE, FDB_PATH) values (?, ?, 'P', '2', 'LG', ?)",
        {code, code, QStringLiteral("'") + path + QStringLiteral("'")});
  }
  Sql(db, "insert into TQSTABLE (FDICT_CODE, FTBL_CODE, FTBL_DESC, FTBL_NAME) values ('LG', 'KMYE', '科目余额', '''gl_kmye''')");
  // A name of type 0 is a quoted literal, of type 1 an expression: the month's column.
  for (const auto& [code, type, nameType, name] :
       {std::tuple{"KMDM", "S", "0", "'kmdm'"}, std::tuple{"KMMC", "S", "0", "'kmmc'"},
        std::tuple{"JE", "R", "1", "\"je\"+PCURMM"}}) {
    Sql(db,
        "insert into TQSFIELD (FDICT_CODE, FFLD_CODE, FFLD_TYPE, FFLD_NTYPE, FFLD_DESC, FFLD_NAME, FTBL_CODE) "
        "values ('LG', ?, ?, ?, ?, ?, 'KMYE')",
        {QString::fromLatin1(code), QString::fromLatin1(type), QString::fromLatin1(nameType), QString::fromLatin1(code),
         QString::fromLatin1(name)});
  }
  for (const auto& [code, expression, type] : {std::tuple{"YE", "FJE", "N"}, std::tuple{"MC", "FKMMC", "C"}}) {
    Sql(db,
        "insert into TQSSRC (FDICT_CODE, FSRC_CODE, FSRC_DESC, FSRC_DKIND, FSRC_EXPRE, FSRC_TYPE, FSRC_ITEM, "
        "FSRC_NSTA, FSRC_YSTA, FSRC_YEND) values ('LG', ?, ?, 'Y', ?, ?, '00KMDM', 0, 0, 0)",
        {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(expression), QString::fromLatin1(type)});
  }
}

inline const std::vector<FixtureCell>& FetchReportCells() {
  static const std::vector<FixtureCell> cells = {
      {1, 1, "1", u'1', "现金"},   {1, 2, "21", u'F', "=N(\"LG.YE(1001)\")"},
      {2, 1, "2", u'1', "银行"},   {2, 2, "22", u'F', "=N(\"LG.YE(1002)\")*2"},
      {3, 1, "3", u'1', "合计"},   {3, 2, "23", u'B', "=B1+B2"},
      {4, 1, "4", u'1', "缺来源"}, {4, 2, "24", u'F', "=N(\"LG.NOSUCH(1001)\")"},
      {5, 1, "5", u'1', "两次"},   {5, 2, "25", u'F', "=N(\"LG.YE(1001)\")+N(\"LG.YE(1002)\")"},
      {6, 1, "6", u'1', "名称"},   {6, 2, "26", u'E', "=T(\"LG.MC(1001)\")"},
      {7, 1, "7", u'1', "断开"},   {7, 2, "27", u'F', "=N(\"GONE.YE(1001)\")"},
      {8, 1, "8", u'1', "项目"},   {8, 2, "28", u'C', ""},
  };
  return cells;
}

// Report H002 with the cells above (or others of the same form), item "28" over base cell "B10".
inline void AddFetchReport(QSqlDatabase db, const std::vector<FixtureCell>& cells = FetchReportCells()) {
  Workbook book;
  book.insertSheets(2, 2);
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  int rows = 0;
  for (const FixtureCell& cell : cells) {
    if (!cell.entry.isEmpty()) book.setEntry(1, cell.row, cell.col, cell.entry);
    book.setText(2, cell.row, cell.col, AttributeRecord(cell));
    rows = std::max(rows, cell.row);
  }
  Sql(db,
      "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
      "VALUES ('H002', 'B001', '取数报表', '01', 'Y', ?, 2, ?)",
      {rows, SaveFrameToBytes(book)});
  for (const FixtureCell& cell : cells) {
    Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, 'H002', ?, ?, ?)",
        {cell.id, cell.row, cell.col, QString(cell.kind)});
  }
  Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H002', '28', 'B10', '1')");
}

}  // namespace kq::test
