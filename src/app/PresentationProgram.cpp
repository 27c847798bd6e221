/*
 * Finds out which presentation program is present, where its executable lies and where it keeps
 * its data. The platform object maps the fixed Windows paths and reads the registry, and the file
 * system decides which candidate counts. Only the executable is remembered in the INI file; the
 * other two answers are worked out anew at each call.
 */
#include "app/PresentationProgram.h"

#include "core/IniFile.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <array>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");

// Order matters: settleExecutable takes the first of these that exists, so with both programs
// installed a Lumedra path wins over a Lumidra one.
constexpr std::array<const char *, 4> kStandardExecutables = {
    "C:\\Program Files (x86)\\Lumedra\\Lumedra.exe",
    "C:\\Program Files\\Lumedra\\Lumedra.exe",
    "C:\\Program Files (x86)\\Lumidra\\Lumidra.exe",
    "C:\\Program Files\\Lumidra\\Lumidra.exe",
};

bool holdsDatabase(const QString &folder)
{
    return files::isFile(paths::join(folder, QStringLiteral("Admin\\Database\\LumedraDb.mdb")));
}

} // namespace

PresentationProgram detectPresentationProgram(const Platform &platform)
{
    if (files::isDir(platform.fixedPlace(QStringLiteral("c:\\LumidraData\\admin"))))
        return {QStringLiteral("Lumidra"), 5};
    return {QStringLiteral("Lumedra"), 4};
}

QString settleExecutable(IniFile &ini, const Platform &platform)
{
    const QString key = QStringLiteral("LDExefile");
    const QString configured = ini.readString(kSettings, key);
    if (configured.isEmpty()) {
        for (const char *place : kStandardExecutables) {
            const QString candidate = platform.fixedPlace(QString::fromLatin1(place));
            if (files::isFile(candidate)) {
                ini.writeString(kSettings, key, candidate);
                return candidate;
            }
        }
        return {};
    }
    if (!files::isFile(configured)) {
        // Emptying the key lets the next call search the standard places; this call still returns
        // nothing.
        ini.writeString(kSettings, key, QString());
        return {};
    }
    return configured;
}

QString discoverDataFolder(const Platform &platform)
{
    QString folder;
    if (const auto root = platform.readRegistryString(RegistryRoot::CurrentUser,
                                                      QStringLiteral("Software\\Lumedra\\config"),
                                                      QStringLiteral("root_directory"))) {
        if (!root->isEmpty())
            folder = paths::withTrailingSeparator(*root);
    }
    // A registry entry can outlive its folder, so it counts only with the database present. The
    // fixed places below need only exist as folders.
    if (!folder.isEmpty() && !holdsDatabase(folder))
        folder.clear();
    if (folder.isEmpty()) {
        for (const char *place : {"C:\\LumedraData", "C:\\lumedra"}) {
            const QString candidate = platform.fixedPlace(QString::fromLatin1(place));
            if (files::isDir(candidate)) {
                folder = candidate;
                break;
            }
        }
    }
    if (folder.isEmpty())
        return {};
    // A fixed place has no separator at its end yet, while callers are promised one.
    folder = paths::withTrailingSeparator(folder);
    // Only a convenience here: the start-up creates it again and logs a failure.
    (void)files::makePath(paths::join(folder, QStringLiteral("utils")));
    return folder;
}

} // namespace carrivane
