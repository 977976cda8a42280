/*
 * Holds the voucher lines of the editor grid as display rows, with a copy as loaded so that one
 * pending row can be undone. setLines converts stored lines, amount as text and caption from the
 * caption function, and resets both copies and the pending row. Typed amounts come through
 * setData, picker values through the set methods; both end in touch, which marks the row pending
 * and signals the change. cancelPending restores the pending row from the loaded copy or removes
 * it when it was appended. Editing and appending need setEditable(true).
 */
#include "vouchers/ui/voucher_lines_model.h"

#include "schema/tables.h"
#include "vouchers/amount_text.h"

namespace kq {
namespace {

const char* const kTitles[] = {"凭证方向", "合并报表编号", "合并单元名称", "单位代号", "金额"};

}  // namespace

VoucherLinesModel::VoucherLinesModel(CaptionFunction caption, QObject* parent)
    : QAbstractTableModel(parent), caption_(std::move(caption)) {}

void VoucherLinesModel::setLines(const std::vector<VoucherLine>& lines) {
  beginResetModel();
  lines_.clear();
  // The caption is looked up once per line here; later it is refreshed only when the report
  // changes.
  for (const VoucherLine& stored : lines) {
    lines_.push_back({stored.lineNo, stored.direction, stored.report, stored.item, stored.unit,
                      AmountToText(stored.amount), caption_(stored.report, stored.item), stored.year, stored.month,
                      stored.day});
  }
  // stored_ matches lines_ row for row as loaded; cancelPending relies on that index match for
  // rows that are not new.
  stored_ = lines_;
  pending_.reset();
  endResetModel();
  emit pendingChanged();
}

int VoucherLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lineCount(); }

int VoucherLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kVoucherColumns; }

QVariant VoucherLinesModel::data(const QModelIndex& index, int role) const {
  // Other roles give an empty value; alignment is set only for the amount column.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)) {
    return {};
  }
  const GridLine& line = lines_[index.row()];
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kColAmount ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  }
  switch (index.column()) {
    case kColDirection: return DirectionText(line.direction);
    case kColReport: return line.report;
    case kColItem: return line.caption;
    case kColUnit: return line.unit;
    // The editor receives the plain text, while display formats it through FormatAmount.
    case kColAmount: return role == Qt::EditRole ? line.amountText : FormatAmount(line.amountText);
    default: return {};
  }
}

bool VoucherLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  GridLine& line = lines_[index.row()];
  const QString text = value.toString();
  switch (index.column()) {
    case kColDirection:
      // An empty text clears the direction instead of being mapped by DirectionCode.
      line.direction = text.isEmpty() ? QString() : DirectionCode(text);
      break;
    case kColReport: line.report = text.trimmed(); break;
    case kColUnit: line.unit = text.trimmed(); break;
    // Typed separators are stripped, e.g. "1,234.50" is kept as "1234.50".
    case kColAmount: line.amountText = QString(text).remove(u','); break;
    default: return false;
  }
  touch(index.row(), index.column());
  return true;
}

Qt::ItemFlags VoucherLinesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the amount is typed; the other columns take the pickers, the space bar or a double click.
  if (editable_ && index.column() == kColAmount) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant VoucherLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kVoucherColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

bool VoucherLinesModel::insertRows(int row, int count, const QModelIndex& parent) {
  // Only a single row at the end can be inserted, and beforeAppend_ may still veto it.
  if (parent.isValid() || count != 1 || row != lineCount() || !editable_) return false;
  if (beforeAppend_ && !beforeAppend_()) return false;
  appendLine();
  return true;
}

int VoucherLinesModel::appendLine() {
  const int row = lineCount();
  beginInsertRows({}, row, row);
  lines_.push_back({});
  endInsertRows();
  // The appended row is blank and becomes the pending row.
  pending_ = row;
  emit pendingChanged();
  return row;
}

void VoucherLinesModel::touch(int row, int column) {
  // Only a report change recomputes the caption, from the row's current item; setItem sets the
  // caption itself before calling touch.
  lines_[row].caption = column == kColReport ? caption_(lines_[row].report, lines_[row].item) : lines_[row].caption;
  pending_ = row;
  // The whole row is signalled because a report change also alters the caption column.
  emit dataChanged(index(row, 0), index(row, kVoucherColumns - 1));
  emit pendingChanged();
}

void VoucherLinesModel::setReport(int row, const QString& report) {
  // at() throws std::out_of_range for a bad row, whereas setData indexes without a check.
  lines_.at(row).report = report;
  touch(row, kColReport);
}

void VoucherLinesModel::setItem(int row, const QString& item, const QString& caption) {
  lines_.at(row).item = item;
  lines_.at(row).caption = caption;
  touch(row, kColItem);
}

void VoucherLinesModel::setUnit(int row, const QString& unit) {
  lines_.at(row).unit = unit;
  touch(row, kColUnit);
}

void VoucherLinesModel::setDirection(int row, const QString& direction) {
  lines_.at(row).direction = direction;
  touch(row, kColDirection);
}

void VoucherLinesModel::cancelPending() {
  if (!pending_) return;
  const int row = *pending_;
  pending_.reset();
  // A pending row without a line number is removed; any other is copied back from stored_ at the
  // same index.
  if (isNewRow(row)) {
    beginRemoveRows({}, row, row);
    lines_.erase(lines_.begin() + row);
    endRemoveRows();
  } else {
    lines_[row] = stored_[row];
    emit dataChanged(index(row, 0), index(row, kVoucherColumns - 1));
  }
  emit pendingChanged();
}

}  // namespace kq
