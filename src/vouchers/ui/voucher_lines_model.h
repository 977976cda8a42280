#pragma once
// The lines of the voucher shown in the editor's grid: the stored lines plus at most one line
// being entered or changed (the pending line) until the window posts or cancels it.

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <vector>

#include "vouchers/voucher_line.h"

namespace kq {

enum VoucherColumn { kColDirection, kColReport, kColItem, kColUnit, kColAmount, kVoucherColumns };

struct GridLine {
  QString lineNo;  // empty for a line not stored yet
  QString direction;
  QString report;
  QString item;
  QString unit;
  QString amountText;  // plain decimal text, no separators
  QString caption;     // the item's text
  int year = 0, month = 0, day = 0;
};

class VoucherLinesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using CaptionFunction = std::function<QString(const QString& report, const QString& item)>;

  explicit VoucherLinesModel(CaptionFunction caption, QObject* parent = nullptr);

  void setLines(const std::vector<VoucherLine>& lines);
  void setEditable(bool editable) { editable_ = editable; }
  // Called before a line is appended at the end; false keeps the grid as it is.
  void setBeforeAppend(std::function<bool()> beforeAppend) { beforeAppend_ = std::move(beforeAppend); }

  const GridLine& line(int row) const { return lines_.at(row); }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  std::optional<int> pendingRow() const { return pending_; }
  bool isNewRow(int row) const { return row >= 0 && row < lineCount() && lines_[row].lineNo.isEmpty(); }
  // Appends the pending new line; its row.
  int appendLine();
  // Changes of the pickers; the row becomes pending.
  void setReport(int row, const QString& report);
  void setItem(int row, const QString& item, const QString& caption);
  void setUnit(int row, const QString& unit);
  void setDirection(int row, const QString& direction);
  // Drops the pending line's changes (a new pending line disappears).
  void cancelPending();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;

 signals:
  void pendingChanged();

 private:
  void touch(int row, int column);

  CaptionFunction caption_;
  std::vector<GridLine> lines_;
  std::vector<GridLine> stored_;  // as loaded, for cancelling
  std::optional<int> pending_;
  bool editable_ = false;
  std::function<bool()> beforeAppend_;
};

}  // namespace kq
