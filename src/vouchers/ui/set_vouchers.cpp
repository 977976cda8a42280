#include "vouchers/ui/set_vouchers.h"

#include <exception>

#include "env/database.h"
#include "vouchers/ui/voucher_editor.h"
#include "vouchers/voucher_errors.h"

namespace kq {

void SetEliminationVouchers() {
  try {
    VoucherEditor window(ReportDatabase());
    window.exec();
  } catch (const std::exception& error) {
    ReportVoucherError(error);
  }
}

}  // namespace kq
