/*
 * Brings a settings file of an older name to the name now used, trying the start folder first and
 * then a fixed list of places in order. The result is the old path, or empty when nothing moved.
 */
#include "app/IniMigration.h"

#include "app/EventLog.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

QString migrateOldIni(const QString &startFolder, Platform &platform, EventLog &log)
{
    const QString oldName = QStringLiteral("Carrivene.INI");
    const QString target = paths::join(startFolder, QStringLiteral("Carrivane.INI"));
    const QString local = paths::resolve(paths::join(startFolder, oldName));
    if (files::isFile(local) && !files::exists(target)) {
        if (files::rename(local, target))
            return local;
    }
    // Reached also when the rename in the start folder failed, in which case the fixed places are
    // still tried.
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
        // The first file found decides: when it cannot be moved, later places are not searched.
        return {};
    }
    return {};
}

} // namespace carrivane
