#pragma once

#include "transfer/TransferContext.h"

#include <QStringList>

namespace carrivane {

// Copies the backup of the last stored set back into the transfer folder, so that the set
// can be loaded again. True when a backup folder was there (the restore button is then
// hidden); files that could not be copied back are listed in one message.
bool restoreBackup(TransferContext &ctx, TransferView *view = nullptr);

} // namespace carrivane
