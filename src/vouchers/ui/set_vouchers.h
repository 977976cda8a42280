#pragma once
// The body of HBBB_DXPZ: the voucher editor on the report database, shown modally.

namespace kq {

void SetEliminationVouchers();

}  // namespace kq
