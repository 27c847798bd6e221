/*
 * Gives an operation its context and the helpers its steps share: the folders on a medium, the
 * search for a link on a path, and the size and extension rules. The folder helpers only put paths
 * together, while linkBelow also looks at the file system.
 */
#include "transfer/TransferContext.h"

#include "core/RunState.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace carrivane {

// The operation's values are taken from the state here, once, and handed to the other constructor.
// The state itself is held by reference, so a later change to it shows in state but not in values.
TransferContext::TransferContext(RunState &runState, Platform &platformPort, MessageService &messageService,
                                 Clock &clockPort, EventLog &eventLog)
    : TransferContext(runState, platformPort, messageService, clockPort, eventLog, OperationValues::of(runState))
{
}

// Apart from the values, which are moved in, the context keeps only references: everything passed
// here must outlive it.
TransferContext::TransferContext(RunState &runState, Platform &platformPort, MessageService &messageService,
                                 Clock &clockPort, EventLog &eventLog, OperationValues taken)
    : state(runState), platform(platformPort), messages(messageService), clock(clockPort), log(eventLog),
      values(std::move(taken))
{
}

namespace transferpaths {

QString transferFolder(const QString &mediumRoot) { return paths::join(mediumRoot, QStringLiteral("Carrivane\\")); }

// The backup folder lies inside the transfer folder, so whatever walks the transfer folder with
// its subfolders meets the backups too.
QString backupFolder(const QString &mediumRoot)
{
    return paths::join(mediumRoot, QStringLiteral("Carrivane\\backup\\"));
}

QString transferIni(const Platform &platform, const QString &mediumRoot)
{
    return paths::join(transferFolder(mediumRoot), platform.programBaseName() + QStringLiteral(".INI"));
}

QString linkBelow(const QString &base, const QString &path)
{
    // In the form QFileInfo gives parents in: a drive root, however written, then equals the
    // parent its folders end at.
    const QString b = QDir::cleanPath(QDir::fromNativeSeparators(paths::resolve(base)));
    // Both paths go through the same normalisation, because the loop below compares them as plain
    // text by length and prefix.
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(paths::resolve(path)));
    QString found;
    // Walks up from the path; the link nearest to the base is the one to name.
    while (p.size() > b.size() && p.startsWith(b)) {
        // With base E:/ and path E:/Carrivane/backup this tests the backup folder, then Carrivane,
        // and stops at E:/ itself. A path equal to the base, or not starting with it, is never
        // tested and gives an empty result.
        if (QFileInfo(p).isSymLink())
            found = p;
        const QString parent = QFileInfo(p).path();
        // Without this stop a parent that gets no shorter would keep the loop running forever.
        if (parent.size() >= p.size()) // a root is its own parent
            break;
        p = parent;
    }
    return QDir::toNativeSeparators(found);
}

} // namespace transferpaths

QString sizeText(qint64 bytes, bool roundUp)
{
    constexpr qint64 kKB = 1024;
    constexpr qint64 kMB = 1024 * 1024;
    // Adding unit - 1 before the division rounds up: 1,536,000 bytes give 2 MB rounded up and 1 MB
    // rounded down.
    const auto divide = [&](qint64 unit) { return roundUp ? (bytes + unit - 1) / unit : bytes / unit; };
    // The unit is chosen on the exact byte count, before rounding, so 1,048,575 bytes rounded up
    // read 1024 KB and not 1 MB.
    if (bytes < kMB)
        return QString::number(divide(kKB)) + QStringLiteral(" KB");
    return QString::number(divide(kMB)) + QStringLiteral(" MB");
}

bool hasExtension(const QString &name, const QString &extension)
{
    // The extension has to come with its dot: a bare "ini" would also match a name such as "Mini".
    return name.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace carrivane
