#pragma once

#include "transfer/TransferContext.h"

#include <functional>

namespace carrivane {

// Moves every file of the seven work folders of the data folder into the folder's archive
// subfolder (named by the interface language: "Oud", "Old", "Alt"); an archived file of
// the same name is replaced. False when there is no archive name to use.
bool OpschonenLDDirs(TransferContext &ctx);

// The cleanup question: Yes archives the work folders and then runs `refresh`. Whatever
// the answer, the cleanup counts as offered for this run, and today's date is kept in the
// local INI (CleanLDDirsDone). Returns whether Yes was chosen.
bool askCleanup(TransferContext &ctx, const std::function<void()> &refresh);

} // namespace carrivane
