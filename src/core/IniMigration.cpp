/*
 * Brings the settings file under its current name and gets an unreadable one out of the way, by
 * moving files and not by editing them. Both functions that move return a path, and an empty
 * string means that nothing was moved. The path from setAsideDamagedIni is what damagedIniMessage
 * takes as keptAs.
 */
#include "core/IniMigration.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

QString migrateOldIni(const QString &startFolder, Platform &platform, EventLog &log)
{
    const QString oldName = QStringLiteral("Carrivene.INI");
    const QString target = paths::join(startFolder, QStringLiteral("Carrivane.INI"));
    const QString local = paths::resolve(paths::join(startFolder, oldName));
    // When this rename fails the target is still absent, so the search goes on in the fixed
    // folders.
    if (files::isFile(local) && !files::exists(target)) {
        if (files::rename(local, target))
            return local;
    }
    if (files::exists(target))
        return {};
    const char *places[] = {"c:\\LumedraData\\utils", "c:\\Lumedra\\utils", "c:\\Lumedra"};
    for (const char *place : places) {
        const QString found = paths::resolve(paths::join(platform.fixedPlace(QString::fromLatin1(place)), oldName));
        if (!files::isFile(found))
            continue;
        // A move across volumes is a copy and a delete; the copy is verified first.
        if (files::rename(found, target) || files::moveVerified(found, target, false).ok) {
            log.WriteLog(QStringLiteral("Moved INI file from ") + found + QStringLiteral(" to ") + target);
            return found;
        }
        // The first folder that holds the file decides: if its move fails, a file in a later
        // folder is not tried instead.
        return {};
    }
    return {};
}

QString setAsideDamagedIni(const QString &iniPath, EventLog &log)
{
    if (IniFile(iniPath).status() != IniFile::Status::NotText)
        return {};
    QString keptAs = iniPath + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged2" up to ".damaged999". The loop can end with that last name
    // also taken, which is why existence is tested again below.
    for (int n = 2; files::exists(keptAs) && n < 1000; ++n)
        keptAs = iniPath + QStringLiteral(".damaged") + QString::number(n);
    if (files::exists(keptAs) || !files::rename(iniPath, keptAs)) {
        log.WriteLog(QStringLiteral("INI file is damaged and could not be set aside: ") + iniPath);
        return {};
    }
    log.WriteLog(QStringLiteral("INI file was damaged, kept as ") + keptAs);
    return keptAs;
}

QString damagedIniMessage(const QString &iniPath, const QString &keptAs)
{
    return QStringLiteral("The settings file %1 was damaged and could not be read.\r"
                          "It has been kept as %2; the settings start afresh.")
        .arg(iniPath, keptAs);
}

} // namespace carrivane
