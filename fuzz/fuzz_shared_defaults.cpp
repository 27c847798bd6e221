// The team's shared defaults file (CarrivaneDefaults.ini), as the administrator dialog reads
// and writes it.
// Property: every document name it gives that the program takes as a file of the shared
// folder lies in that folder; the five names written back read back as they were, and
// every other key of the file stays as it was; a file the program cannot read is not
// written over.
#include "FuzzSupport.h"
#include "IniValues.h"
#include "PathCheck.h"

#include "admin/SharedDefaults.h"
#include "platform/Paths.h"

using namespace carrivane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startQt();
    QDir().mkpath(fuzz::scratch() + QStringLiteral("Carrivane"));
    return 0;
}

// Input: the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString shared = fuzz::scratch() + QStringLiteral("Carrivane/");
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::scratchFile(QStringLiteral("Carrivane/CarrivaneDefaults.ini"), bytes);
    const IniFile before(path);
    const AdminDefaults d = readAdminDefaults(path);

    for (const QString &name :
         {d.settingsToSynchronise, d.listTemplate, d.songListInfoscreen, d.readingInfoscreen, d.worshipFile}) {
        if (!name.isEmpty() && paths::isBareFileName(name))
            FUZZ_CHECK(fuzz::staysInside(shared, paths::join(shared, name)), name);
    }

    QString error;
    const bool written = writeAdminDefaults(path, d, &error);
    const bool readable = before.status() == IniFile::Status::Ok;
    if (!readable) {
        FUZZ_CHECK(!written && !error.isEmpty(), QStringLiteral("wrote over a file it cannot read"));
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, QStringLiteral("the unreadable file changed"));
        return 0;
    }
    FUZZ_CHECK(written, QStringLiteral("what was read cannot be written back: ") + error);
    FUZZ_CHECK(readAdminDefaults(path) == d, QStringLiteral("the names read back otherwise"));
    fuzz::Values was = fuzz::everything(before), is = fuzz::everything(IniFile(path));
    for (const char *key : {"DefaultLDSettingsToBeSynchronised", "DefaultTemplate", "DefaultInfoscreenSongList",
                            "DefaultInfoscreenReading", "DefaultWorshipFile"}) {
        was.remove({QStringLiteral("settings"), fuzz::matchForm(QString::fromLatin1(key))});
        is.remove({QStringLiteral("settings"), fuzz::matchForm(QString::fromLatin1(key))});
    }
    FUZZ_CHECK(was == is, QStringLiteral("other keys changed"));
    return 0;
}
