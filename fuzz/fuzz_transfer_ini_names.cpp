// The names a load takes from the transfer INI on a medium: the files of section "Media"
// and, per background picture, its name and the place below the data folder it goes to.
// Property: every name the load would accept leads into its folder and nowhere else, on
// Linux and on Windows (the load's own checks are applied as the load applies them).
#include "FuzzSupport.h"
#include "PathCheck.h"

#include "core/IniFile.h"
#include "platform/Paths.h"

using namespace carrivane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startQt();
    QDir().mkpath(fuzz::scratch() + QStringLiteral("medium/Carrivane"));
    return 0;
}

// Input: the transfer INI.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString transfer = fuzz::scratch() + QStringLiteral("medium/Carrivane/");
    const QString dataFolder = QStringLiteral("/data/LumedraData/");
    const QString media = paths::join(dataFolder, QStringLiteral("media\\"));
    fuzz::scratchFile(QStringLiteral("medium/Carrivane/Carrivane.INI"),
                      QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const IniFile ini(transfer + QStringLiteral("Carrivane.INI"));

    for (const QString &name : ini.sectionKeys(QStringLiteral("Media"))) {
        if (!paths::isBareFileName(name))
            continue;
        FUZZ_CHECK(fuzz::staysInside(transfer, transfer + name), QStringLiteral("media file ") + name);
        FUZZ_CHECK(fuzz::staysInside(media, media + name), QStringLiteral("media file ") + name);
    }
    // A picture named ".\Images\x.jpg" in an infoscreen is looked up as [x.jpg] x.jpg=<place>.
    for (const QString &section : ini.sections()) {
        const QString imageName = paths::fileNameOf(section.trimmed());
        if (!paths::isBareFileName(imageName))
            continue;
        FUZZ_CHECK(fuzz::staysInside(transfer, transfer + imageName), QStringLiteral("picture ") + imageName);
        const QString stored = ini.readString(imageName, imageName);
        if (stored.isEmpty() || !paths::isSafeRelativePath(stored))
            continue;
        const QString target = paths::join(dataFolder, stored);
        FUZZ_CHECK(fuzz::staysInside(dataFolder, target),
                   QStringLiteral("picture %1 placed at %2").arg(imageName, stored));
        const QString folder = paths::folderPartOf(target);
        FUZZ_CHECK(folder.isEmpty() || folder.startsWith(dataFolder), folder);
    }
    return 0;
}
