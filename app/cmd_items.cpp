// "items": the consolidation and elimination items of a consolidated report as a table or CSV.

#include "command.h"
#include "items/items_command.h"

KQ_COMMAND("items", kq::kItemsUsage, [](const QStringList& args) { return kq::RunItemsCommand(args); });
