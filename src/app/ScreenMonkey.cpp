/*
 * Finds the installed ScreenMonkey through the registry, compares its version with a required one
 * and opens the download page. installedScreenMonkeyVersion produces the text that
 * screenMonkeyNeedsUpdate takes apart again, so the prefix and the "not installed" text must stay
 * the same for both.
 */
#include "app/ScreenMonkey.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "platform/FileOps.h"
#include "platform/Platform.h"

#include <QStringList>
#include <QUrl>

namespace carrivane {

namespace {

// Under the local machine, read only; the key's default value is the command line.
const char *const kCommandKeys[] = {
    "\\SOFTWARE\\Classes\\Screen Monkey Show\\shell\\open\\command",
    "\\SOFTWARE\\Classes\\ScreenMonkey.smx\\shell\\openSMX\\command",
    "\\SOFTWARE\\Classes\\Applications\\ScreenMonkey.exe\\shell\\open\\command",
};

const QString kVersionPrefix = QStringLiteral("Version: ");

} // namespace

// For C:\A\B.exe %1 the last ".exe" starts at 6, so the first 10 characters are the path. A
// missing closing quote, or nothing between the quotes, gives an empty text.
QString screenMonkeyExecutable(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    if (line.startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', 1);
        return close > 1 ? line.mid(1, close - 1) : QString();
    }
    const qsizetype exe = line.lastIndexOf(QLatin1String(".exe"), -1, Qt::CaseInsensitive);
    return exe > 0 ? line.left(exe + 4) : QString();
}

QString installedScreenMonkeyVersion(const Platform &platform)
{
    // The first two places are alternatives; the third is asked only when neither exists.
    std::optional<QString> command;
    for (const char *key : kCommandKeys) {
        command = platform.readRegistryString(RegistryRoot::LocalMachine, QString::fromLatin1(key), QString());
        if (command)
            break;
    }
    const QString exe = command ? screenMonkeyExecutable(*command) : QString();
    if (exe.isEmpty() || !files::isFile(exe))
        return QString::fromLatin1(kScreenMonkeyNotInstalled);
    return kVersionPrefix + platform.fileVersion(exe);
}

bool screenMonkeyNeedsUpdate(const QString &installedText, const QString &requiredVersion)
{
    if (installedText.isEmpty() || installedText == QLatin1String(kScreenMonkeyNotInstalled))
        return true;
    const QString installed = installedText.mid(kVersionPrefix.size());
    // Installed, but without a known version: there is nothing to compare, so no update is asked
    // for.
    if (installed.isEmpty())
        return false;
    const QStringList have = installed.split(u'.');
    const QStringList want = requiredVersion.split(u'.');
    // Runs to the longer list, a missing part reading as empty: installed 4.2 against required
    // 4.2.1 differs at the third part, where "1" sorts after "", so an update is needed.
    for (qsizetype i = 0; i < std::max(have.size(), want.size()); ++i) {
        const QString h = have.value(i);
        const QString w = want.value(i);
        if (h != w)
            return QString::compare(w, h, Qt::CaseSensitive) > 0;
    }
    return false;
}

// An absent link returns false without a log line; a refused one is logged. The host is tested
// too, since "http:" alone has an accepted scheme but leads nowhere.
bool openScreenMonkeyDownload(Platform &platform, const QString &sharedDefaultsPath, EventLog &log)
{
    const QString link =
        IniFile(sharedDefaultsPath).readString(QStringLiteral("Settings"), QStringLiteral("SMLink")).trimmed();
    if (link.isEmpty())
        return false;
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        log.WriteLog(QStringLiteral("SMLink is not a web address, not opened: ") + link);
        return false;
    }
    return platform.shellOpen(link);
}

} // namespace carrivane
