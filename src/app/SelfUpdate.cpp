#include "app/SelfUpdate.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/BackgroundCopy.h"

#include <QDir>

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

// A folder as one text to compare: separators, "." and ".." settled, and links resolved
// where it exists; one trailing "/".
QString comparable(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(paths::resolve(folder.trimmed())));
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    const QString out = canonical.isEmpty() ? clean : canonical;
    return out.endsWith(u'/') ? out : out + u'/';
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
    if (!sharedSource(source)) {
        m_services.log.WriteLog(
            QStringLiteral("No data structure location apart from the Dropbox folder: No updateprocess: ") + source);
        return true;
    }
    // An empty folder would make the walk start at the current folder or the root.
    if (!paths::isConfiguredFolder(destination))
        return true;
    m_ini.beginBatch();
    const bool goOn = walk(paths::withTrailingSeparator(destination.trimmed()),
                           paths::withTrailingSeparator(source.trimmed()));
    commit();
    return goOn;
}

// Without a shared folder of its own the walk would take the member's whole Dropbox (private
// documents included) into the data folder: the source must be configured and must not be
// the Dropbox folder or a folder that holds it.
bool SelfUpdate::sharedSource(const QString &source) const
{
    if (!paths::isConfiguredFolder(source))
        return false;
    if (!paths::isConfiguredFolder(m_state.dropboxFolder))
        return true;
    return !comparable(m_state.dropboxFolder).startsWith(comparable(source), Qt::CaseInsensitive);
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
            // Written through, a link in the data folder would put the files wherever it points.
            const QFileInfo target = files::info(destination + name);
            if (target.isSymbolicLink() || target.isJunction()) {
                log.WriteLog(QStringLiteral("Update skipped, destination folder is a link: ") + destination + name);
                continue;
            }
            if (!walk(destination + name + sep, source + name + sep))
                return false;
        } else if (paths::sameName(name, kInstaller)) {
            if (!offerInstaller(source, name, dosDateTime(fi.lastModified())))
                return false;
        } else if (paths::sameName(name, kPresentationDatabase) && m_state.projectionPC) {
            log.WriteLog(
                QStringLiteral("No update of the bibledatabase performed; This is the LD main and projection pc!"));
        } else {
            ++m_examinedFiles;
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

// A large file must not freeze the window.
files::CopyResult SelfUpdate::copyOnWorker(const QString &from, const QString &to)
{
    return copyInBackground(m_services.messages,
                            [&](const files::CopyProgress &progress) {
                                return files::copyVerified(from, to, true, progress);
                            },
                            {});
}

void SelfUpdate::UpdateFile(const QString &destination, const QString &source, qint32 stamp, const QString &name)
{
    if (name == QLatin1String("EXTRA"))
        return;
    const QString shared = source + name;
    // The file's Windows name, in whatever form its folders were configured, so that the
    // next run finds the key again.
    const QString key = IniFile::keyFor(QDir::toNativeSeparators(shared));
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
    // A large file must not freeze the window.
    const files::CopyResult copied = copyInBackground(m_services.messages,
                                                      [&](const files::CopyProgress &progress) {
                                                          return files::copyVerified(shared, target, true, progress);
                                                      },
                                                      {});
    if (copied.ok) {
        recordStamp(key, stamp);
        m_services.log.WriteLog(QStringLiteral("Updated: ") + name);
        m_updatedFiles.append(name);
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
    const QString installer = source + name;
    const QString key = IniFile::keyFor(QDir::toNativeSeparators(installer));
    log.WriteLog(QStringLiteral("UpdateInfo = ") + m_ini.readString(kUpdateInfo, key, QStringLiteral("0")));
    log.WriteLog(QStringLiteral("SR.Time = ") + QString::number(stamp));
    log.WriteLog(m_firstUpdateLevelRan ? QStringLiteral("FirstUpdateLevelRan = true")
                                       : QStringLiteral("FirstUpdateLevelRan = False"));
    const bool newer = storedStamp(key) < stamp;
    if (newer && !m_firstUpdateLevelRan && takeInstaller(installer, key, stamp))
        return false;
    // A declined installer keeps its old stamp and is offered again at the next start.
    m_firstUpdateLevelRan = true;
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
    // Enter must not start a program nobody vouches for.
    MsgAnswer byDefault = MsgAnswer::No;
    if (canCheck) {
        // The shared copy may change while the question is open: the copy checked is the
        // copy started.
        const QString folder = paths::join(platform.tempFolder(), QStringLiteral("Carrivane update"));
        toRun = paths::withTrailingSeparator(folder) + kInstaller;
        const files::CopyResult copied = files::makePath(folder) ? copyOnWorker(installer, toRun)
                                                                 : files::CopyResult{false, folder};
        if (!copied.ok) {
            log.WriteLog(QStringLiteral("CarrivaneInstall not offered, no copy to check: ") + copied.error);
            return false;
        }
        const SignatureInfo signature = platform.fileSignature(toRun);
        if (signature.state == SignatureInfo::State::Signed)
            byDefault = MsgAnswer::Yes;
        text = question + QStringLiteral("\r\r") + signatureLine(signature);
    } else {
        text = question + QStringLiteral("\r\rThe installer cannot be checked on this system; Yes opens its folder:\r")
               + paths::folderPartOf(installer);
    }

    if (beforeQuestion)
        beforeQuestion();
    if (m_services.messages.show(MsgKind::Confirmation, text, MsgButtons::YesNo, byDefault) != MsgAnswer::Yes)
        return false;
    ++m_examinedFiles;
    if (!canCheck) {
        // Nothing is installed by opening a folder: the stamp stays, the run goes on, and the
        // installer is offered again at the next start.
        if (platform.shellOpen(paths::folderPartOf(installer)))
            log.WriteLog(QStringLiteral("Opened the folder of CarrivaneInstall: ") + paths::folderPartOf(installer));
        else
            log.WriteLog(QStringLiteral("The folder of CarrivaneInstall could not be opened: ")
                         + paths::folderPartOf(installer));
        return false;
    }
    if (!platform.startProgram(toRun)) {
        log.WriteLog(QStringLiteral("CarrivaneInstall could not be started: ") + installer);
        return false;
    }
    recordStamp(key, stamp);
    commit();
    log.WriteLog(QStringLiteral("Running CarrivaneInstall"));
    log.WriteLog(kClosing);
    return true;
}

} // namespace carrivane
