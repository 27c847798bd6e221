/*
 * Builds the dated folder tree for coming services and clears out old date folders. One pass over
 * the next 180 days makes a folder for each Sunday, with service subfolders inside, and for
 * holidays in the week before it. A second pass reads the same folder back and moves outdated
 * dates to the trash. Both passes rely on the date text being written and parsed in the same form.
 */
#include "dropbox/FolderLayouts.h"

#include "core/Calendar.h"
#include "core/EventLog.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

namespace {

// Creates a folder when it is missing; true when it was created now.
bool createIfMissing(const QString &folder, EventLog &log)
{
    if (files::isDir(folder))
        return false;
    if (files::makePath(folder))
        return true;
    // A failure also returns false, so callers log a creation only when one took place.
    log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    return false;
}

} // namespace

void CreateDropboxfolders(const QString &dropboxFolder, const LanguageTexts &texts,
                          const std::array<Holiday, 13> &holidays, const QDate &today, Platform &platform,
                          EventLog &log)
{
    // Without a language's folder name the date folders would land in the Dropbox root.
    if (!paths::isConfiguredFolder(dropboxFolder) || !paths::isBareFileName(texts.serviceDatesFolder)) {
        log.WriteLog(QStringLiteral("No service-dates folder name: no foldercreation"));
        return;
    }
    const QString datesFolder = paths::withTrailingSeparator(paths::join(dropboxFolder, texts.serviceDatesFolder));
    createIfMissing(datesFolder, log);

    const QStringList serviceFolders{texts.firstServiceFolder, texts.secondServiceFolder, texts.thirdServiceFolder};
    for (QDate d = today; d <= today.addDays(180); d = d.addDays(1)) {
        if (d.dayOfWeek() != Qt::Sunday)
            continue;
        for (const Holiday &h : holidays) {
            if (!h.date.isValid())
                continue;
            // Days from the holiday to this Sunday: a Thursday gives 3 and gets its folder here. A
            // holiday on the Sunday itself gives 0 and shares the folder made below.
            const qint64 before = h.date.daysTo(d);
            if (before > 0 && before < 7) {
                const QString folder = datesFolder + serviceDateText(h.date);
                if (createIfMissing(folder, log))
                    log.WriteLog(QStringLiteral("Created folder: ") + folder);
            }
        }
        const QString sunday = datesFolder + serviceDateText(d);
        if (createIfMissing(sunday, log))
            log.WriteLog(QStringLiteral("Created folderStructure: ") + sunday);
        for (const QString &service : serviceFolders)
            if (paths::isBareFileName(service))
                createIfMissing(paths::join(sunday, service), log);
    }

    // With today the 10th this is the 7th: a folder for the 7th stays, one for the 6th goes.
    const QDate oldest = today.addDays(-3);
    for (const QString &name : files::entryNames(datesFolder, files::EntryKind::Folders, true)) {
        if (name.startsWith(u'.'))
            continue;
        const QDate date = parseServiceDate(name);
        if (!date.isValid() || date >= oldest)
            continue;
        const QString folder = datesFolder + name;
        if (platform.moveToTrash(folder))
            log.WriteLog(QStringLiteral("Deleted folder: ") + folder);
        else
            log.WriteLog(QStringLiteral("Could not delete folder: ") + folder);
    }
}

} // namespace carrivane
