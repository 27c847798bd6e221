#pragma once

#include "core/Services.h"
#include "simulation/World.h"
#include "transfer/Import.h"
#include "transfer/Load.h"
#include "transfer/TransferContext.h"
#include "worship/WorshipListGeneration.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace carrivane::sim {

// What a store put on the medium: for each file stored whole, its digest and where a load
// puts it on the projection PC.
struct StoredFile {
    QByteArray digest;
    QString target; // below the data folder
};

// The program on one PC, driven as its window drives it, each operation with the faults
// the world planned for it and checked against what it said when it ends. A killed run is
// started again from the files on disk, as its user would.
class Program {
public:
    Program(World &world, Pc &pc) : m_w(world), m_p(pc) {}

    // The start: settings from the INI, the sweep of a killed run's temporary files, the
    // service-date folders, the self-update and the settings merge. False when the run
    // ended at once (the installer was taken).
    bool start();
    // The close: settings written, log trimmed, log and INI copied into the shared folder.
    void close();

    struct StoreResult {
        bool ran = false;
        bool killed = false;
        int failures = 0;                 // names the store listed as not stored
        QMap<QString, StoredFile> stored; // by name
        QSet<QString> reported;           // names the user was told were not stored
    };
    // Ticks `names` in the panels (the set check's missing files too) and stores them on
    // `stick`, or on the Dropbox when it is null.
    StoreResult store(const QStringList &names, Stick *stick);

    struct LoadResult {
        bool done = false; // the presentation program was started
        bool killed = false;
        bool refused = false;   // nothing loaded, and the user was told
        int failures = 0;       // names the load listed as not loaded
        QSet<QString> reported; // names the user was told were not loaded or are missing
    };
    // Loads everything the medium panel lists, from `stick` or from the Dropbox folder of
    // `member`, with the cleanup question first when it is due.
    LoadResult load(Stick *stick, const QString &member);

    // The cleanup question, from the button (answered Yes) or before a load.
    void cleanup(MsgAnswer answer = MsgAnswer::Yes);
    // The restore button for `stick`, or the Dropbox folder of `member`; false when the
    // program was killed in it. What the user was told was not restored goes to `reported`.
    bool restore(Stick *stick, const QString &member, QSet<QString> *reported = nullptr);
    // The import of another member's set, the wait for the Dropbox, and the load.
    LoadResult importFrom(const QString &other, MemberImport::Mode mode);
    // The new worship list: the files made (none when it failed); nothing when the program
    // was killed in it.
    std::optional<QStringList> generate(const WorshipListRequest &request, const QString &owner);

private:
    Services services();
    TransferContext context();
    // Runs one operation with the planned faults. False when the program was killed in it
    // (it has been started again since).
    bool operate(const QString &what, Volume *medium, const std::function<void()> &op);
    bool startOnce(bool mayBeKilled);
    QStringList newLogLines(qint64 from) const;
    QSet<QString> namesShownSince(int from) const;
    QString readable(const QString &path) const;
    void useMedium(Stick *stick, const QString &member);
    Volume *mediumVolume(Stick *stick) const;
    void checkTemporaryFilesGone();

    World &m_w;
    Pc &m_p;
};

// The folder below the data folder that a load puts a file of this name in.
QString loadTarget(const QString &name);

} // namespace carrivane::sim
