/*
 * Builds the label texts and log lines for two places that show the Dropbox status. Each path goes
 * through statusNameOf, which returns the name to show and adds the reason of a failed call to the
 * same list the caller writes to, so the order of the calls is the order of the log.
 */
#include "dropbox/DropboxStatusLines.h"

#include "dropbox/DropboxStatus.h"

namespace carrivane {

namespace {

// The status name of one path; a failed call adds its reason to the log lines.
QString statusNameOf(Platform &platform, const QString &path, QStringList &logLines)
{
    QString error;
    const int index = TDropbox::GetFileStatus(platform, path, &error);
    // The reason, not the index, marks a failure here: an answer with an unknown index also yields
    // 0 but leaves nothing to log.
    if (!error.isEmpty())
        logLines.append(QStringLiteral("Dropbox status of %1 not known: %2").arg(path, error));
    return TDropbox::StatusName(index);
}

} // namespace

DropboxStatusLines splashDropboxStatusLines(Platform &platform, const QString &dropboxFolder,
                                            const QString &serviceDatesFolder, bool dropboxRunning)
{
    DropboxStatusLines out;
    if (!dropboxRunning) {
        const QString none = QStringLiteral("No Dropbox connected to this PC");
        out.datesLabel = QStringLiteral("Dropbox files Coming Sundays : ") + none;
        out.transferLabel = QStringLiteral("Dropbox LD transfer files           : ") + none;
        out.logLines.append(QStringLiteral("Dropbox was not running"));
        return out;
    }
    // Runs before the transfer line is appended, so a failure's reason stands just above that
    // folder's status in the log.
    const QString transfer = statusNameOf(platform, dropboxFolder + QStringLiteral("Carrivane"), out.logLines);
    out.transferLabel = QStringLiteral("Dropbox LD transfer files           : ") + transfer;
    out.logLines.append(QStringLiteral("Dropbox LD transfer files : ") + transfer);
    const QString dates = statusNameOf(platform, dropboxFolder + serviceDatesFolder, out.logLines);
    out.datesLabel = QStringLiteral("Dropbox files Coming Sundays : ") + dates;
    out.logLines.append(QStringLiteral("Dropbox files Coming Sundays :  ") + dates);
    return out;
}

// Takes no running flag, so both folders are asked about every time; the statuses go to the labels
// alone and the log lines get failure reasons only.
DropboxStatusLines aboutDropboxStatusLines(Platform &platform, const QString &dropboxFolder,
                                           const QString &serviceDatesFolder)
{
    DropboxStatusLines out;
    out.transferLabel = QStringLiteral("Dropbox LD transfer files     : ")
                        + statusNameOf(platform, dropboxFolder + QStringLiteral("Carrivane"), out.logLines);
    out.datesLabel = QStringLiteral("Dropbox komende diensten : ")
                     + statusNameOf(platform, dropboxFolder + serviceDatesFolder, out.logLines);
    return out;
}

} // namespace carrivane
