#include "app/SelfUpdate.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

namespace {

const QString kUpdateInfo = QStringLiteral("UpdateInfo");
const QString kInstaller = QStringLiteral("CarrivaneInstall.exe");
const QString kPresentationDatabase = QStringLiteral("LumedraDb.mdb");
const QString kClosing = QStringLiteral(
    "Program closing due to restart (part of the auto-update process) of Carrivane");

QString signatureLine(const SignatureInfo &sig)
{
    switch (sig.state) {
    case SignatureInfo::State::Signed:
        return QStringLiteral("The installer is signed by: ") + sig.signer;
    case SignatureInfo::State::Invalid: {
        QString line = QStringLiteral("WARNING: the signature of the installer is not valid");
        if (!sig.signer.isEmpty())
            line += QStringLiteral(" (") + sig.signer + u')';
        return line + QStringLiteral("; it may have been changed.");
    }
    case SignatureInfo::State::Unsigned:
    case SignatureInfo::State::NotSupported:
        break;
    }
    return QStringLiteral("The installer is not signed: who made it cannot be checked.");
}

} // namespace

qint32 dosDateTime(const QDateTime &localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    if (!d.isValid() || d.year() < 1980)
        return qint32((1u << 21) | (1u << 16)); // 1980-01-01 00:00:00
    if (d.year() > 2107)
        return qint32((127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u);
    const quint32 v = (quint32(d.year() - 1980) << 25) | (quint32(d.month()) << 21) | (quint32(d.day()) << 16)
                      | (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return qint32(v);
}

SelfUpdate::SelfUpdate(const Services &services, RunState &state, const QString &iniPath)
    : m_services(services), m_state(state), m_ini(iniPath)
{
}

bool SelfUpdate::Update(const QString &destination, const QString &source)
{
    if (!m_state.dropboxRunning)
        return true;
    // An empty folder would make the walk start at the current folder or the root.
    if (!paths::isConfiguredFolder(destination) || !paths::isConfiguredFolder(source))
        return true;
    m_ini.beginBatch();
    const bool goOn = walk(paths::withTrailingSeparator(destination.trimmed()),
                           paths::withTrailingSeparator(source.trimmed()));
    commit();
    return goOn;
}

bool SelfUpdate::commit()
{
    if (m_ini.commitBatch())
        return true;
    m_services.log.WriteLog(QStringLiteral("Update stamps not saved: ") + m_ini.lastError());
    return false;
}

bool SelfUpdate::walk(const QString &destination, const QString &source)
{
    EventLog &log = m_services.log;
    const QChar sep = paths::separator();
    for (const QFileInfo &fi : files::entries(source)) {
        const QString name = fi.fileName();
        if (name.startsWith(u'.') || name == QLatin1String("desktop.ini"))
            continue;
        // A name made on another system may hold a "\" or be "..": it must not lead the copy
        // out of the data folder.
        if (!paths::isBareFileName(name) || !paths::isWindowsFileName(name)) {
            log.WriteLog(QStringLiteral("Update skipped, unusable name: ") + source + name);
            continue;
        }
        if (fi.isSymbolicLink() || fi.isJunction()) {
            log.WriteLog(QStringLiteral("Update skipped, link not followed: ") + source + name);
            continue;
        }
        if (fi.isDir()) {
            if (!walk(destination + name + sep, source + name + sep))
                return false;
        } else if (paths::sameName(name, kInstaller)) {
            if (!offerInstaller(source, name, dosDateTime(fi.lastModified())))
                return false;
        } else if (paths::sameName(name, kPresentationDatabase) && m_state.projectionPC) {
            log.WriteLog(
                QStringLiteral("No update of the bibledatabase performed; This is the LD main and projection pc!"));
        } else {
            ++m_state.examinedFiles;
            UpdateFile(destination, source, dosDateTime(fi.lastModified()), name);
        }
    }
    return true;
}

qint64 SelfUpdate::storedStamp(const QString &key, bool *recorded) const
{
    bool ok = false;
    const qint64 v = m_ini.readString(kUpdateInfo, key, QStringLiteral("0")).trimmed().toLongLong(&ok);
    if (recorded)
        *recorded = ok && v != 0;
    // A damaged value counts as never taken.
    return ok ? v : 0;
}

void SelfUpdate::recordStamp(const QString &key, qint32 stamp)
{
    if (!m_ini.writeInteger(kUpdateInfo, key, stamp))
        m_services.log.WriteLog(QStringLiteral("Update stamp not kept for ") + key + QStringLiteral(": ")
                                + m_ini.lastError());
}

void SelfUpdate::UpdateFile(const QString &destination, const QString &source, qint32 stamp, const QString &name)
{
    if (name == QLatin1String("EXTRA"))
        return;
    const QString key = source + name;
    const QString target = destination + name;
    qint64 stored = storedStamp(key);
    if (stored == 0)
        stored = files::exists(target) ? 0 : 1;
    if (stored == 0) {
        // Present but never recorded: the copy in place is taken as current.
        recordStamp(key, stamp);
        return;
    }
    if (stored >= stamp)
        return;
    if (showProgress)
        showProgress(QStringLiteral("Updating: ") + name);
    m_services.messages.processEvents();
    const files::CopyResult copied = files::copyVerified(key, target);
    if (copied.ok) {
        recordStamp(key, stamp);
        m_services.log.WriteLog(QStringLiteral("Updated: ") + name);
        m_state.updatedFiles.append(name);
    } else {
        // The stamp stays, so the next start tries again.
        m_services.log.WriteLog(QStringLiteral("Update failed: ") + target + QStringLiteral(": ") + copied.error);
    }
    m_services.messages.processEvents();
}

// False when the program must end for the installer.
bool SelfUpdate::offerInstaller(const QString &source, const QString &name, qint32 stamp)
{
    EventLog &log = m_services.log;
    const QString key = source + name;
    log.WriteLog(QStringLiteral("UpdateInfo = ") + m_ini.readString(kUpdateInfo, key, QStringLiteral("0")));
    log.WriteLog(QStringLiteral("SR.Time = ") + QString::number(stamp));
    log.WriteLog(m_state.firstUpdateLevelRan ? QStringLiteral("FirstUpdateLevelRan = true")
                                             : QStringLiteral("FirstUpdateLevelRan = False"));
    const bool newer = storedStamp(key) < stamp;
    if (newer && !m_state.firstUpdateLevelRan && takeInstaller(key, key, stamp))
        return false;
    // A declined installer keeps its old stamp and is offered again at the next start.
    m_state.firstUpdateLevelRan = true;
    return true;
}

// Asks, and on Yes starts the installer (or, where its signature cannot be checked, only
// opens its folder). True when the program must end now.
bool SelfUpdate::takeInstaller(const QString &installer, const QString &key, qint32 stamp)
{
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;
    const QString question = QStringLiteral("An update of Carrivane exists.\rUpdate Carrivane first?");
    const bool canCheck = platform.checksSignatures();

    QString toRun;
    QString text;
    if (canCheck) {
        // The shared copy may change while the question is open: the copy checked is the
        // copy started.
        const QString folder = paths::join(platform.tempFolder(), QStringLiteral("Carrivane update"));
        toRun = paths::withTrailingSeparator(folder) + kInstaller;
        const files::CopyResult copied = files::makePath(folder) ? files::copyVerified(installer, toRun)
                                                                 : files::CopyResult{false, folder};
        if (!copied.ok) {
            log.WriteLog(QStringLiteral("CarrivaneInstall not offered, no copy to check: ") + copied.error);
            return false;
        }
        text = question + QStringLiteral("\r\r") + signatureLine(platform.fileSignature(toRun));
    } else {
        text = question + QStringLiteral("\r\rThe installer cannot be checked on this system; Yes opens its folder:\r")
               + paths::folderPartOf(installer);
    }

    if (beforeQuestion)
        beforeQuestion();
    if (m_services.messages.show(MsgKind::Confirmation, text, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
        return false;
    ++m_state.examinedFiles;
    const bool started = canCheck ? platform.startProgram(toRun) : platform.shellOpen(paths::folderPartOf(installer));
    if (!started) {
        log.WriteLog(QStringLiteral("CarrivaneInstall could not be started: ") + installer);
        return false;
    }
    recordStamp(key, stamp);
    commit();
    if (canCheck)
        log.WriteLog(QStringLiteral("Running CarrivaneInstall"));
    else
        log.WriteLog(QStringLiteral("Opened the folder of CarrivaneInstall: ") + paths::folderPartOf(installer));
    log.WriteLog(kClosing);
    return true;
}

} // namespace carrivane
