#pragma once
// A small data-fetch dictionary in a scratch report database: the general ledger "ZW" of
// database ZW01 (an MS SQL Server database named "ZW" + the year's last two digits), with
// a balance table, a chart of accounts explaining its codes, an object summing the balance
// over both, and one source; and the external dictionary "EX" of database EX01.

#include <QSqlQuery>

#include "env/database.h"
#include "report_db.h"

namespace kq::test {

class DictionaryDbTest : public ReportDbTest {
 protected:
  // One row; columns and values in the same order.
  void Insert(const char* table, const char* columns, const QVariantList& values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    Exec(QStringLiteral("insert into %1 (%2) values (%3)")
             .arg(QLatin1String(table), QLatin1String(columns), marks.join(QLatin1Char(','))),
         values);
  }

  void AddField(const QString& dict, const QString& code, const QString& type, const QString& nameType,
                const QString& name, const QString& table, const QString& note = {}, const QString& filter = {}) {
    Insert("TQSFIELD", "FDICT_CODE,FFLD_CODE,FFLD_TYPE,FFLD_NTYPE,FFLD_DESC,FFLD_NAME,FTBL_CODE,FFLD_NOTE,FFLD_FILTER",
           {dict, code, type, nameType, QStringLiteral("字段") + code, name, table, note, filter});
  }

  void AddLedgerDictionary() {
    Insert("TQSDICT", "FDICT_CODE,FDICT_MODE,FDICT_DESC", {"ZW", "0", "总账"});
    Insert("TQSDICT", "FDICT_CODE,FDICT_MODE,FDICT_DESC", {"EX", "1", "外部账务"});
    Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_USER,FDB_PASS,FDB_SERV,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH",
           {"ZW01", "总账一套", "sa", "pw", "srv", "M", "2", "ZW", "\"ZW\"+PCURYY"});
    Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH", {"EX01", "外部账套", "M", "2", "EX", "'ex'"});
    Insert("TQSTABLE", "FDICT_CODE,FTBL_CODE,FTBL_DESC,FTBL_NAME,FTBL_FILTER,FEXP_CODE",
           {"ZW", "KMYE", "科目余额", "'gl_kmye'", "FJE<>0", ""});
    Insert("TQSTABLE", "FDICT_CODE,FTBL_CODE,FTBL_DESC,FTBL_NAME,FTBL_FILTER,FEXP_CODE",
           {"ZW", "KMZD", "科目字典", "'gl_kmzd'", "", "KMMC"});
    AddField("ZW", "KMDM", "S", "0", "'kmdm'", "KMYE", "FKMMC");
    AddField("ZW", "BMDM", "S", "0", "'bmdm'", "KMYE");
    AddField("ZW", "JE", "R", "1", "\"je\"+PCURMM", "KMYE", {}, "FKMDM=EKMDM");
    AddField("ZW", "ZDDM", "S", "0", "'kmdm'", "KMZD");
    AddField("ZW", "KMMC", "S", "0", "'kmmc'", "KMZD", {}, "FKMMC<>''");
    Insert("TQSOBJ", "FDICT_CODE,FOBJ_CODE,FOBJ_TYPE,FOBJ_DESC,FOBJ_SRC,FOBJ_COND",
           {"ZW", "YE", "R", "余额", "FJE*2", "FKMMC<>'x'"});
    Insert("TQSORELA", "FDICT_CODE,FOBJ_CODE,FRELA_MTBL,FRELA_DTBL,FRELA_MFLD,FRELA_DFLD,FRELA_HFLD,FRELA_HTAB",
           {"ZW", "YE", "KMYE", "KMZD", "KMDM", "ZDDM", "", "KMYE"});
    Insert("TQSRELA", "FDICT_CODE,FRELA_DTBL,FRELA_DFLD,FRELA_HTAB,FRELA_HFLD", {"ZW", "KMYE", "KMDM", "KMZD", "ZDDM"});
    Insert("TQSSRC",
           "FDICT_CODE,FSRC_CODE,FSRC_DESC,FSRC_DKIND,FSRC_EXPRE,FSRC_TYPE,FSRC_NEND,FSRC_YSTA,FSRC_VAR,FSRC_ITEM",
           {"ZW", "KMYE", "科目余额", "N", "FJE", "N", 2003, 0, "KMDM", "01KMDM,02BMDM"});
    Insert("TQSPARAM", "FDICT_CODE,FPARA_NAME,FPARA_DESC,FPARA_DATATYPE,FPARA_KIND,FPARA_STAEND,FPARA_VARS",
           {"EX", "KMDM", "科目代码", "S", 3, "1", "ZTH;KJND"});
    Insert("TQSFUNC", "FDICT_CODE,FSRC_CODE,FSRC_KIND,FSRC_DESC", {"EX", "JE", "01", "金额"});
    Insert("TQSFUNC", "FDICT_CODE,FSRC_CODE,FSRC_KIND,FSRC_DESC", {"EX", "SL", "0101", "数量"});
  }
};

}  // namespace kq::test
