/*
 * Builds the report chooser: a filter row (time kind and report category), a three-column report
 * grid, a unit group and a period group. Accepting turns the choice into a report number, a unit
 * number and a period token, which the caller reads back. A change of either filter refills the
 * grid from CatalogReports. A change of the grid's current row refills the pattern list for that
 * report's kind. A change of the pattern or of the period radio shows only the year, quarter,
 * month, week, ten-day or day fields that the pattern asks for.
 */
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
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/period_kind.h"
#include "define/period_patterns.h"
#include "env/database.h"
#include "env/messages.h"
#include "env/ui/told_lookup.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The last entry of both filters. The kind filter stores an empty code for it. The category filter
// is compared by its text, so choosing this entry passes no category at all.
const QString kAll = u"全部"_s;
// The unit list pads each unit number to this width before the name, and OkClick reads back the
// same number of leading characters, so both sides depend on this one value.
constexpr int kUnitNumberWidth = 11;
// Range of the year spin box; DefaultYear also accepts a system-period year only inside it.
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2099;

QSpinBox* NewSpin(int minimum, int maximum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(minimum, maximum);
  return spin;
}

// A blank or non-numeric system year gives 0 from toInt, which is out of range, so today's year is
// used instead.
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
  connect(ok, &QPushButton::clicked, this, &ReportReferenceChooser::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The lists are filled before any filter or grid signal is connected, so the setCurrentIndex
  // calls inside FillCategories and CreateFilters do not fire FillReports early. FillReports ends
  // in FillPatterns, so the pattern list is ready too.
  FillCategories();
  FillUnits();
  FillReports();
  connect(kindFilter_, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::FillReports);
  connect(categoryFilter_, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::FillReports);
  connect(grid_, &QTableWidget::currentCellChanged, this, &ReportReferenceChooser::FillPatterns);
  // FillPatterns blocks this combo's signals while it rebuilds the combo, then calls
  // ShowPeriodFields itself. This connection therefore only handles choices the user makes.
  connect(patternList_, &QComboBox::currentIndexChanged, this, &ReportReferenceChooser::ShowPeriodFields);
  resize(560, 460);
}

QWidget* ReportReferenceChooser::CreateFilters() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  kindFilter_ = new QComboBox(row);
  // Adds one entry for each ReportKind from index 0 through Daily, with its code as item data.
  // This relies on those kinds being consecutive enum values.
  for (int index = 0; index <= ReportKindIndex(ReportKind::Daily); ++index) {
    const auto kind = static_cast<ReportKind>(index);
    kindFilter_->addItem(ReportKindName(kind), ReportKindCode(kind));
  }
  kindFilter_->addItem(kAll, QString());
  kindFilter_->setCurrentIndex(kindFilter_->count() - 1);
  categoryFilter_ = new QComboBox(row);
  layout->addWidget(new QLabel(u"时间类别"_s, row));
  layout->addWidget(kindFilter_);
  layout->addWidget(new QLabel(u"报表类别"_s, row));
  layout->addWidget(categoryFilter_);
  layout->addStretch();
  return row;
}

QWidget* ReportReferenceChooser::CreateUnitGroup() {
  auto* group = new QGroupBox(u"选择单位"_s, this);
  auto* layout = new QVBoxLayout(group);
  auto* own = new QRadioButton(u" 本单位"_s, group);
  otherUnit_ = new QRadioButton(u" 其它单位"_s, group);
  own->setChecked(true);
  unitList_ = new QComboBox(group);
  unitList_->setEnabled(false);
  // The "本单位" button is only the exclusive partner of otherUnit_: radio buttons with the same
  // parent are auto-exclusive, and OkClick reads only otherUnit_.
  for (QWidget* widget : std::initializer_list<QWidget*>{own, otherUnit_, unitList_}) layout->addWidget(widget);
  layout->addStretch();
  // The unit list is enabled only while "其它单位" is checked; it starts disabled to match the initial
  // "本单位" choice.
  connect(otherUnit_, &QRadioButton::toggled, unitList_, &QWidget::setEnabled);
  return group;
}

QWidget* ReportReferenceChooser::CreatePeriodGroup() {
  auto* group = new QGroupBox(u"选择时期"_s, this);
  auto* layout = new QVBoxLayout(group);
  auto* own = new QRadioButton(u" 本期"_s, group);
  otherPeriod_ = new QRadioButton(u" 其它时期"_s, group);
  own->setChecked(true);
  patternList_ = new QComboBox(group);
  layout->addWidget(own);
  layout->addWidget(otherPeriod_);
  layout->addWidget(patternList_);

  // All six period rows are added once here; ShowPeriodFields hides and shows rows rather than
  // rebuilding the form.
  periodFields_ = new QFormLayout;
  year_ = NewSpin(kFirstYear, kLastYear, group);
  year_->setValue(DefaultYear());
  quarter_ = NewSpin(1, 4, group);
  month_ = NewSpin(1, 12, group);
  week_ = NewSpin(1, 53, group);
  tenDay_ = new QComboBox(group);
  // Index 0..2 of this combo becomes tenDay 1..3 in OkClick.
  tenDay_->addItems({u"上"_s, u"中"_s, u"下"_s});
  day_ = NewSpin(1, 31, group);
  const std::pair<const char*, QWidget*> rows[] = {{"年", year_},  {"季", quarter_}, {"月", month_},
                                                   {"周", week_},  {"旬", tenDay_},  {"日", day_}};
  for (const auto& [label, field] : rows) periodFields_->addRow(QString::fromUtf8(label), field);
  layout->addLayout(periodFields_);
  layout->addStretch();
  // toggled fires on both check and uncheck, so switching back to "本期" also hides every period
  // field.
  connect(otherPeriod_, &QRadioButton::toggled, this, &ReportReferenceChooser::ShowPeriodFields);
  return group;
}

// A failed read leaves only the kAll entry, which is selected, so the grid is not filtered by
// category.
void ReportReferenceChooser::FillCategories() {
  categoryFilter_->addItems(ValueOrTellFailure(ReportCategoryNames(ReportDatabase())));
  categoryFilter_->addItem(kAll);
  categoryFilter_->setCurrentIndex(categoryFilter_->count() - 1);
}

void ReportReferenceChooser::FillReports() {
  // Remembers which report to keep selected across the refill. On the first fill the grid is
  // empty, so the preselected number is used.
  const QString current = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0)->text() : preselected_;
  std::optional<QString> category;
  if (categoryFilter_->currentText() != kAll) category = categoryFilter_->currentText();
  const Result<std::vector<CatalogReport>> reports =
      CatalogReports(ReportDatabase(), catalog_, kindFilter_->currentData().toString(), category);

  // Signals stay blocked while rows are rebuilt, so currentCellChanged does not run FillPatterns
  // once per row; FillPatterns runs once at the end instead.
  const QSignalBlocker blocker(grid_);
  grid_->setRowCount(0);
  if (reports) {
    for (const CatalogReport& report : *reports) {
      const auto kind = ReportKindFromCode(report.kindCode);
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      grid_->setItem(row, 0, new QTableWidgetItem(report.number));
      grid_->setItem(row, 1, new QTableWidgetItem(report.name));
      // An unknown kind code is shown as it is. The raw code is always kept in UserRole, because
      // currentKind reads it from there.
      auto* kindItem = new QTableWidgetItem(kind ? ReportKindName(*kind) : report.kindCode);
      kindItem->setData(Qt::UserRole, report.kindCode);
      grid_->setItem(row, 2, kindItem);
      // If the same number appears on several rows, the last matching row becomes current.
      if (report.number == current) grid_->setCurrentCell(row, 0);
    }
  } else {
    ShowInfo(kQueryFailedCaption, kQueryFailedMessage);
  }
  // When the remembered report is not in the new list, the first row is selected, so a non-empty
  // grid always has a current row.
  if (grid_->currentRow() < 0 && grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  FillPatterns();
}

void ReportReferenceChooser::FillUnits() {
  for (const NumberAndName& unit : ValueOrTellFailure(ReferenceUnits(ReportDatabase())))
    unitList_->addItem(unit.number.leftJustified(kUnitNumberWidth, u' ') + unit.name);
}

// Returns empty when there is no current row, and PeriodPatternsOf then receives an empty kind.
QString ReportReferenceChooser::currentKind() const {
  const int row = grid_->currentRow();
  return row < 0 ? QString() : grid_->item(row, 2)->data(Qt::UserRole).toString();
}

void ReportReferenceChooser::FillPatterns() {
  const QSignalBlocker blocker(patternList_);
  patternList_->clear();
  for (const PeriodPattern& pattern : PeriodPatternsOf(currentKind())) patternList_->addItem(pattern.entry);
  ShowPeriodFields();
}

void ReportReferenceChooser::ShowPeriodFields() {
  const bool other = otherPeriod_->isChecked();
  patternList_->setEnabled(other);
  const std::vector<PeriodPattern>& patterns = PeriodPatternsOf(currentKind());
  const int index = patternList_->currentIndex();
  // Bit mask of the fields to show. It is 0 when "本期" is checked or the index is out of the
  // pattern list, which hides every row. For example, a pattern whose fields() is kPeriodYear |
  // kPeriodMonth leaves only the 年 and 月 rows visible.
  const unsigned fields = other && index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[index].fields() : 0;
  const std::pair<PeriodField, QWidget*> widgets[] = {{kPeriodYear, year_},  {kPeriodQuarter, quarter_},
                                                      {kPeriodMonth, month_}, {kPeriodWeek, week_},
                                                      {kPeriodTenDay, tenDay_}, {kPeriodDay, day_}};
  for (const auto& [field, widget] : widgets) {
    const bool shown = (fields & field) != 0;
    widget->setVisible(shown);
    // Hides the row's label together with the widget, so no empty label is left behind.
    periodFields_->setRowVisible(widget, shown);
  }
}

void ReportReferenceChooser::OkClick() {
  const int row = grid_->currentRow();
  // With no current row, nothing happens and the dialog stays open.
  if (row < 0) return;
  QString unit;
  if (otherUnit_->isChecked()) {
    // Takes the padded number back off the list text. For example, "0012" padded to 11 characters
    // and followed by a name gives back "0012" after left(11) and trimmed(). An empty result keeps
    // the dialog open.
    unit = unitList_->currentText().left(kUnitNumberWidth).trimmed();
    if (unit.isEmpty()) {
      ShowInfo(u"提示:"_s, u"报表单位不能为空.   "_s);
      return;
    }
  }
  // Stays the this-period token unless "其它时期" is checked with a valid pattern. All six parts are
  // filled either way, and the pattern's token() receives the whole set.
  QString token = kThisPeriodToken;
  const std::vector<PeriodPattern>& patterns = PeriodPatternsOf(currentKind());
  const int index = patternList_->currentIndex();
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
  // The results are set only here, just before accept, so after a cancel they keep their earlier
  // values.
  reportNumber_ = grid_->item(row, 0)->text();
  unit_ = unit;
  periodToken_ = token;
  accept();
}

}  // namespace kq
