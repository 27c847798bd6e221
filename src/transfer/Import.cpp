/*
 * Brings another member's stored set into the own member folder, and can wait until the Dropbox
 * reports a member folder as up to date. The copy checks names, links and sync state before it
 * deletes or copies anything, so a refusal at that stage leaves the stored sets as they were. The
 * wait polls the status and ends in one of three outcomes, running events between the checks to
 * keep the window alive.
 */
#include "transfer/Import.h"

#include "core/EventLog.h"
#include "core/MemberFolder.h"
#include "core/RunState.h"
#include "dropbox/DropboxChecks.h"
#include "dropbox/DropboxStatus.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "transfer/FolderHelpers.h"
#include "transfer/Store.h"

#include <QElapsedTimer>
#include <QThread>

namespace carrivane {

MemberImport::MemberImport(TransferContext ctx) : m_ctx(ctx)
{
    // The default wait between two status checks: about a second, cut into 20 ms sleeps so that
    // events run and a Cancel on the notice ends it early. The lambda holds this object's pointer,
    // so it must not outlive the object or be carried over to another.
    pause = [this] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000) {
            m_ctx.messages.processEvents();
            if (m_ctx.messages.noticeCancelled())
                return;
            QThread::msleep(20);
        }
    };
}

QStringList MemberImport::otherMemberNames(const RunState &state)
{
    QStringList out;
    for (const QString &name : files::entryNames(state.sharedFolder(), files::EntryKind::Folders))
        if (!paths::sameName(name, state.memberName))
            out.append(name);
    return out;
}

bool MemberImport::copyFromMember(const QString &otherMember, Mode mode)
{
    const OperationValues &st = m_ctx.values;
    if (!paths::isBareFileName(otherMember) || !paths::isBareFileName(st.memberName)
        || !paths::isConfiguredFolder(st.dropboxFolder)) {
        m_ctx.log.WriteLog(QStringLiteral("Import refused: not a member folder name: ") + otherMember);
        return false;
    }
    // CopyDir adds the source's last folder name to its target, so copying the other member's
    // Carrivane folder into ownRoot fills ownRoot\Carrivane.
    const QString ownRoot = paths::join(st.sharedFolder(), st.memberName + u'\\');
    const QString source = paths::join(st.sharedFolder(), otherMember + QStringLiteral("\\Carrivane\\"));
    // A member folder that is a link would copy whatever it points at into the shared folder,
    // or empty a folder elsewhere.
    const QString link = transferpaths::linkBelow(st.sharedFolder(), source);
    const QString ownLink = transferpaths::linkBelow(st.sharedFolder(), transferpaths::backupFolder(ownRoot));
    if (!link.isEmpty() || !ownLink.isEmpty()) {
        m_ctx.log.WriteLog(QStringLiteral("Import refused: a link in the shared folder: ")
                           + (link.isEmpty() ? ownLink : link));
        return false;
    }
    // A set the Dropbox has not yet brought in whole would be copied, and then loaded, in part.
    if (!checkUpToDateOrWarn(m_ctx.platform, m_ctx.messages, memberFolderPath(st.dropboxFolder, otherMember))) {
        m_ctx.log.WriteLog(QStringLiteral("Import refused: the Dropbox has not yet brought in the set of ")
                           + otherMember);
        return false;
    }
    if (mode == Mode::Overwrite) {
        const QString question = overwriteQuestion(m_ctx, ownRoot, true);
        m_ctx.log.WriteLog(QStringLiteral("Deleted Dropbox LDT file, user: ") + st.memberName);
        // Only OK empties the own folder first. After another answer the copy below still runs,
        // and CopyDir deals with the files already there.
        if (m_ctx.messages.show(MsgKind::Confirmation, question, MsgButtons::OKAbort, MsgAnswer::OK) == MsgAnswer::OK)
            TransferStore(m_ctx).DeleteLDTDirOnStorageDevice(ownRoot);
    }
    // A member without a stored set is no failure: nothing is copied and the result is still true.
    if (!files::isDir(source)) {
        m_ctx.log.WriteLog(QStringLiteral("No stored set in the folder of ") + otherMember);
    } else if (!CopyDir(m_ctx.platform, m_ctx.messages, source, ownRoot, m_ctx.state.texts.replaceExisting)) {
        // Reached after a Cancel as well as a failed file; CopyDir's own walk takes back nothing
        // it has already copied.
        m_ctx.log.WriteLog(QStringLiteral("Dropbox LDT content not copied from ") + otherMember + QStringLiteral(" to ")
                           + st.memberName);
        return false;
    }
    m_ctx.log.WriteLog(QStringLiteral("Dropbox LDT content copied from ") + otherMember + QStringLiteral(" to ")
                       + st.memberName);
    return true;
}

MemberImport::Wait MemberImport::waitForDropbox()
{
    const QString folder = m_ctx.values.memberFolder();
    // Fixed once before the loop, so the time spent in pauses and event runs counts towards the
    // limit.
    const QDateTime deadline = m_ctx.clock.now().addSecs(timeoutSecs);
    bool shown = false;
    Wait result = Wait::UpToDate;
    // The status is read first in every round, so a folder that is up to date by then wins over a
    // Cancel or a passed deadline. One that is up to date at the start returns with neither pause
    // nor notice.
    while (TDropbox::GetFileStatus(m_ctx.platform, folder) != TDropbox::kUpToDate) {
        // A Cancel counts here only once this wait has put up its own notice.
        if (shown && m_ctx.messages.noticeCancelled()) {
            result = Wait::Cancelled;
            break;
        }
        if (m_ctx.clock.now() >= deadline) {
            result = Wait::TimedOut;
            break;
        }
        if (pause)
            pause();
        if (!shown) {
            m_ctx.messages.showNotice(QStringLiteral("Please be patient, the Dropbox has to synchronize."), true);
            shown = true;
        }
        m_ctx.messages.processEvents();
    }
    // The notice goes before the time-out message comes up, so the two never stand together.
    if (shown)
        m_ctx.messages.hideNotice();
    if (result == Wait::Cancelled) {
        m_ctx.log.WriteLog(QStringLiteral("Import: waiting for the Dropbox cancelled, set not loaded"));
    } else if (result == Wait::TimedOut) {
        m_ctx.log.WriteLog(QStringLiteral("Import: the Dropbox did not synchronize in time, set not loaded"));
        m_ctx.messages.show(MsgKind::Information, m_ctx.state.texts.importTimedOut.arg(timeoutSecs / 60),
                            MsgButtons::OK, MsgAnswer::OK);
    }
    return result;
}

} // namespace carrivane
