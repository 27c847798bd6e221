/*
 * Moves a folder to the trash, or copies one into another folder. A copy first compares link-free
 * paths to rule out a target inside the source, then offers the job to the platform, and walks the
 * tree itself only when the platform gives no answer or the tree holds a link. That walk shares
 * one state record, through which an answer given deep in the tree also holds for the folders
 * above.
 */
#include "transfer/FolderHelpers.h"

#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace carrivane {

bool DelTree(Platform &platform, const QString &folder)
{
    // An exception from the check or the move becomes false, which keeps the promise never to
    // throw.
    try {
        if (!files::isDir(folder))
            return false;
        return platform.moveToTrash(folder);
    } catch (...) {
        return false;
    }
}

namespace {
const QString kReplaceQuestion = QStringLiteral(
    "This folder already contains a file named \"%1\".\r\rDo you want to replace the existing file?");

struct CopyDirState {
    MessageService &messages;
    QString replaceQuestion;
    bool yesToAll = false;
    bool cancelled = false;
    bool allOk = true;
};

// The absolute path with the links of its existing part resolved.
QString realPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Climbs to the nearest existing ancestor, since canonicalFilePath gives an empty string for a
    // path that does not exist. With /a/link pointing to /b and no x in there, /a/link/x/y becomes
    // /b/x/y.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isRoot()) {
        rest.prepend(u'/' + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

bool holdsLink(const QString &folder)
{
    // The link test comes before the descent, so a link to a folder is never followed and cannot
    // lead round in a circle.
    for (const QFileInfo &fi : files::entries(folder))
        if (fi.isSymLink() || (fi.isDir() && holdsLink(paths::join(folder, fi.fileName()))))
            return true;
    return false;
}

void copyTree(CopyDirState &st, const QString &from, const QString &to)
{
    if (!files::makePath(to)) {
        // A folder that cannot be made drops its whole branch; the caller goes on with its next
        // entry.
        st.allOk = false;
        return;
    }
    for (const QFileInfo &fi : files::entries(from, files::EntryKind::All, true)) {
        if (st.cancelled)
            return;
        // A link could reach outside the folder, or back into it without end.
        if (fi.isSymLink())
            continue;
        const QString src = paths::join(from, fi.fileName());
        const QString dst = paths::join(to, fi.fileName());
        if (fi.isDir()) {
            // A Cancel given inside the subfolder is seen by the check at the top of the next
            // round.
            copyTree(st, src, dst);
            continue;
        }
        if (files::exists(dst) && !st.yesToAll) {
            const MsgAnswer a = st.messages.show(MsgKind::Confirmation, st.replaceQuestion.arg(fi.fileName()),
                                                 MsgButtons::YesYesToAllNoCancel, MsgAnswer::Yes);
            if (a == MsgAnswer::Cancel || a == MsgAnswer::None) {
                st.cancelled = true;
                return;
            }
            // A kept file is no failure: allOk stays true, so CopyDir can still return true.
            if (a == MsgAnswer::No)
                continue;
            if (a == MsgAnswer::YesToAll)
                st.yesToAll = true;
        }
        const QString name = fi.fileName();
        const auto res = files::copyVerified(src, dst, true, [&](qint64 done, qint64 total) {
            st.messages.progress(name, done, total);
            st.messages.processEvents();
            return true;
        });
        if (!res.ok)
            st.allOk = false;
        st.messages.processEvents();
    }
}
} // namespace

bool CopyDir(Platform &platform, MessageService &messages, const QString &source, const QString &target,
             const QString &replaceQuestion)
{
    const QString src = paths::withoutTrailingSeparator(paths::resolve(source));
    if (!files::isDir(src) || QFileInfo(src).isSymLink())
        return false;
    const QString dst = paths::join(target, paths::fileNameOf(src));
    // A copy onto itself or into its own subfolder would never end.
    const QString realSrc = realPath(src);
    const QString realDst = realPath(paths::resolve(dst));
#ifdef Q_OS_WIN
    // Letter case names the same folder there, whatever case the canonical paths come in.
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // The added slash keeps siblings apart: /a/set2 starts with /a/set but does not lie in it.
    if (realDst.compare(realSrc, cs) == 0 || realDst.startsWith(realSrc + u'/', cs))
        return false;
    // The system's own copy where it has one, unless a link in the tree would lead it
    // outside the folder.
    if (!holdsLink(src))
        if (const std::optional<bool> copied = platform.shellCopyDir(src, target))
            return *copied;
    CopyDirState st{messages, replaceQuestion.isEmpty() ? kReplaceQuestion : replaceQuestion};
    copyTree(st, src, dst);
    return st.allOk && !st.cancelled;
}

} // namespace carrivane
