#include "vouchers/ui/set_vouchers.h"

#include "env/database.h"
#include "vouchers/ui/tf_setdxpz.h"

namespace kq {

void SetEliminationVouchers() {
  TF_SETDXPZ window(ReportDatabase());
  window.exec();
}

}  // namespace kq
