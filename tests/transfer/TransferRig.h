#pragma once

// The transfer tests' PC: the shared PC rig with the transfers' context.

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/DocumentFixtures.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PcRig.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "transfer/TransferContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <cerrno>

namespace carrivane::test {

inline LanguageTexts ukTexts()
{
    // The program's own English texts, so the tests follow the tables.
    return languageTable(QStringLiteral("UK"))->texts;
}

// Records what the window would show.
struct RecordingView : TransferView {
    QList<int> starts;
    int positions = 0;
    int withinFile = 0; // positions reported in the middle of a file
    int ends = 0;
    int refreshes = 0;
    int restoreShown = 0;
    void progressStart(int minimum, int maximum) override { starts << minimum << maximum; }
    void progressPosition(int, qint64 done, qint64 total) override
    {
        ++positions;
        if (done > 0 && done < total)
            ++withinFile;
    }
    void progressEnd() override { ++ends; }
    void refreshPanels() override { ++refreshes; }
    void showRestoreButton() override { ++restoreShown; }
};

// Every flush to the device fails while it lives, as on a stick pulled mid-way.
struct FlushesFail {
    FlushesFail()
    {
        files::testing::setSyncCall([](int) {
            errno = EIO;
            return -1;
        });
    }
    ~FlushesFail() { files::testing::setSyncCall(nullptr); }
    FlushesFail(const FlushesFail &) = delete;
    FlushesFail &operator=(const FlushesFail &) = delete;
};

// A home PC or projection PC with the transfers' context and a view that records.
struct Rig : PcRig {
    RecordingView view;

    explicit Rig(const QString &dataFolder = QStringLiteral("home/LumedraData")) : PcRig(dataFolder) {}

    TransferContext ctx() { return {state, platform, messages, clock, log}; }

    // At the first event run, moves the data folder and the medium and changes the member,
    // as the settings dialog could while an operation runs.
    bool settingsChanged = false;
    void changeSettingsWhileRunning(const QString &dataFolder, const QString &stick)
    {
        messages.onProcessEvents = [this, dataFolder, stick] {
            if (settingsChanged)
                return;
            settingsChanged = true;
            state.dataFolder = dataFolder;
            state.chosenDriveRoot = stick;
            state.memberName = QStringLiteral("Bert");
        };
    }

    IniFile transferIni() const { return IniFile(transfer(QStringLiteral("Carrivane.INI"))); }
};

inline QByteArray readFile(const QString &path)
{
    QFile f(paths::resolve(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Names of the plain files directly in a folder, sorted.
inline QStringList filesIn(const QString &folder)
{
    return QDir(paths::resolve(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file below a folder with a digest of its bytes, to show that nothing changed.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(QDir(folder).relativeFilePath(p), QCryptographicHash::hash(readFile(p), QCryptographicHash::Sha1));
    }
    return out;
}

} // namespace carrivane::test
