#pragma once

// One PC of the team for the logic tests: a data folder with its work folders, a USB stick,
// a Dropbox folder with the members' folders, the local INI beside the program, the run
// state, and the outside world from FakePlatform with answers from ScriptedMessages. Real
// folders in a temporary tree; only Qt and the platform port, so it builds for Windows too.
// A PcLayout lays it out otherwise: a bare data folder, a program folder of its own, or the
// PC as the installed program finds it for the tests that run the whole window.

#include "core/EventLog.h"
#include "core/RunState.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace carrivane::test {

// Where a test needs its PC laid out otherwise; the defaults are the usual PC. Folders are
// below the tree.
struct PcLayout {
    // The data folder; none when empty.
    QString dataFolder = QStringLiteral("home/LumedraData");
    // False: the data folder is bare, without the work folders the presentation program makes.
    bool workFolders = true;
    // The program folder, with the INI and the log; the tree's root when empty.
    QString programFolder{};
    // False: the run state stays as a run starts it and no stick or Dropbox folder is made,
    // so the program finds them itself.
    bool presetRun = true;
    // Where "C:\" maps, and the temporary folder; the platform's own when empty.
    QString fixedRoot{};
    QString temp{};
};

// The PC as the installed program finds it when it starts: its own program folder with the
// INI and the log, the fixed places below home/ with a bare data folder where the
// presentation program keeps it, the temporary folder, and nothing preset in the run.
inline PcLayout installedPc()
{
    return {.dataFolder = QStringLiteral("home/LumedraData"),
            .workFolders = false,
            .programFolder = QStringLiteral("program"),
            .presetRun = false,
            .fixedRoot = QStringLiteral("home"),
            .temp = QStringLiteral("tmp")};
}

struct PcRig {
    TempTree tree;
    FakePlatform platform;
    ScriptedMessages messages;
    FixedClock clock{QDate(2013, 12, 18), QTime(10, 0)};
    EventLog log;
    RunState state;

    // `dataFolder` below the tree; the member is "Anna", the medium the stick, texts UK.
    explicit PcRig(const QString &dataFolder = QStringLiteral("home/LumedraData"));
    explicit PcRig(const PcLayout &layout);
    PcRig(const PcRig &) = delete;
    PcRig &operator=(const PcRig &) = delete;

    // Paths below the data folder, the medium's root, its transfer and backup folders.
    QString data(const QString &relative) const;
    QString root() const { return state.mediumRoot(); }
    QString transfer(const QString &name = {}) const;
    QString backup(const QString &name = {}) const;
    // The shared folder in the Dropbox, and a member's folder in it (made when missing).
    QString sharedFolder() const { return state.sharedFolder(); }
    QString memberFolder(const QString &member);
    // A file in the program folder; the local INI beside the program.
    QString programFile(const QString &name) const { return platform.programFolderPath + name; }
    QString localIni() const;

    // The log's lines after their time stamp.
    QStringList logLines() const;
};

} // namespace carrivane::test
