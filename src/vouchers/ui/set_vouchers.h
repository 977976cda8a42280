#pragma once
// The body of HBBB_DXPZ: the voucher editor on the report database, shown modally; a failure
// that ends it is shown by the voucher error reporter.

namespace kq {

void SetEliminationVouchers();

}  // namespace kq
