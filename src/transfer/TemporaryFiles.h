#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace carrivane {

class Platform;
struct RunState;

// A folder the program writes temporary files into, as the start-up sweep sees it.
struct TemporaryFileFolder {
    QString folder;
    bool wholeTree = false; // the folders below too (never through a link)
    bool shared = false;    // another PC may be writing there right now
};

// The folders known at start in which a copy or a rewrite leaves its temporary file when
// the run is killed: the data folder with everything below it (a load places pictures
// wherever the set says), the program's folder (INI and log), the shared folder and the
// folders in it that get the close-time copies of log and INI, the transfer and backup
// folders of the member's Dropbox medium, and those of every removable drive present at
// start.
QList<TemporaryFileFolder> temporaryFileFolders(const RunState &state, const QStringList &driveRoots,
                                                const QString &programFolder = {});

// Removes the program's temporary files from those folders; in a shared folder only those
// not written to for an hour, since the member's other PC may be in the middle of a copy.
// One log line per file removed or left.
QStringList removeLeftTemporaryFiles(const QList<TemporaryFileFolder> &folders, const QDateTime &now);

// Both, for the start of the program.
QStringList sweepTemporaryFiles(const RunState &state, Platform &platform, const QDateTime &now);

} // namespace carrivane
