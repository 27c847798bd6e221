#pragma once

#include "core/IniFile.h"
#include "core/Services.h"
#include "platform/FileOps.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

namespace carrivane {

struct RunState;

// A local time packed as an MS-DOS date and time: year-1980, month, day in the high word,
// hour, minute, seconds/2 in the low word. Times outside 1980..2107 are held to its ends.
qint32 dosDateTime(const QDateTime &localTime);

// Keeps the data folder (and the program, through its installer) as the team's shared
// data structure has it. Per file it remembers, in the local INI section "UpdateInfo", the
// stamp of the version last taken; a file is copied when the shared copy is newer.
class SelfUpdate {
public:
    SelfUpdate(const Services &services, RunState &state, const QString &iniPath);

    // Walks `source` and brings `destination` up to date; nothing (and a log line) when
    // `source` is not a shared folder of its own. The INI is read once and the stamps
    // written once at the end, over what the INI holds then. Copies run on a worker while
    // events run. False when the program must end now (the user took the installer).
    bool Update(const QString &destination, const QString &source);

    // "Updating: name" while a file is copied.
    std::function<void(const QString &)> showProgress;
    // Called before the installer question (the splash would hide it).
    std::function<void()> beforeQuestion;

    // What the walk did: the files it took (names only), how many it looked at, and whether
    // its first level (where the installer lies) was done.
    const QStringList &updatedFiles() const { return m_updatedFiles; }
    int examinedFiles() const { return m_examinedFiles; }
    bool firstUpdateLevelRan() const { return m_firstUpdateLevelRan; }

private:
    bool sharedSource(const QString &source) const;
    bool walk(const QString &destination, const QString &source);
    files::CopyResult copyOnWorker(const QString &from, const QString &to);
    void UpdateFile(const QString &destination, const QString &source, qint32 stamp, const QString &name);
    bool offerInstaller(const QString &source, const QString &name, qint32 stamp);
    bool takeInstaller(const QString &installer, const QString &key, qint32 stamp);
    qint64 storedStamp(const QString &key, bool *recorded = nullptr) const;
    void recordStamp(const QString &key, qint32 stamp);
    bool commit();

    Services m_services;
    RunState &m_state;
    IniFile m_ini;
    QStringList m_updatedFiles;
    int m_examinedFiles = 0;
    bool m_firstUpdateLevelRan = false;
};

} // namespace carrivane
