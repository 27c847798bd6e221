#include "platform/AtomicWrite.h"

#include "platform/FileOps.h"
#include "platform/FileOpsInternal.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace carrivane::files {

using detail::allowed;
using detail::openFresh;
using detail::tempPathBeside;
using paths::resolve;

bool writeAtomically(const QString &path, const QByteArray &bytes, FlushBatch *batch)
{
    const QString r = resolve(path);
    const QFileInfo target(r);
    // A write-protected file stays as it is, as the Windows calls leave it.
    if (target.exists() && !target.isSymLink() && !target.isWritable())
        return false;
    QFile out(tempPathBeside(r));
    int err = 0;
    if (!openFresh(out, &err))
        return false;
    bool held = false;
    bool ok = allowed(Change::Write, out.fileName()) && out.write(bytes) == bytes.size()
              && flushBeforePlacing(out.handle(), r, batch, &held) == 0;
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (ok && target.exists() && !target.isSymLink())
        out.setPermissions(target.permissions());
    if (!ok || !rename(out.fileName(), r, true)) {
        discard(out.fileName());
        return false;
    }
    // The new file is in place and whole; forcing the entry too is all that is left to try.
    (void)placed(r, batch, held);
    return true;
}

} // namespace carrivane::files
