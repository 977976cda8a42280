/*
 * Turns a check formula side into readable text: each JH and DZJH call's arguments are rewritten
 * into descriptions, and all other text is copied through. Reports are looked up through FrameOf,
 * which caches each report's frame for the explainer's lifetime. A frame is either loaded from the
 * stored workbook image or supplied by UseOpenFrame. DescribeCells and DescribePiece describe
 * cells against the first worksheet of that frame.
 */
#include "calc/audit/check_explanation.h"

#include <QRegularExpression>

#include "calc/cell_attribute.h"
#include "calc/descriptions.h"
#include "calc/formula_syntax.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq {

namespace {

const QString kUnknownItem = QStringLiteral("未知项");
const QString kUnknownCell = QStringLiteral("[未知项]");

// Decimal fractions in an explanation are cut to three digits.
QString CutFractions(const QString& text) {
  // Cuts rather than rounds: "1.23456" becomes "1.234". It applies to any number in the result,
  // including numbers copied from the formula.
  static const QRegularExpression longFraction(QStringLiteral("(\\d\\.\\d{3})\\d+"));
  QString cut = text;
  return cut.replace(longFraction, QStringLiteral("\\1"));
}

// Kinds that hold no data get a fixed text; std::nullopt sends every other kind on to
// DescribeCell.
std::optional<QString> KindText(CellKind kind) {
  switch (kind) {
    case CellKind::Unset: return kUnknownCell;
    case CellKind::Label: return QStringLiteral("表样类型单元格!");
    case CellKind::RowNumber: return QStringLiteral("行次类型单元格!");
    case CellKind::TextFormula: return QStringLiteral("文字公式类型单元格!");
    case CellKind::TextInput: return QStringLiteral("文字输入类型单元格!");
    default: return std::nullopt;
  }
}

}  // namespace

CheckExplainer::CheckExplainer(const CheckData& data, ServiceSet set) : data_(data), set_(set) {}

CheckExplainer::~CheckExplainer() = default;

QString CheckExplainer::Explain(const QString& side) {
  QString result;
  qsizetype copied = 0;
  for (const CallSpan& call : FindCalls(side)) {
    // Calls nested inside an already replaced JH or DZJH start before `copied` and are skipped.
    // Calls inside XS are not skipped, because only the XS name is replaced. Calls of any other
    // name stay in the copied text.
    if (call.nameStart < copied) continue;
    if (call.name == u"XS") {
      result += side.mid(copied, call.nameStart - copied) + QStringLiteral("系数(");
      // Copying resumes after the opening parenthesis, so the inner expression is still explained
      // and its closing parenthesis kept.
      copied = call.open + 1;
    } else if (call.name == u"JH" || call.name == u"DZJH") {
      result += side.mid(copied, call.open + 1 - copied) + ExplainCall(call.name, CallArguments(side, call)) + u')';
      copied = call.close + 1;
    }
  }
  return CutFractions(result + side.mid(copied));
}

void CheckExplainer::UseOpenFrame(const QString& report, const QString& name, const QString& kindCode,
                                  const Workbook& book) {
  // An empty kind falls back to "Y". The entry replaces any cached frame for the report and
  // borrows `book` without owning it.
  frames_[report] = std::make_unique<Frame>(
      Frame{report, name, kindCode.isEmpty() ? QStringLiteral("Y") : kindCode, &book, nullptr});
}

QString CheckExplainer::ExplainCall(const QString& name, const QStringList& arguments) {
  const Frame* frame = FrameOf(arguments.value(0).trimmed());
  // An unreadable report makes the whole call read as the unknown item.
  if (!frame) return kUnknownItem;
  // The cells are joined back with commas, since the argument split also breaks them at commas.
  if (name == u"JH") return frame->name + u',' + DescribeCells(*frame, arguments.mid(1).join(u','));
  const QString unit = UnitOfArgument(arguments.value(1));
  // The unit name comes from kq::UnitName, not from CheckData::UnitName.
  const QString unitPart = unit.isEmpty() ? QStringLiteral("本单位") : kq::UnitName(unit);
  const QString period = PeriodName(PeriodKindIndex(frame->kindCode), arguments.value(2).trimmed(), set_);
  return frame->name + u',' + unitPart + u',' + period + u',' + DescribeCells(*frame, arguments.mid(3).join(u','));
}

const CheckExplainer::Frame* CheckExplainer::FrameOf(const QString& report) {
  if (const auto known = frames_.find(report); known != frames_.end()) return known->second.get();
  // The entry is created empty before the read, so a report whose row or frame cannot be read
  // stays cached as nullptr and is not queried again.
  std::unique_ptr<Frame>& frame = frames_[report];
  const std::optional<AuditedReport> row = data_.Report(report);
  if (!row) return nullptr;
  auto book = std::make_unique<Workbook>();
  try {
    LoadFrameFromBytes(*book, row->frame);
  } catch (const BookImageError&) {
    return nullptr;
  }
  // Stored counts limit the first worksheet only when positive.
  if (row->rowCount > 0) book->worksheet(1).setMaxRow(row->rowCount);
  if (row->colCount > 0) book->worksheet(1).setMaxCol(row->colCount);
  const Workbook* shown = book.get();
  frame = std::make_unique<Frame>(Frame{row->number, row->name, row->kindCode.isEmpty() ? QStringLiteral("Y") : row->kindCode,
                                        shown, std::move(book)});
  return frame.get();
}

QString CheckExplainer::DescribeCells(const Frame& frame, const QString& cells) const {
  const CheckCells parsed = ParseCheckCells(cells);
  if (parsed.vector == VectorKind::Row) return QStringLiteral("[第%1行]").arg(parsed.index);
  if (parsed.vector == VectorKind::Column) return u'[' + parsed.columnLetters + QStringLiteral("列]");
  QStringList descriptions;
  for (const QString& piece : parsed.pieces) descriptions << DescribePiece(frame, piece);
  return descriptions.join(u'+');
}

QString CheckExplainer::DescribePiece(const Frame& frame, const QString& piece) const {
  const CellPiece cell = ParseCellPiece(piece);
  if (!cell.valid) return kUnknownCell;
  const ReportSide side = data_.mode() == AuditMode::Consolidated ? ReportSide::Consolidated : ReportSide::Base;
  if (!cell.id.isEmpty()) return DescribeCellById(*frame.book, cell.id, frame.report, side, set_);
  const Worksheet& sheet = frame.book->worksheet(1);
  // Addresses beyond the first worksheet's extent are unknown before any kind check.
  if (cell.row > sheet.MaxRow() || cell.col > sheet.MaxCol()) return kUnknownCell;
  const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(*frame.book, cell.row, cell.col));
  if (const std::optional<QString> text = KindText(kind.value_or(CellKind::Unset))) return *text;
  return DescribeCell(*frame.book, cell.row, cell.col, set_);
}

}  // namespace kq
