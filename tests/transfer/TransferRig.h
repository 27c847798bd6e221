#pragma once

// A home PC or projection PC for the transfer tests: real folders in a temporary tree,
// the outside world from FakePlatform, answers from ScriptedMessages.

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/DocumentFixtures.h"
#include "support/FakePlatform.h"
#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "transfer/TransferContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <csignal>
#include <sys/resource.h>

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

struct Rig {
    TempTree tree;
    FakePlatform platform;
    ScriptedMessages messages;
    FixedClock clock{QDate(2013, 12, 18), QTime(10, 0)};
    EventLog log;
    RunState state;
    RecordingView view;

    explicit Rig(const QString &dataFolder = QStringLiteral("home/LumedraData"))
        : log(tree.path(QStringLiteral("Carrivane.Log")), clock)
    {
        platform.programFolderPath = tree.root();
        state.dataFolder = tree.mkdir(dataFolder);
        for (const char *f : {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Media", "Documents", "Info",
                              "Images/InfoscreenImages", "Images/Scenery"})
            tree.mkdir(dataFolder + u'/' + QLatin1String(f));
        state.chosenDriveRoot = tree.mkdir(QStringLiteral("stick"));
        state.dropboxFolder = tree.mkdir(QStringLiteral("Dropbox"));
        state.memberName = QStringLiteral("Anna");
        state.texts = ukTexts();
        state.preferredMedium = 0;
    }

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

    QString data(const QString &rel) const { return paths::join(state.dataFolder, rel); }
    QString root() const { return state.mediumRoot(); }
    QString transfer(const QString &name = {}) const
    {
        return paths::join(root(), QStringLiteral("Carrivane/") + name);
    }
    QString backup(const QString &name = {}) const
    {
        return paths::join(root(), QStringLiteral("Carrivane/backup/") + name);
    }
    IniFile transferIni() const { return IniFile(transfer(QStringLiteral("Carrivane.INI"))); }

    QStringList logLines() const
    {
        QFile f(log.path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString &l : splitLines(ansiDecode(f.readAll())))
            out << l.mid(20); // after "dd-mm-yyyy hh:mm:ss "
        return out;
    }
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
