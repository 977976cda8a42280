#pragma once
// A ledger dictionary "ZW" of database ZW described as 账务, with sources of several period
// kinds; unlisted period bounds are left NULL, which reads as "from the arguments" (-1).

#include "dictionary_fixture.h"

namespace kq::test {

class LedgerSourcesTest : public DictionaryDbTest {
 protected:
  void AddLedgerSources() {
    Insert("TQSDICT", "FDICT_CODE,FDICT_MODE,FDICT_DESC", {"ZW", "0", "账务字典"});
    Insert("TQSDICT", "FDICT_CODE,FDICT_MODE,FDICT_DESC", {"EX", "1", "外部账务"});
    Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH", {"ZW", "账务", "M", "2", "ZW", "'zw'"});
    Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH", {"EX01", "外部账套", "M", "2", "EX", "'ex'"});
    Insert("TQSTABLE", "FDICT_CODE,FTBL_CODE,FTBL_DESC,FTBL_NAME", {"ZW", "KMYE", "科目余额", "'gl_kmye'"});
    Field("KMDM", "S", "科目代码");
    Field("BMDM", "S", "部门代码");
    Field("JZ", "L", "已记账");
    // Month balance: year and month range from the arguments.
    Source("YE", "余额", "Y", "N", "KMDM", "", {{"FSRC_NSTA", -1}, {"FSRC_YSTA", -1}, {"FSRC_YEND", -1}});
    // Ten-days of a fixed month of a fixed year.
    Source("XJ", "旬发生", "X", "N", "", "", {{"FSRC_NSTA", 2003}, {"FSRC_YSTA", 3}});
    // A department item and one quarter bound, a text value.
    Source("JD", "季度摘要", "J", "C", "KMDM", "01BMDM",
           {{"FSRC_NSTA", 2003}, {"FSRC_JSTA", -1}, {"FSRC_JEND", 0}});
    // A logical parameter and a date range.
    Source("RQ", "日期发生", "D", "N", "JZ", "", {{"FSRC_DSTA", -1}, {"FSRC_DEND", -1}});
    // A parameter that names no field of the dictionary.
    Source("BAD", "坏来源", "N", "N", "NOFIELD", "", {{"FSRC_NSTA", 0}, {"FSRC_NEND", 0}});
    Insert("TQSFUNC", "FDICT_CODE,FSRC_CODE,FSRC_KIND,FSRC_DESC", {"EX", "JE", "01", "金额"});
  }

 private:
  void Field(const QString& code, const QString& type, const QString& description) {
    Insert("TQSFIELD", "FDICT_CODE,FFLD_CODE,FFLD_TYPE,FFLD_NTYPE,FFLD_DESC,FFLD_NAME,FTBL_CODE",
           {"ZW", code, type, "0", description, QStringLiteral("'") + code.toLower() + QStringLiteral("'"), "KMYE"});
  }

  void Source(const QString& code, const QString& description, const QString& kind, const QString& type,
              const QString& parameters, const QString& items, const std::vector<std::pair<QString, int>>& bounds) {
    QString columns = QStringLiteral("FDICT_CODE,FSRC_CODE,FSRC_DESC,FSRC_DKIND,FSRC_EXPRE,FSRC_TYPE,FSRC_VAR,FSRC_ITEM");
    QVariantList values{"ZW", code, description, kind, "FKMDM", type, parameters, items};
    for (const auto& [column, value] : bounds) {
      columns += u',' + column;
      values << value;
    }
    Insert("TQSSRC", columns.toLatin1().constData(), values);
  }
};

}  // namespace kq::test
