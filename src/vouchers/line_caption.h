#pragma once
// The text of a voucher line's elimination item: its cell address and the cell described by
// its headings in the frame of the line's report. The last frame loaded is kept, so a
// voucher of one report loads its frame once.

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace kq {

class Workbook;

struct ItemCell {
  int row = 0;
  int column = 0;
  QString address;  // FHCELL_QSM
};

class LineCaptions {
 public:
  explicit LineCaptions(QSqlDatabase db);
  ~LineCaptions();

  // Row, column and address of a report's cell id; zeros and empty when absent.
  ItemCell cellOf(const QString& report, const QString& item) const;
  // "A1=[heading][heading]" when report, item and address are set, else the description
  // alone; "[未知项]" stands for a description that cannot be made.
  QString caption(const QString& report, const QString& item);
  // Loads the report's frame unless it is the one held; a failed load keeps the old frame.
  bool loadFrame(const QString& report);
  const Workbook& frame() const { return *frame_; }

 private:
  QSqlDatabase db_;
  std::unique_ptr<Workbook> frame_;
  QString frameReport_;
};

inline const QString kUnknownItem = QStringLiteral("[未知项]");

}  // namespace kq
