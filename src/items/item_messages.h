#pragma once
// The fixed texts of the item dialogs, their chooser and their refusals.

namespace kq {

inline constexpr const char* kItemCaption = "提示:";

// Consolidation items.
inline constexpr const char* kItemCellMissing = " 必须设置合并项目单元。  ";
inline constexpr const char* kItemCellTaken = " 合并单元设置重复，请重新设置。";
inline constexpr const char* kItemHasVouchers = "此合并项目已设置抵消凭证, 不能删除！   ";

// Elimination items.
inline constexpr const char* kEliminationCellMissing = " 必须设置抵消项目单元.   ";
inline constexpr const char* kEliminationHasVouchers = "此抵消项目已设置抵消凭证, 不能删除！   ";

// The report cell chooser.
inline constexpr const char* kChoiceOutside = "无效的选择区域.   ";
inline constexpr const char* kChoiceNotItemKind = "数字公式或数字输入类型的单元格才能设置为合并项目.   ";
inline constexpr const char* kChoiceNotBaseKind = "数字公式或数字输入类型的单元格才能设为合并项目的对应单元.   ";
inline constexpr const char* kChoiceBaseTaken = "当前单元已设为合并项目的对应单元.   ";
inline constexpr const char* kChoiceNoItem = "抵消项目只能在已设置的合并项目中选择.   ";
inline constexpr const char* kChoiceAlreadyElimination = "当前合并项目已设为抵消项目.   ";

}  // namespace kq
