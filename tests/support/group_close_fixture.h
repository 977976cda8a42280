#pragma once
// A group with a sub-group for the group close: report "H001" (monthly, over base report
// "B001") of unit "01", also defined for its sub-parent "0101".
//
//   01 集团 ── 0100 集团本部 (the parent's own statements)
//          └─ 0101 子集团 ── 010100 子集团本部
//                         ├─ 010101 甲公司 (100 %)
//                         └─ 010102 乙公司 (80 %)
//
//      A               B
//   1  货币资金        "10" item of B10, 加借减贷
//   2  长期股权投资    "11" item of B11, 加借减贷
//   3  资产合计        "12" =B1+B2
//   4  实收资本        "20" item of B20, 加贷减借
//   5  未分配利润      "21" item of B21, 加贷减借
//   6  少数股东权益    "22" item of B22, 加贷减借
//   7  负债和权益合计  "23" =B4+B5+B6
// One check formula (资产合计 = 负债和权益合计) and one balance formula
// (BLN(11) = BLN(20)+BLN(21)+BLN(22)). Base figures and vouchers of December 2025: the
// sub-parent's investments against its subsidiaries' equity (the 80 % subsidiary with its
// minority's share), and the parent's investment against the sub-group's equity, entered under
// the parent's own code "01".

#include <QSqlDatabase>
#include <QString>
#include <map>
#include <vector>

#include "calc/cell_attribute.h"
#include "operate/amount.h"
#include "operate_fixture.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::test {

struct GroupCell {
  int row;
  QString id;
  QChar kind;
  QString label;
  QString formula;  // kind B
  QString mode;     // items
};

inline const std::vector<GroupCell>& GroupCells() {
  static const std::vector<GroupCell> cells = {
      {1, "10", u'C', "货币资金", "", "1"},   {2, "11", u'C', "长期股权投资", "", "1"},
      {3, "12", u'B', "资产合计", "=B1+B2", ""}, {4, "20", u'C', "实收资本", "", "2"},
      {5, "21", u'C', "未分配利润", "", "2"}, {6, "22", u'C', "少数股东权益", "", "2"},
      {7, "23", u'B', "负债和权益合计", "=B4+B5+B6", ""},
  };
  return cells;
}

inline QByteArray GroupFrame() {
  Workbook book;
  book.insertSheets(2, 3);
  for (const GroupCell& cell : GroupCells()) {
    book.setText(1, cell.row, 1, cell.label);
    if (!cell.formula.isEmpty()) book.setEntry(1, cell.row, 2, cell.formula);
    book.setText(2, cell.row, 2,
                 (cell.id.leftJustified(8) + cell.kind + CellAddress(cell.row, 2).leftJustified(32))
                     .leftJustified(kAttributeLength));
  }
  book.setText(3, 1, 1, QStringLiteral("资产负债平衡"));
  book.setText(3, 1, 2, QStringLiteral("JH(H001,B3)"));
  book.setText(3, 1, 3, QStringLiteral("="));
  book.setText(3, 1, 4, QStringLiteral("JH(H001,B7)"));
  book.setSheetName(4, QStringLiteral("SHEET_BALANCE"));
  book.setText(4, 1, 2, QStringLiteral("BLN(11)"));
  book.setText(4, 1, 3, QStringLiteral("BLN(20)+BLN(21)+BLN(22)"));
  book.setDefinedName(QStringLiteral("平衡公式"), QStringLiteral("1"));
  return SaveFrameToBytes(book);
}

// Base figures of December 2025 in ten-thousandths: unit -> base cell -> amount.
using GroupFigures = std::map<QString, std::map<QString, Amount>>;

inline const GroupFigures& GroupBase() {
  static const GroupFigures base = {
      {"0100", {{"B10", 1000000}, {"B11", 5000000}, {"B20", 6000000}}},
      {"010100", {{"B10", 500000}, {"B11", 3600000}, {"B20", 4000000}, {"B21", 100000}}},
      {"010101", {{"B10", 3000000}, {"B20", 2000000}, {"B21", 1000000}}},
      {"010102", {{"B10", 2500000}, {"B20", 2000000}, {"B21", 500000}}},
  };
  return base;
}

struct GroupVoucherLine {
  QString voucher;
  QString item;
  QString unit;
  QString direction;  // "1" debit, "2" credit
  Amount amount;
};

// The eliminations, the 80 % subsidiary's worked out from its ratio: the sub-parent paid 80 %
// of its capital; the minority holds 20 % of its whole equity, its share of the retained
// earnings moved out of them.
inline std::vector<GroupVoucherLine> GroupVouchers() {
  const GroupFigures& base = GroupBase();
  const Amount capital = base.at("010102").at("B20");
  const Amount retained = base.at("010102").at("B21");
  const Amount paid = capital * 80 / 100;
  const Amount minorityRetained = retained * 20 / 100;
  const Amount minority = (capital + retained) * 20 / 100;
  return {
      {"2512001", "20", "010101", "1", base.at("010101").at("B20")},
      {"2512001", "11", "010100", "2", base.at("010101").at("B20")},
      {"2512002", "20", "010102", "1", capital},
      {"2512002", "21", "010102", "1", minorityRetained},
      {"2512002", "11", "010100", "2", paid},
      {"2512002", "22", "010102", "2", minority},
      {"2512003", "20", "01", "1", 4000000},
      {"2512003", "21", "01", "1", 1000000},
      {"2512003", "11", "01", "2", 5000000},
  };
}

inline void AddGroup(QSqlDatabase db) {
  for (const auto& [code, name, tag] : std::vector<std::tuple<QString, QString, QString>>{
           {"01", "集团", "D"}, {"0100", "集团本部", "D"}, {"0101", "子集团", "D"}, {"010100", "子集团本部", "D"},
           {"010101", "甲公司", "D"}, {"010102", "乙公司", "D"}}) {
    Sql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, ?)", {code, name, tag});
  }
  Sql(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B001', '资产负债表', 'Y')");
  Sql(db,
      "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
      "VALUES ('H001', 'B001', '合并资产负债表', '01', 'Y', 7, 2, ?)",
      {GroupFrame()});
  Sql(db, "INSERT INTO TBB_HBDW (FHBB_NO, FHDW_NO) VALUES ('H001', '0101')");
  for (const GroupCell& cell : GroupCells()) {
    Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, 'H001', ?, 2, ?)",
        {cell.id, cell.row, QString(cell.kind)});
    if (!cell.mode.isEmpty())
      Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H001', ?, ?, ?)",
          {cell.id, u'B' + cell.id, cell.mode});
  }
  for (const auto& [unit, cells] : GroupBase()) {
    for (const auto& [cell, amount] : cells) AddBase(db, unit, cell, 2025, 12, 0, AmountToDouble(amount));
  }
  int line = 0;
  for (const GroupVoucherLine& voucher : GroupVouchers()) {
    Sql(db,
        "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, "
        "FPZ_MON, FPZ_DAY, FPZ_USED) VALUES (?, ?, 'H001', ?, ?, ?, '抵销', ?, 2025, 12, 31, 0)",
        {voucher.voucher, QString::number(++line), voucher.item, voucher.unit, AmountToDouble(voucher.amount),
         voucher.direction});
  }
}

}  // namespace kq::test
