#include "define/ui/report_reference_chooser.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/period_kind.h"
#include "define/period_patterns.h"
#include "env/database.h"
#include "env/messages.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

const QString kAll = u"全部"_s;
constexpr int kUnitNumberWidth = 11;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2099;

QSpinBox* NewSpin(int minimum, int maximum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(minimum, maximum);
  return spin;
}

int DefaultYear() {
  const int year = ReadSystemPeriod().year.trimmed().toInt();
  return year >= kFirstYear && year <= kLastYear ? year : QDate::currentDate().year();
}

}  // namespace

ReportReferenceChooser::ReportReferenceChooser(ReportCatalog catalog, const QString& preselectedReport, QWidget* parent)
    : QDialog(parent), catalog_(catalog), preselected_(preselectedReport.trimmed()) {
  setObjectName(u"ReportReferenceChooser"_s);
  setWindowTitle(u"选择报表"_s);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateFilters());
  grid_ = new QTableWidget(0, 3, this);
  grid_->setHorizontalHeaderLabels({u"报表编号"_s, u"报表名称"_s, u"时间类别"_s});
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid_);
  auto* choices = new QHBoxLayout;
  choices->addWidget(CreateUnitGroup());
  choices->addWidget(CreatePeriodGroup());
  layout->addLayout(choices);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(u"确定[&Q]"_s, this);
  auto* cancel = new QPushButton(u"取消[&C]"_s, this);
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &ReportReferenceChooser::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  FillCategories();
  FillUnits();
  FillReports();
  connect(CBX_SJZL, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::FillReports);
  connect(CBX_BBLB, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::FillReports);
  connect(grid_, &QTableWidget::currentCellChanged, this, &ReportReferenceChooser::FillPatterns);
  connect(ComboBox_SQ, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::ShowPeriodFields);
  resize(560, 460);
}

QWidget* ReportReferenceChooser::CreateFilters() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  CBX_SJZL = new QComboBox(row);
  for (int index = 0; index <= ReportKindIndex(ReportKind::Daily); ++index) {
    const auto kind = static_cast<ReportKind>(index);
    CBX_SJZL->addItem(ReportKindName(kind), ReportKindCode(kind));
  }
  CBX_SJZL->addItem(kAll, QString());
  CBX_SJZL->setCurrentIndex(CBX_SJZL->count() - 1);
  CBX_BBLB = new QComboBox(row);
  layout->addWidget(new QLabel(u"时间类别"_s, row));
  layout->addWidget(CBX_SJZL);
  layout->addWidget(new QLabel(u"报表类别"_s, row));
  layout->addWidget(CBX_BBLB);
  layout->addStretch();
  return row;
}

QWidget* ReportReferenceChooser::CreateUnitGroup() {
  auto* group = new QGroupBox(u"选择单位"_s, this);
  auto* layout = new QVBoxLayout(group);
  auto* own = new QRadioButton(u" 本单位"_s, group);
  otherUnit_ = new QRadioButton(u" 其它单位"_s, group);
  own->setChecked(true);
  ComboBox_DW = new QComboBox(group);
  ComboBox_DW->setEnabled(false);
  for (QWidget* widget : std::initializer_list<QWidget*>{own, otherUnit_, ComboBox_DW}) layout->addWidget(widget);
  layout->addStretch();
  connect(otherUnit_, &QRadioButton::toggled, ComboBox_DW, &QWidget::setEnabled);
  return group;
}

QWidget* ReportReferenceChooser::CreatePeriodGroup() {
  auto* group = new QGroupBox(u"选择时期"_s, this);
  auto* layout = new QVBoxLayout(group);
  auto* own = new QRadioButton(u" 本期"_s, group);
  otherPeriod_ = new QRadioButton(u" 其它时期"_s, group);
  own->setChecked(true);
  ComboBox_SQ = new QComboBox(group);
  layout->addWidget(own);
  layout->addWidget(otherPeriod_);
  layout->addWidget(ComboBox_SQ);

  periodFields_ = new QFormLayout;
  year_ = NewSpin(kFirstYear, kLastYear, group);
  year_->setValue(DefaultYear());
  quarter_ = NewSpin(1, 4, group);
  month_ = NewSpin(1, 12, group);
  week_ = NewSpin(1, 53, group);
  tenDay_ = new QComboBox(group);
  tenDay_->addItems({u"上"_s, u"中"_s, u"下"_s});
  day_ = NewSpin(1, 31, group);
  const std::pair<const char*, QWidget*> rows[] = {{"年", year_},  {"季", quarter_}, {"月", month_},
                                                   {"周", week_},  {"旬", tenDay_},  {"日", day_}};
  for (const auto& [label, field] : rows) periodFields_->addRow(QString::fromUtf8(label), field);
  layout->addLayout(periodFields_);
  layout->addStretch();
  connect(otherPeriod_, &QRadioButton::toggled, this, &ReportReferenceChooser::ShowPeriodFields);
  return group;
}

void ReportReferenceChooser::FillCategories() {
  QSqlQuery query(ReportDatabase());
  if (OpenQuery(query, u"SELECT FKIND_NAME FROM TBB_KIND"_s).isEmpty())
    while (query.next()) CBX_BBLB->addItem(query.value(0).toString().trimmed());
  CBX_BBLB->addItem(kAll);
  CBX_BBLB->setCurrentIndex(CBX_BBLB->count() - 1);
}

void ReportReferenceChooser::FillReports() {
  const QString current = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0)->text() : preselected_;
  const QString kind = CBX_SJZL->currentData().toString();
  QString category;
  if (CBX_BBLB->currentText() != kAll) {
    QSqlQuery query(ReportDatabase());
    if (OpenQuery(query, u"SELECT FKIND_NO FROM TBB_KIND WHERE FKIND_NAME=?"_s, {CBX_BBLB->currentText()}).isEmpty() &&
        query.next())
      category = query.value(0).toString().trimmed();
  }
  QString sql = catalog_ == ReportCatalog::Base
                    ? u"SELECT FBB_NO, FBB_NAME, FBB_DKIND, FBB_KINDS FROM TBB_DBF"_s
                    : u"SELECT FHBB_NO FBB_NO, FHBB_NAME FBB_NAME, FHBB_DKIND FBB_DKIND, FHBB_KINDS FBB_KINDS "
                      "FROM TBB_HDBF"_s;
  QVariantList values;
  if (!kind.isEmpty()) {
    sql += catalog_ == ReportCatalog::Base ? u" WHERE FBB_DKIND=?"_s : u" WHERE FHBB_DKIND=?"_s;
    values << kind;
  }
  sql += u" ORDER BY FBB_NO"_s;

  const QSignalBlocker blocker(grid_);
  grid_->setRowCount(0);
  QSqlQuery query(ReportDatabase());
  if (OpenQuery(query, sql, values).isEmpty()) {
    while (query.next()) {
      // The category filter: the report's comma-separated categories hold the chosen one.
      if (CBX_BBLB->currentText() != kAll &&
          !query.value(3).toString().trimmed().split(u',').contains(category))
        continue;
      const QString code = query.value(2).toString().trimmed();
      const auto reportKind = ReportKindFromCode(code);
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      grid_->setItem(row, 0, new QTableWidgetItem(query.value(0).toString().trimmed()));
      grid_->setItem(row, 1, new QTableWidgetItem(query.value(1).toString().trimmed()));
      auto* kindItem = new QTableWidgetItem(reportKind ? ReportKindName(*reportKind) : code);
      kindItem->setData(Qt::UserRole, code);
      grid_->setItem(row, 2, kindItem);
      if (grid_->item(row, 0)->text() == current) grid_->setCurrentCell(row, 0);
    }
  }
  if (grid_->currentRow() < 0 && grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  FillPatterns();
}

void ReportReferenceChooser::FillUnits() {
  QSqlQuery query(ReportDatabase());
  // The consolidated editor holds no own unit number: only an empty number is left out.
  if (!OpenQuery(query, u"SELECT FDW_NO, FDW_NAME FROM TBB_DW WHERE FDW_NO<>? ORDER BY FDW_NO"_s, {u""_s})
           .isEmpty())
    return;
  while (query.next())
    ComboBox_DW->addItem(query.value(0).toString().trimmed().leftJustified(kUnitNumberWidth, u' ') +
                         query.value(1).toString().trimmed());
}

QString ReportReferenceChooser::currentKind() const {
  const int row = grid_->currentRow();
  return row < 0 ? QString() : grid_->item(row, 2)->data(Qt::UserRole).toString();
}

void ReportReferenceChooser::FillPatterns() {
  const QSignalBlocker blocker(ComboBox_SQ);
  ComboBox_SQ->clear();
  for (const PeriodPattern& pattern : PeriodPatternsOf(currentKind())) ComboBox_SQ->addItem(pattern.entry);
  ShowPeriodFields();
}

void ReportReferenceChooser::ShowPeriodFields() {
  const bool other = otherPeriod_->isChecked();
  ComboBox_SQ->setEnabled(other);
  const std::vector<PeriodPattern>& patterns = PeriodPatternsOf(currentKind());
  const int index = ComboBox_SQ->currentIndex();
  const unsigned fields = other && index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[index].fields() : 0;
  const std::pair<PeriodField, QWidget*> widgets[] = {{kPeriodYear, year_},  {kPeriodQuarter, quarter_},
                                                      {kPeriodMonth, month_}, {kPeriodWeek, week_},
                                                      {kPeriodTenDay, tenDay_}, {kPeriodDay, day_}};
  for (const auto& [field, widget] : widgets) {
    const bool shown = (fields & field) != 0;
    widget->setVisible(shown);
    periodFields_->setRowVisible(widget, shown);
  }
}

void ReportReferenceChooser::OKBtnClick() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  QString unit;
  if (otherUnit_->isChecked()) {
    unit = ComboBox_DW->currentText().left(kUnitNumberWidth).trimmed();
    if (unit.isEmpty()) {
      ShowInfo(u"提示:"_s, u"报表单位不能为空.   "_s);
      return;
    }
  }
  QString token = kThisPeriodToken;
  const std::vector<PeriodPattern>& patterns = PeriodPatternsOf(currentKind());
  const int index = ComboBox_SQ->currentIndex();
  if (otherPeriod_->isChecked() && index >= 0 && index < static_cast<int>(patterns.size())) {
    PeriodParts parts;
    parts.year = year_->value();
    parts.quarter = quarter_->value();
    parts.month = month_->value();
    parts.week = week_->value();
    parts.tenDay = tenDay_->currentIndex() + 1;
    parts.day = day_->value();
    token = patterns[index].token(parts);
  }
  reportNumber_ = grid_->item(row, 0)->text();
  unit_ = unit;
  periodToken_ = token;
  accept();
}

}  // namespace kq
