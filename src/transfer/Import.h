#pragma once

#include "transfer/TransferContext.h"

#include <QStringList>

#include <functional>

namespace carrivane {

// Takes over the stored set of another team member into the own member folder in the
// shared Dropbox folder, and waits until the Dropbox has carried it.
class MemberImport {
public:
    enum class Mode { Overwrite = 0, Merge = 1 };
    enum class Wait { UpToDate, Cancelled, TimedOut };

    explicit MemberImport(TransferContext ctx);

    // Subfolders of the shared folder other than the own member folder, in file system order.
    static QStringList otherMemberNames(const RunState &state);

    // Overwrite first offers to empty the own set (Abort turns it into a merge); then the
    // other member's transfer folder is copied into the own member folder. False when the
    // names cannot be used or the copy failed or was cancelled (nothing to load then).
    bool copyFromMember(const QString &otherMember, Mode mode);

    // Waits, with a notice that can be cancelled, until the own member folder is "Up to
    // Date"; gives up after `timeoutSecs` and tells the user.
    Wait waitForDropbox();

    int timeoutSecs = 120;
    // Waits about a second while window events run; tests replace it to move their clock.
    std::function<void()> pause;

private:
    TransferContext m_ctx;
};

} // namespace carrivane
