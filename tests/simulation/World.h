#pragma once

#include "core/EventLog.h"
#include "core/RunState.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "simulation/Dropbox.h"
#include "simulation/Faults.h"
#include "simulation/Ledger.h"
#include "simulation/SimPlatform.h"
#include "simulation/Volume.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace carrivane::sim {

// The world's time; each PC's clock may stand off it (a clock set wrong, a missed change).
class WorldClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now;
};

class PcClock final : public Clock {
public:
    explicit PcClock(const WorldClock &world) : m_world(world) {}
    QDateTime now() const override { return m_world.now().addSecs(offsetSecs); }
    qint64 offsetSecs = 0;

private:
    const WorldClock &m_world;
};

// The user at the PC: answers the program's questions and remembers what it was told.
class SimMessages final : public MessageService {
public:
    struct Shown {
        MsgKind kind;
        QString text;
    };
    QList<Shown> shown;
    std::function<MsgAnswer(MsgKind, const QString &, MsgButtons)> answer;
    std::function<void()> whileWaiting; // the world goes on while a notice is up
    std::function<void(const QString &)> onShown;

    MsgAnswer show(MsgKind kind, const QString &text, MsgButtons buttons, MsgAnswer defaultAnswer) override;
    void processEvents() override {}
    void showNotice(const QString &text, bool cancellable) override;
    void hideNotice() override {}
};

struct Stick;

struct Pc {
    explicit Pc(const WorldClock &world) : clock(world) {}
    QString name;
    QString member; // who uses it at home; empty on a projection PC
    bool projection = false;
    QString language;
    int ldGeneration = 5;
    QString folder;        // everything of this PC, with trailing separator
    QString programFolder; // INI and log
    QString dataFolder;
    QString dropboxFolder; // empty without a Dropbox client
    std::unique_ptr<Volume> dataVolume;
    SimPlatform platform;
    SimMessages messages;
    PcClock clock;
    bool online = false;      // on, with its Dropbox client connected
    bool slowDropbox = false; // a line that carries one file a pass
    QList<Stick *> plugged;
    QSet<QString> toldNotLoaded; // names a load here listed as not (fully) done, lower case

    // The program's run, while it runs.
    std::unique_ptr<EventLog> log;
    RunState state;
    bool running = false;

    QString iniPath() const { return programFolder + QStringLiteral("Carrivane.INI"); }
    QString logPath() const { return programFolder + QStringLiteral("Carrivane.Log"); }
};

struct Stick {
    QString id;
    QString owner;
    std::unique_ptr<Volume> volume;
    Pc *in = nullptr;
};

struct Member {
    QString name;
    Pc *home = nullptr;
    Stick *stick = nullptr;
    bool dropbox = false;
    QStringList backgrounds; // picture names in their Images\InfoscreenImages
};

struct Stats {
    int steps = 0;
    int checks = 0;
    int filesMade = 0;
    int stores = 0;
    int filesStored = 0;
    int loads = 0;
    int filesLoaded = 0;
    int cleanups = 0;
    int restores = 0;
    int imports = 0;
    int generations = 0;
    int starts = 0;
    int services = 0;
    int servicesComplete = 0;
    QMap<QString, int> faults;
    int reportedFailures = 0; // names the program listed as not done
    int messages = 0;         // warnings and errors shown
};

// Where a file of the world lies, for the invariants.
enum class Area { Program, Data, DropboxLocal, Server, Stick, Trash, Scratch, Other };

struct Found {
    QString path;
    QString name; // the file's own name, or for a conflicted copy the name it stands beside
    Area area = Area::Other;
    QString owner;    // PC or stick
    QString relative; // below the area's root
};

// The whole simulated world: its volumes, PCs, members and sticks, the team's Dropbox,
// what everyone made, and the invariants every step must keep.
class World {
public:
    World(QString root, quint64 seed, bool mount);
    ~World();

    // Ten members, two projection PCs and their sticks, installed and set up.
    void build(const QDate &start);

    std::mt19937_64 rng;
    int pick(int below) { return int(std::uniform_int_distribution<int>(0, below - 1)(rng)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    // A fault, as often as the run asks (--faults).
    bool fault(double p) { return chance(std::min(1.0, p * faultRate)); }
    double faultRate = 1.0;

    WorldClock clock;
    Dropbox dropbox;
    Ledger ledger;
    Faults faults;
    Stats stats;
    bool mounted = false;
    QString plainWhy; // why the volumes are plain folders
    QString root;
    quint64 seed;
    std::vector<std::unique_ptr<Pc>> pcs;
    std::vector<std::unique_ptr<Stick>> sticks;
    std::vector<Member> members;
    QString step; // what the world is doing, for a failure
    bool verbose = false;
    void note(const QString &line) const;
    // Counts a fault for the summary (and tells it with --verbose).
    void faulted(const QString &what);

    Pc &pc(const QString &name);
    Member &member(const QString &name);
    QList<Volume *> volumes() const;

    // One step done: the Dropbox clients of the PCs that are on take a pass, then every
    // invariant is checked.
    void stepDone(const QString &what);
    // Stops the run with the step and the seed.
    [[noreturn]] void fail(const QString &invariant, const QString &detail) const;
    void check(bool ok, const QString &invariant, const QString &detail) const
    {
        if (!ok)
            fail(invariant, detail);
    }

    // Every file of the world, with where it lies.
    QList<Found> census() const;
    QByteArray digestOf(const Found &f);
    // The digest of a file found without regard to case; empty when there is none.
    QByteArray digestOfFile(const QString &path, const QString &name);
    QByteArray digestAt(const QString &exactPath, const QString &name);

    void plug(Stick &s, Pc &p);
    void unplug(Stick &s);

    // The PC whose data folder the document at `path` on `at` still names, or empty: a
    // load that ends between placing a document and rewriting its paths leaves them so.
    QString foreignDataFolder(const Pc &at, const QString &path) const;
    // After a load on a projection PC: no list or infoscreen there names another PC's data
    // folder, unless a load on it said so.
    void checkAdjusted(Pc &at);

    // The administrator (at her own PC) changes one of the team's shared files.
    void adminEdit();
    int sharedFontSize = 24;

    // What may go wrong in one operation of the program.
    FaultPlan plan(const QString &what, Volume *medium, Volume *dataDisk);
    void changesSeen(const QString &what, int changes);
    // A pass of the Dropbox client on every PC that is on.
    void syncOnline();

    // How the users answer.
    MsgAnswer cleanupAnswer = MsgAnswer::No;
    bool takeInstaller = false;
    double killChance = 0.07;

private:
    Pc &addPc(const QString &name, const QString &member, bool projection, bool dropboxClient, const QString &language,
              int generation, const QString &dataFolder, qint64 dataVolumeBytes);
    void installPresentationProgram(Pc &p);
    void writeAdminFile(const QString &relative, const QByteArray &bytes);
    Found classify(const QString &path) const;
    void checkInvariants();
    QHash<QString, int> m_changes;
    int m_installers = 0;
    struct Cached {
        qint64 size, mtime, ctime;
        quint64 inode;
        QByteArray digest;
    };
    QHash<QString, Cached> m_digests;
};

} // namespace carrivane::sim
