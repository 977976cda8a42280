#pragma once
// A small group for proposed eliminations: report "H001" (monthly) of unit "01" over base
// report "B001"; "01" holds 80 % of "0101", which holds 60 % of "0102"; "02" is outside the
// group. Items (all eliminating): 20 长期股权投资, 21 实收资本, 22 资本公积, 23 盈余公积, 24 未分配利润,
// 25 少数股东权益, 26 商誉 (the difference), 30 应收账款, 31 应付账款, 32 营业收入, 33 营业成本; base
// cell "B" + item. Figures of December 2025.

#include <QSqlDatabase>

#include "calc/period_kind.h"
#include "operate_fixture.h"
#include "report_db.h"
#include "vouchers/equity_roles.h"
#include "vouchers/intercompany.h"

namespace kq::test {

inline const CurrentPeriod kGroupPeriod{.year = 2025, .month = 12};

inline void AddGroupItem(QSqlDatabase db, const QString& item, const QString& mode) {
  Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H001', ?, ?, ?)",
      {item, "B" + item, mode});
}

inline void AddGroupFigure(QSqlDatabase db, const QString& unit, const QString& item, const char* value) {
  AddBase(db, unit, "B" + item, 2025, 12, 0, QString::fromLatin1(value));
}

inline void CreateEliminationGroup(QSqlDatabase db) {
  for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
           {"01", "集团公司"}, {"0101", "甲公司"}, {"0102", "乙公司"}, {"02", "丙公司"}})
    Sql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, 'D')", {code, name});
  Sql(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B001', '资产负债表', 'Y')");
  AddReport(db, "H001", "01", "Y");
  for (const char* item : {"20", "26", "30", "33"}) AddGroupItem(db, item, "1");
  for (const char* item : {"21", "22", "23", "24", "25", "31", "32"}) AddGroupItem(db, item, "2");
  Sql(db, "INSERT INTO TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) VALUES ('01', '0101', 80)");
  Sql(db, "INSERT INTO TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) VALUES ('0101', '0102', 60)");
  Sql(db, "INSERT INTO TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) VALUES ('01', '02', 30)");
}

inline void SetGroupRoles(QSqlDatabase db) {
  const std::pair<EquityRole, const char*> roles[] = {
      {EquityRole::Investment, "20"},     {EquityRole::PaidInCapital, "21"},    {EquityRole::CapitalReserve, "22"},
      {EquityRole::SurplusReserve, "23"}, {EquityRole::RetainedEarnings, "24"}, {EquityRole::Minority, "25"},
      {EquityRole::Difference, "26"}};
  for (const auto& [role, item] : roles) {
    const Result<> set = SetEquityRole(db, "H001", role, item);
    if (!set) throw std::runtime_error(set.error().toStdString());
  }
}

}  // namespace kq::test
