#pragma once
// Check formulas in words for the check list: the sides through the audit's explainer, with
// the edited frame standing for the report it belongs to, and the meaning of one address.

#include <QSqlDatabase>
#include <QString>

#include "calc/audit/check_data.h"
#include "calc/audit/check_explanation.h"
#include "define/formula_services.h"
#include "items/check_formulas.h"

namespace kq {

class Workbook;

// The report a frame's check formulas belong to.
struct OwnReport {
  QString number;
  QString name;
  ReportSide side = ReportSide::Consolidated;
};

// "报表种类" "A" marks a consolidated frame; "Q", "D" or an unreadable name a base one.
ReportSide FrameReportSide(const Workbook& book);

class CheckFormulaExplainer {
 public:
  // `book` is the edited frame of `own` and must outlive the explainer.
  CheckFormulaExplainer(QSqlDatabase db, const Workbook& book, const OwnReport& own);

  QString ExplainCheckSide(const QString& side);
  // "审核公式左子式：" left "\r\n\r\n审核关系      ：" relation name "\r\n\r\n审核公式右子式：" right.
  QString ExplainCheckFormula(const CheckFormula& formula);

 private:
  CheckData data_;
  CheckExplainer explainer_;
};

// What an address of the frame stands for: its row and column headings, the text of its
// kind, or " 无效的输入项!" for a text that is no address of the report area.
QString ExplainCellMeaning(const Workbook& book, const QString& address);

}  // namespace kq
