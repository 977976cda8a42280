#include "sheet/internal/sheet_cells.h"

#include <cmath>

namespace kq {

namespace {
const QString kEmptyText;
}

const QString& SheetCells::textOf(const CellSlot& slot) const {
  return slot.text == kNone ? kEmptyText : texts[slot.text];
}

CellValue SheetCells::valueOf(const CellSlot& slot) const {
  switch (slot.type) {
    case ValueType::Empty: return {};
    case ValueType::Number: return CellValue::number(slot.number);
    case ValueType::Text: return CellValue::text(textOf(slot));
    case ValueType::Logical: return CellValue::logical(slot.number != 0);
    case ValueType::Error: return CellValue::error(slot.error);
  }
  return {};
}

void SheetCells::releaseText(CellSlot& slot) {
  if (slot.text == kNone) return;
  texts[slot.text] = QString();
  freeTexts.push_back(slot.text);
  slot.text = kNone;
}

void SheetCells::setSlotText(CellSlot& slot, const QString& text) {
  slot.type = ValueType::Text;
  slot.number = 0;
  if (slot.text != kNone) {
    texts[slot.text] = text;
    return;
  }
  if (!freeTexts.empty()) {
    slot.text = freeTexts.back();
    freeTexts.pop_back();
    texts[slot.text] = text;
    return;
  }
  slot.text = static_cast<std::uint32_t>(texts.size());
  texts.push_back(text);
}

void SheetCells::setSlotValue(CellSlot& slot, const CellValue& value) {
  if (value.type() == ValueType::Text) {
    setSlotText(slot, value.asText());
    return;
  }
  releaseText(slot);
  // A number from a file or a caller may be infinite or NaN; the sheet holds #NUM! instead,
  // so that no function ever converts one.
  const bool number = value.type() == ValueType::Number || value.type() == ValueType::Logical;
  if (number && !std::isfinite(value.asNumber())) {
    slot.type = ValueType::Error;
    slot.number = 0;
    slot.error = ErrorCode::Num;
    return;
  }
  slot.type = value.type();
  slot.number = value.type() == ValueType::Error ? 0 : value.asNumber();
  slot.error = value.type() == ValueType::Error ? value.asError() : ErrorCode::Value;
}

}  // namespace kq
