/*
 * Edits a consolidated report's elimination settings in one dialog: a combo box per equity role,
 * each offering the report's items of direction 1 or 2, and a free table of reciprocal pairs. Load
 * fills both from the database when the dialog is built. Save writes every role, checks the
 * tolerances, deletes stored pairs whose item no longer appears in the table, then saves each row.
 * Save stops at the first failure with a warning and leaves the dialog open; only a complete save
 * accepts it.
 */
#include "vouchers/ui/elimination_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/messages.h"
#include "operate/consolidation_queries.h"
#include "sheet/cell_range.h"
#include "vouchers/intercompany.h"
#include "vouchers/item_reference.h"
#include "vouchers/voucher_line.h"

namespace kq {
namespace {

// Column order of the pairs table; the header labels in the constructor and the texts in Load
// follow it. kPairColumns is the count and must stay last.
enum PairColumn { kItem, kCounterItem, kTolerance, kItemCell, kDirection, kCounterCell, kPairColumns };

// Cells of rows added by "增加" have no item until typed into, so a missing item reads as empty
// text; text is trimmed.
QString Text(const QTableWidget& table, int row, int col) {
  const QTableWidgetItem* item = table.item(row, col);
  return item ? item->text().trimmed() : QString();
}

}  // namespace

EliminationSettingsDialog::EliminationSettingsDialog(QSqlDatabase db, QString report, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), report_(std::move(report)) {
  setWindowTitle(QStringLiteral("抵销凭证生成设置"));
  auto* layout = new QVBoxLayout(this);
  auto* roles = new QGroupBox(QStringLiteral("长期股权投资与子公司权益抵销的项目"), this);
  auto* form = new QFormLayout(roles);
  for (const EquityRoleInfo& info : EquityRoles()) {
    auto* box = new QComboBox(roles);
    // Load and Save walk roleBoxes_, so each role EquityRoles lists gets exactly one box, read and
    // written by role.
    roleBoxes_[info.role] = box;
    form->addRow(info.name, box);
  }
  layout->addWidget(roles);

  auto* intercompany = new QGroupBox(QStringLiteral("内部往来对应项目"), this);
  auto* pairsLayout = new QVBoxLayout(intercompany);
  pairs_ = new QTableWidget(0, kPairColumns, intercompany);
  pairs_->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("对方项目"), QStringLiteral("容差"),
                                     QStringLiteral("抵销项目"), QStringLiteral("方向"), QStringLiteral("对方抵销项目")});
  pairs_->horizontalHeader()->setStretchLastSection(true);
  pairsLayout->addWidget(pairs_);
  auto* rowButtons = new QDialogButtonBox(intercompany);
  connect(rowButtons->addButton(QStringLiteral("增加"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          [this] { pairs_->insertRow(pairs_->rowCount()); });
  connect(rowButtons->addButton(QStringLiteral("删除"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          [this] {
            if (pairs_->currentRow() >= 0) pairs_->removeRow(pairs_->currentRow());
          });
  pairsLayout->addWidget(rowButtons);
  layout->addWidget(intercompany);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Save()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Load();
}

void EliminationSettingsDialog::Load() {
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db_, report_);
  const QHash<QString, CellPos> positions = ReadCellPositions(db_, report_);
  for (auto& [role, box] : roleBoxes_) {
    box->clear();
    // The first entry is blank with empty data; choosing it saves an empty item for the role.
    box->addItem(QString(), QString());
    for (const ItemMapping& item : items.valueOr({})) {
      if (item.direction != u"1" && item.direction != u"2") continue;
      const auto pos = positions.constFind(CellIdKey(item.cell));
      // Each entry reads like "B5 (cell)"; a cell without a stored position shows an empty
      // address, as " (cell)".
      const QString address = pos == positions.cend() ? QString() : CellAddress(pos->row, pos->col);
      box->addItem(QStringLiteral("%1 (%2)").arg(address, item.cell), item.cell);
    }
  }
  const Result<EquityRoleItems> roles = ReadEquityRoles(db_, report_);
  for (const auto& [role, item] : roles.valueOr({})) {
    QComboBox* box = roleBoxes_.at(role);
    // A stored item not among the offered entries gives findData -1, so the blank entry 0 is
    // shown.
    box->setCurrentIndex(std::max(0, box->findData(item)));
  }
  const Result<std::vector<ReciprocalPair>> pairs = ReadReciprocalPairs(db_, report_);
  pairs_->setRowCount(0);
  for (const ReciprocalPair& pair : pairs.valueOr({})) {
    const int row = pairs_->rowCount();
    pairs_->insertRow(row);
    const QStringList texts = {pair.item, pair.counterItem, AmountToText(pair.tolerance),
                               ItemAddress(db_, report_, pair.itemCell), DirectionText(pair.itemDirection),
                               ItemAddress(db_, report_, pair.counterCell)};
    for (int col = 0; col < kPairColumns; ++col) pairs_->setItem(row, col, new QTableWidgetItem(texts[col]));
  }
  // Each failed read leaves its part of the dialog empty through valueOr, and one warning joins
  // the three errors.
  if (!items || !roles || !pairs) ShowWarning(kPromptCaption, items.error() + roles.error() + pairs.error());
}

bool EliminationSettingsDialog::Save() {
  for (const auto& [role, box] : roleBoxes_) {
    // Roles are written one at a time before any pair; a failure stops Save with the earlier roles
    // already written.
    if (Result<> set = SetEquityRole(db_, report_, role, box->currentData().toString()); !set) {
      ShowWarning(kPromptCaption, InfoOf(role).name + QStringLiteral(": ") + set.error());
      return false;
    }
  }
  std::vector<ReciprocalPair> wanted;
  for (int row = 0; row < pairs_->rowCount(); ++row) {
    // A blank tolerance counts as 0. Text that is not a number, such as "abc" in row 3, stops Save
    // with "第3行" before any pair is deleted or saved.
    const std::optional<Amount> tolerance =
        Text(*pairs_, row, kTolerance).isEmpty() ? std::optional<Amount>(0) : AmountFromVariant(Text(*pairs_, row, kTolerance));
    if (!tolerance) {
      ShowWarning(kPromptCaption, QStringLiteral("第%1行: 容差“%2”不是数字").arg(row + 1).arg(Text(*pairs_, row, kTolerance)));
      return false;
    }
    const QString direction = Text(*pairs_, row, kDirection);
    // An empty direction stays empty; any other text is turned into its direction code.
    wanted.push_back({Text(*pairs_, row, kItem), Text(*pairs_, row, kCounterItem), *tolerance,
                      ItemIdOfText(db_, report_, Text(*pairs_, row, kItemCell)),
                      direction.isEmpty() ? QString() : DirectionCode(direction),
                      ItemIdOfText(db_, report_, Text(*pairs_, row, kCounterCell))});
  }
  // Pairs are matched on item text alone. A stored pair whose item no row carries is deleted, and
  // the rest are written again by the save loop below.
  for (const ReciprocalPair& stored : ReadReciprocalPairs(db_, report_).valueOr({})) {
    const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                  [&stored](const ReciprocalPair& pair) { return pair.item == stored.item; });
    if (!kept) {
      if (Result<> removed = DeleteReciprocalPair(db_, report_, stored.item); !removed) {
        ShowWarning(kPromptCaption, removed.error());
        return false;
      }
    }
  }
  // Rows are saved in table order, and warnings number them from 1. After a failure, the earlier
  // rows stay saved.
  for (size_t row = 0; row < wanted.size(); ++row) {
    if (Result<> saved = SaveReciprocalPair(db_, report_, wanted[row]); !saved) {
      ShowWarning(kPromptCaption, QStringLiteral("第%1行: ").arg(row + 1) + saved.error());
      return false;
    }
  }
  return true;
}

void EditEliminationSettings(QSqlDatabase db, const QString& report, const Workbook&, const QWidget*, QWidget* parent) {
  // Save has already written everything before the dialog accepts, so the exec result is not
  // needed.
  EliminationSettingsDialog dialog(std::move(db), report, parent);
  dialog.exec();
}

}  // namespace kq
