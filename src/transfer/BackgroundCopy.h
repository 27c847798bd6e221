#pragma once

#include "platform/FileOps.h"

#include <functional>

namespace carrivane {

class MessageService;

// Runs `work` on a worker thread while the calling (window) thread keeps its events running,
// so that a slow or busy disk never freezes the window; `poll` (when given) is called on the
// calling thread between event runs. Returns once `work` has ended.
void runWithEvents(MessageService &messages, const std::function<void()> &work, const std::function<void()> &poll = {});

// One copy run that way: `copy` is handed the progress hook to give the copy; `progress`
// hears the latest figures on the calling thread, a few times a second at most, and once
// more at the end.
files::CopyResult copyInBackground(MessageService &messages,
                                   const std::function<files::CopyResult(const files::CopyProgress &)> &copy,
                                   const std::function<void(qint64 done, qint64 total)> &progress);

} // namespace carrivane
