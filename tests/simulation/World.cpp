/*
 * Builds a world of PCs, sticks and a Dropbox in real folders under one root, and checks that
 * world after each step. build makes the PCs and sticks, writes the shared files at Joke-PC and
 * lets the Dropbox carry them to the other clients. What is given out is also recorded in the
 * ledger, and checkInvariants holds the files on disk against it in both directions: no unknown
 * bytes under a known name, and no current version missing. stepDone closes a step by syncing the
 * online PCs and then checking. A broken invariant ends the process with the seed printed for a
 * rerun.
 */
#include "simulation/World.h"

#include "simulation/Walk.h"

#include "core/IniFile.h"
#include "documents/BuiltInTemplates.h"
#include "platform/Paths.h"
#include "support/BibleFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace carrivane::sim {

namespace {
// Relative to a Dropbox folder and with its trailing slash, which checkInvariants chops off to
// compare a first folder name.
const QString kStructure = QStringLiteral("Lumidra databases etc/");
const QString kSharedSettings = QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml");
// Folders directly under a Dropbox folder, one name per language; the census does not enter them
// on a PC, and the invariants accept them.
const QStringList kServiceDates{QStringLiteral("Komende Zondagen"), QStringLiteral("Coming Sundays"),
                                QStringLiteral("Sonndtage")};

// A file's own name once the program's temporary form and the client's conflicted copy
// are taken off.
QString plainName(const QString &fileName)
{
    QString name = fileName;
    // The temporary form is the outer one, a single leading character and the 15 characters of the
    // suffix, so it goes first; only then can the conflicted name be recognised.
    if (files::isTemporaryName(name))
        name = name.mid(1).chopped(int(qstrlen(".carrivane-part")));
    return Dropbox::conflictedOriginal(name);
}

QByteArray settingsXml(const QString &user, int fontSize)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LumedraSettings>\r\n  <Config>\r\n    <User>" + user.toUtf8()
           + "</User>\r\n    <Language>NL</Language>\r\n  </Config>\r\n  <Options>\r\n"
             "    <EditMainFontName>Arial</EditMainFontName>\r\n    <EditMainFontSize>"
           + QByteArray::number(fontSize) + "</EditMainFontSize>\r\n  </Options>\r\n</LumedraSettings>\r\n";
}

QByteArray sharedSettingsXml(int fontSize)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LumedraSettings>\r\n  <Options>\r\n    <EditMainFontSize>"
           + QByteArray::number(fontSize) + "</EditMainFontSize>\r\n  </Options>\r\n</LumedraSettings>\r\n";
}

// A new file each time: a change is seen by its stamp even when it keeps its size and comes
// within one tick of the clock.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // Removing first gives the path a new file rather than new content in the old one; digestAt
    // compares inode and change time, so it reads the file again.
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file the administrator gives out carries the time of her PC, not of the machine the world
// runs on: the self-update compares these stamps, and the world's course must not depend on
// how fast it runs.
void stamp(const QString &path, const QDateTime &time)
{
    QFile f(path);
    // ReadWrite, because opening a QFile for writing alone would empty it.
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(time, QFileDevice::FileModificationTime))
        qFatal("cannot stamp %s", qPrintable(path));
}

// An unreadable file and an empty one both give an empty array, so a caller that must tell them
// apart has to look at the file first, as digestAt does with stat.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

MsgAnswer SimMessages::show(MsgKind kind, const QString &text, MsgButtons buttons, MsgAnswer defaultAnswer)
{
    // Recorded and passed to onShown before an answer is sought, so the log shows the question
    // ahead of whatever the answer sets off. Without an answer function the default is taken, and
    // OK where there is none.
    shown.append({kind, text});
    if (onShown)
        onShown(text);
    if (answer)
        return answer(kind, text, buttons);
    return defaultAnswer == MsgAnswer::None ? MsgAnswer::OK : defaultAnswer;
}

void SimMessages::showNotice(const QString &, bool)
{
    // The notice itself is not recorded. The hook runs within this call, so what it does to the
    // world is done before the caller goes on.
    if (whileWaiting)
        whileWaiting();
}

// faults gets a function instead of a list, since the volumes are only made later. Members are
// initialised in the order they are declared, so dropbox has to stay declared before root, which
// moves rootFolder away.
World::World(QString rootFolder, quint64 runSeed, bool mount)
    : dropbox(rootFolder + QStringLiteral("/cloud")), faults([this] { return volumes(); }), mounted(mount),
      root(std::move(rootFolder)), seed(runSeed)
{
    rng.seed(seed);
}

World::~World() = default;

// Ends the run for an unknown name, so callers need no check. The reference stays good while PCs
// are added, because each Pc has its own place on the heap.
Pc &World::pc(const QString &name)
{
    for (auto &p : pcs)
        if (p->name == name)
            return *p;
    qFatal("no PC %s", qPrintable(name));
}

Member &World::member(const QString &name)
{
    for (Member &m : members)
        if (m.name == name)
            return m;
    qFatal("no member %s", qPrintable(name));
}

QList<Volume *> World::volumes() const
{
    // Pointers into the world, which keeps the ownership. Sticks are listed even while pulled, and
    // a PC whose data folder is no volume adds nothing.
    QList<Volume *> out;
    for (const auto &s : sticks)
        out.append(s->volume.get());
    for (const auto &p : pcs)
        if (p->dataVolume)
            out.append(p->dataVolume.get());
    return out;
}

// Makes the PC's folders, ties its platform and messages to the world through closures, and writes
// the INI the program will read. The closures keep this and a reference to the Pc, so neither may
// move or go before they do. An empty memberName, as the two projecting PCs have, makes the user
// koster and the ID Joke.
Pc &World::addPc(const QString &name, const QString &memberName, bool projection, bool dropboxClient,
                 const QString &language, int generation, const QString &dataFolder, qint64 dataVolumeBytes)
{
    auto owned = std::make_unique<Pc>(clock);
    Pc &p = *owned;
    pcs.push_back(std::move(owned));
    p.name = name;
    p.member = memberName;
    p.projection = projection;
    p.language = language;
    p.ldGeneration = generation;
    p.folder = root + QStringLiteral("/pc/") + name + u'/';
    p.programFolder = p.folder + QStringLiteral("program/");
    QDir().mkpath(p.programFolder);
    // Passed without a trailing slash: root() adds one, and the pocket's name comes from
    // QFileInfo::fileName, which is empty for a path that ends in a slash.
    if (dataVolumeBytes > 0)
        p.dataVolume = std::make_unique<Volume>(p.folder + dataFolder, dataVolumeBytes, mounted);
    p.dataFolder = p.folder + dataFolder + u'/';
    QDir().mkpath(p.dataFolder);
    if (dropboxClient) {
        p.dropboxFolder = p.folder + QStringLiteral("Dropbox/");
        dropbox.attach(name, p.dropboxFolder);
    }
    SimPlatform &pl = p.platform;
    pl.programFolderPath = p.programFolder;
    pl.trashFolder = p.folder + QStringLiteral("trash/");
    pl.tempPath = p.folder + QStringLiteral("tmp/");
    QDir().mkpath(pl.tempPath);
    pl.computer = name;
    pl.user = memberName.isEmpty() ? QStringLiteral("koster") : memberName.toLower();
    pl.dropboxClient = dropboxClient;
    // A stick pulled during an operation stays in p.plugged until unplug is called, so it is left
    // out here for the program to see it gone.
    pl.plugged = [&p] {
        QStringList roots;
        for (const Stick *s : std::as_const(p.plugged))
            if (!s->volume->isPulled())
                roots.append(s->volume->root());
        return roots;
    };
    pl.dropboxStatus = [this, &p](const QString &path) {
        return DropboxQueryResult{true, dropbox.busy(p.name, path) ? 4 : 3, {}};
    };
    // Volumes come first, so a path on a pulled tmpfs gives -1 and not the space of the disk
    // below. The second comparison catches the volume's folder written without its slash, which
    // startsWith misses.
    pl.free = [this](const QString &path) -> qint64 {
        for (Volume *v : volumes())
            if (path.startsWith(v->root()) || path == v->root().chopped(1))
                return v->freeBytes();
        struct statvfs st {};
        QString existing = path;
        // statvfs needs something that exists, so a path still to be made is asked for at its
        // nearest existing parent: for a/b/c with only a there, that is a.
        while (!existing.isEmpty() && !QFileInfo::exists(existing))
            existing = QFileInfo(existing).path();
        if (::statvfs(QFile::encodeName(existing).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    };
    p.messages.onShown = [this, &p](const QString &text) {
        // Carriage returns become bars, so that a message of several lines takes one line in the
        // log.
        note(QStringLiteral("      %1 says: %2").arg(p.name, QString(text).replace(u'\r', QLatin1String(" | "))));
    };
    p.messages.answer = [this](MsgKind kind, const QString &text, MsgButtons buttons) {
        if (kind == MsgKind::Warning || kind == MsgKind::Error)
            ++stats.messages;
        switch (buttons) {
        case MsgButtons::YesNo:
            // Tested before the short questions below, because this phrase has a question mark of
            // its own and a short text holding it would get cleanupAnswer instead.
            if (text.contains(QLatin1String("Update Carrivane first?")))
                return takeInstaller ? MsgAnswer::Yes : MsgAnswer::No;
            if (text.contains(QLatin1String("?")) && text.size() < 60)
                return cleanupAnswer; // the cleanup question, in any language
            return chance(0.5) ? MsgAnswer::Yes : MsgAnswer::No;
        case MsgButtons::YesYesToAllNoCancel:
            return MsgAnswer::YesToAll;
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        case MsgButtons::None:
            return MsgAnswer::None;
        default:
            return MsgAnswer::OK;
        }
    };

    IniFile ini(p.iniPath());
    // The settings are gathered and written in one commit, whose failure ends the run: a PC
    // without its DataDir would make every later step meaningless.
    ini.beginBatch();
    const QString settings = QStringLiteral("Settings");
    ini.writeString(settings, QStringLiteral("DataDir"), p.dataFolder);
    if (dropboxClient)
        ini.writeString(settings, QStringLiteral("Dropboxfolder"), p.dropboxFolder);
    ini.writeString(settings, QStringLiteral("ID"), memberName.isEmpty() ? QStringLiteral("Joke") : memberName);
    ini.writeBool(settings, QStringLiteral("LDPC"), projection);
    ini.writeString(settings, QStringLiteral("Taal"), language);
    ini.writeBool(settings, QStringLiteral("Internet"), true);
    // 1 only for a PC that has a client and does not project: Anna-PC gets 1, while Femke-PC
    // without a client and ChurchPC, which projects, get 0.
    ini.writeInteger(settings, QStringLiteral("preferredMedia"), dropboxClient && !projection ? 1 : 0);
    if (!ini.commitBatch())
        qFatal("cannot write the INI of %s", qPrintable(name));
    return p;
}

// Fills a PC's data folder as a fresh installation leaves it. The Bible files are copied out of
// Joke-PC's Dropbox folder, so build calls this only after they have been written there.
void World::installPresentationProgram(Pc &p)
{
    // Admin and admin become two folders on a file system that minds case, so a path spelled the
    // Windows way has to be looked up through paths::resolve.
    for (const char *f : {"Admin/WorshipLists", "Admin/Database", "Admin/Templates/WorshipListsTemplates",
                          "InfoScreens", "Powerpoint", "Media", "Documents", "Info", "Images/InfoscreenImages",
                          "Images/Scenery", "HolyBibles", "admin/settings", "utils"})
        QDir().mkpath(p.dataFolder + QLatin1String(f));
    writeFile(p.dataFolder + QStringLiteral("Admin/Database/LumedraDb.mdb"), QByteArray(4096, '\0'));
    // The backgrounds the presentation program comes with, which its templates name.
    for (const char *picture : {"open bijbel_logo.jpg", "Blauw_kruis_schaduw_logo.jpg"}) {
        // Repeating the name gives each picture bytes of its own, so one stored under the other's
        // name shows up by its digest. They are the same on every PC.
        const QByteArray bytes = "\xFF\xD8\xFF\xE0 " + QByteArray(picture).repeated(400);
        writeFile(p.dataFolder + QStringLiteral("Images/Scenery/") + QLatin1String(picture), bytes);
        ledger.made(QStringLiteral("installation"), QLatin1String(picture), bytes);
    }
    // The Bible list and the Bible as the administrator gave them out at the installation.
    for (const QString &file :
         {QStringLiteral("Admin/Database/LdBiblesList.mdb"), QStringLiteral("HolyBibles/NBV.mdb")})
        QFile::copy(dropbox.localRoot(QStringLiteral("Joke-PC")) + kStructure + file, p.dataFolder + file);
    // Named after computer and user: Anna-PC-anna.xml at Anna's PC, ChurchPC-koster.xml in the
    // church.
    writeFile(p.dataFolder + QStringLiteral("admin/settings/") + p.platform.computer + u'-' + p.platform.user
                  + QStringLiteral(".xml"),
              settingsXml(p.platform.user, 12));
}

// Changes a shared file in Joke-PC's own Dropbox folder; other PCs get it only once the Dropbox
// has carried it. The stamp has to follow the writing, which sets the machine's time, and the
// ledger knows the file by its bare name, without the folder.
void World::writeAdminFile(const QString &relative, const QByteArray &bytes)
{
    const Pc &admin = pc(QStringLiteral("Joke-PC"));
    const QString path = admin.dropboxFolder + relative;
    writeFile(path, bytes);
    stamp(path, admin.clock.now());
    ledger.made(QStringLiteral("admin"), QFileInfo(path).fileName(), bytes);
}

void World::build(const QDate &start)
{
    // Set before the first PC is made, since each Pc is built on this clock and the stamps of the
    // shared files are read from it.
    clock.set(QDateTime(start, QTime(8, 0)));
    QDir().mkpath(root + QStringLiteral("/home"));
    QDir().mkpath(root + QStringLiteral("/tmp"));
    struct Profile {
        const char *name;
        bool dropbox;
        bool stick;
        const char *language;
        int generation;
        const char *data;
    };
    // Different data folders, so that every load between two PCs rewrites the paths.
    const Profile profiles[] = {
        {"Anna", true, false, "NL", 5, "LumedraData"},  {"Bram", true, true, "NL", 4, "D/Data"},
        {"Cor", true, false, "UK", 5, "LumedraData"},   {"Daan", true, false, "NL", 5, "Mijn documenten/Lumidra"},
        {"Eva", true, true, "DE", 5, "LumedraData"},    {"Renée", true, false, "NL", 4, "LumedraData"},
        {"Femke", false, true, "NL", 5, "LumedraData"}, {"Gert", false, true, "UK", 4, "LumedraData"},
        {"Hanna", false, true, "NL", 5, "Lumidra"},     {"Joke", true, true, "NL", 5, "LumedraData"},
    };
    for (const Profile &s : profiles) {
        const QString name = QString::fromUtf8(s.name);
        Pc &p = addPc(name + QStringLiteral("-PC"), name, false, s.dropbox, QLatin1String(s.language), s.generation,
                      QString::fromUtf8(s.data), 0);
        Member m;
        m.name = name;
        m.home = &p;
        m.dropbox = s.dropbox;
        if (s.stick) {
            auto stick = std::make_unique<Stick>();
            stick->id = QStringLiteral("stick-") + name;
            stick->owner = name;
            stick->volume = std::make_unique<Volume>(root + QStringLiteral("/sticks/") + stick->id, 40LL << 20,
                                                     mounted);
            // The plain pointer is taken before the stick moves into the list; only the ownership
            // moves, so it stays good.
            m.stick = stick.get();
            sticks.push_back(std::move(stick));
        }
        members.push_back(m);
    }
    // The members' PCs pass 0 and keep their data in an ordinary folder. These two get a volume of
    // 384 MiB, which gives a load a data disk that can be filled.
    addPc(QStringLiteral("ChurchPC"), {}, true, true, QStringLiteral("NL"), 5, QStringLiteral("LumedraData"),
          384LL << 20);
    addPc(QStringLiteral("ChapelPC"), {}, true, true, QStringLiteral("UK"), 4, QStringLiteral("data"), 384LL << 20);
    QStringList dataFolders;
    for (const auto &p : pcs)
        dataFolders.append(p->dataFolder);
    // Done once all PCs exist and before the first file is recorded.
    ledger.setDataFolders(dataFolders);

    // The administrator's shared files, made at her PC and carried by the Dropbox.
    Pc &admin = pc(QStringLiteral("Joke-PC"));
    // DefaultLDSettingsToBeSynchronised has to name the settings file written next; both take the
    // name from kSharedSettings, as do the invariants.
    writeAdminFile(QStringLiteral("Carrivane/CarrivaneDefaults.ini"),
                   "[Settings]\r\nDefaultLDSettingsToBeSynchronised=" + kSharedSettings.toUtf8()
                       + "\r\nDefaultTemplate=\r\nDefaultInfoscreenSongList=\r\nDefaultWorshipFile=\r\n");
    writeAdminFile(QStringLiteral("Carrivane/") + kSharedSettings, sharedSettingsXml(sharedFontSize));
    writeAdminFile(kStructure + QStringLiteral("Admin/Templates/WorshipListsTemplates/Standaard.ldt"),
                   documents::builtInTemplateText(documents::BuiltInTemplate::WorshipList));
    const QString bibleList = admin.dropboxFolder + kStructure + QStringLiteral("Admin/Database/LdBiblesList.mdb");
    QDir().mkpath(QFileInfo(bibleList).path());
    if (!test::writeBibleList(bibleList,
                              {{QStringLiteral("Test Bijbel"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")}}))
        qFatal("cannot write the Bible list");
    // The two databases are written straight to their place and not through writeAdminFile, so
    // each gets its stamp and ledger entry here.
    stamp(bibleList, admin.clock.now());
    ledger.made(QStringLiteral("admin"), QStringLiteral("LdBiblesList.mdb"), readFile(bibleList));
    const QString bible = admin.dropboxFolder + kStructure + QStringLiteral("HolyBibles/NBV.mdb");
    QDir().mkpath(QFileInfo(bible).path());
    if (!test::writeBible(bible, test::smallBibleBooks()))
        qFatal("cannot write the Bible");
    stamp(bible, admin.clock.now());
    ledger.made(QStringLiteral("admin"), QStringLiteral("NBV.mdb"), readFile(bible));
    // The administrator's client goes first, so that her files are on the server before the other
    // clients settle in the last loop.
    dropbox.settle(admin.name, clock.now().date());
    for (auto &p : pcs)
        installPresentationProgram(*p);
    // Every other PC with a client takes the team's folder in before the year starts.
    for (auto &p : pcs)
        if (!p->dropboxFolder.isEmpty())
            dropbox.settle(p->name, clock.now().date());
}

void World::plug(Stick &s, Pc &p)
{
    // Plugging a stick in where it already is does nothing. A pulled stick still counts as in its
    // PC, so it goes through unplug first and is not listed there twice.
    if (s.in == &p && !s.volume->isPulled())
        return;
    unplug(s);
    s.volume->plugIn();
    s.in = &p;
    p.plugged.append(&s);
}

// Takes the stick off the PC's list and no more: the volume is not pulled, so its files can still
// be reached by their path.
void World::unplug(Stick &s)
{
    if (s.in)
        s.in->plugged.removeAll(&s);
    s.in = nullptr;
}

// Draws the faults for one step before it starts. A kill may go together with a fault of the
// medium or the data disk, but of pulling the medium, filling it and filling the data disk at most
// one is planned.
FaultPlan World::plan(const QString &what, Volume *medium, Volume *dataDisk)
{
    FaultPlan p;
    const double kill = what == QLatin1String("start") || what == QLatin1String("close") ? killChance / 2 : killChance;
    // The range follows the longest step of this kind seen so far, so a kill can also fall late in
    // it: after a store of 40 changes pick gets 40, before any has been counted 12.
    if (fault(kill))
        p.killAt = 1 + pick(std::max(12, m_changes.value(what)));
    const bool transfer = what == QLatin1String("store") || what == QLatin1String("load")
                          || what == QLatin1String("restore");
    if (medium && transfer && fault(0.07)) {
        p.pull = medium;
        p.pullAt = 1 + pick(30);
    } else if (medium && what == QLatin1String("store") && fault(0.05)) {
        p.fill = medium;
        p.fillAt = 1 + pick(30);
        p.fillLeave = qint64(pick(96)) * 1024;
    } else if (dataDisk && what == QLatin1String("load") && fault(0.05)) {
        p.fill = dataDisk;
        p.fillAt = 1 + pick(30);
        p.fillLeave = qint64(pick(96)) * 1024;
    }
    return p;
}

void World::changesSeen(const QString &what, int changes)
{
    // A killed step stopped short, so its count says nothing about how long such a step can be.
    if (!faults.killed())
        m_changes[what] = std::max(m_changes.value(what), changes);
}

void World::syncOnline()
{
    for (auto &p : pcs)
        if (p->online && !p->dropboxFolder.isEmpty())
            dropbox.sync(p->name, p->slowDropbox ? 1 : 2 + pick(10), p->clock.today());
}

void World::note(const QString &line) const
{
    if (verbose)
        std::fprintf(stdout, "%s  %s\n", qPrintable(clock.now().toString(QStringLiteral("ddd yyyy-MM-dd HH:mm"))),
                     qPrintable(line));
}

void World::faulted(const QString &what)
{
    ++stats.faults[what];
    note(QStringLiteral("      fault: ") + what);
}

// The step's name is set before the check, because fail prints it. Syncing comes first, so that
// what the clients carry or overwrite after the step is checked along with it.
void World::stepDone(const QString &what)
{
    ++stats.steps;
    step = what;
    note(QStringLiteral("[%1] ").arg(stats.steps) + what);
    syncOnline();
    checkInvariants();
    ++stats.checks;
}

void World::fail(const QString &invariant, const QString &detail) const
{
    std::fprintf(
        stderr,
        "\nINVARIANT BROKEN: %s\n  %s\n  at step %d (%s), %s\n  seed %llu: churchyear --seed %llu\n  world: %s\n",
        qPrintable(invariant), qPrintable(detail), stats.steps, qPrintable(step),
        qPrintable(clock.now().toString(QStringLiteral("ddd yyyy-MM-dd HH:mm"))), static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(seed), qPrintable(root));
    // The volumes go with the process: a copy of the world is kept to look into.
    const QString kept = QFileInfo(root).path() + QStringLiteral("/churchyear-failed-%1").arg(seed);
    // An older copy for this seed has to go, because cp -a would put the world inside an existing
    // folder instead of in its place.
    QDir(kept).removeRecursively();
    // cp is a child of this process and so sees its private mounts. An unmounted world already
    // lies in ordinary folders and needs no copy.
    if (mounted && QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), root, kept}) == 0)
        std::fprintf(stderr, "  kept: %s\n", qPrintable(kept));
    std::fflush(stderr);
    std::exit(1);
}

// Tells from the path alone where a file lies: with root /w, the path /w/pc/Anna-PC/program/x has
// top pc, owner Anna-PC and relative part x. A path that fits no known folder keeps the area a new
// Found starts with.
Found World::classify(const QString &path) const
{
    Found f;
    f.path = path;
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    f.name = plainName(fileName);
    const QString rel = path.mid(root.size() + 1);
    const QString top = rel.section(u'/', 0, 0);
    if (top == QLatin1String("pc")) {
        const QString name = rel.section(u'/', 1, 1);
        for (const auto &p : pcs) {
            if (p->name != name)
                continue;
            f.owner = name;
            const auto below = [&](const QString &folder, Area area) {
                // Without the first test the empty dropboxFolder of a PC without a client would
                // match every path.
                if (!folder.isEmpty() && path.startsWith(folder)) {
                    f.area = area;
                    f.relative = path.mid(folder.size());
                    return true;
                }
                return false;
            };
            // The chain stops at the first folder that holds the path, so the order decides should
            // one ever lie inside another.
            below(p->programFolder, Area::Program) || below(p->dataFolder, Area::Data)
                || below(p->dropboxFolder, Area::DropboxLocal) || below(p->platform.trashFolder, Area::Trash);
        }
    } else if (top == QLatin1String("cloud")) {
        f.area = Area::Server;
        f.relative = path.mid(dropbox.serverRoot().size());
    } else if (top == QLatin1String("sticks")) {
        f.area = Area::Stick;
        // A plain stick that is pulled was renamed to .pocket-stick-Bram; without the prefix it
        // keeps the owner stick-Bram, as it has when plugged in.
        f.owner = rel.section(u'/', 1, 1).remove(QStringLiteral(".pocket-"));
        f.relative = rel.section(u'/', 2);
    }
    return f;
}

QList<Found> World::census() const
{
    QList<Found> out;
    // What the invariants never look into: the recycle bins, the Dropbox client's own
    // folder, and the service-date folders, which hold nothing but folders here.
    QSet<QByteArray> skipped;
    for (const auto &p : pcs) {
        // walk hands over folders without a trailing slash, and the set is compared byte for byte,
        // so the slash is taken off here.
        skipped.insert(QFile::encodeName(paths::withoutTrailingSeparator(p->platform.trashFolder)));
        if (!p->dropboxFolder.isEmpty())
            for (const QString &dates : kServiceDates)
                skipped.insert(QFile::encodeName(p->dropboxFolder + dates));
    }
    walk(
        QFile::encodeName(root), [&](const QByteArray &path) { out.append(classify(QFile::decodeName(path))); },
        [&](const QByteArray &path) { return !skipped.contains(path); });
    // A pulled stick lies in a pocket, out of the world's folders.
    for (const auto &s : sticks) {
        // Only a pulled tmpfs needs this. The pocket of a plain stick is a folder under sticks,
        // which the walk above has already been through.
        if (!s->volume->isPulled() || !s->volume->isMounted())
            continue;
        const QString pocket = s->volume->readableRoot();
        walk(
            QFile::encodeName(paths::withoutTrailingSeparator(pocket)),
            [&](const QByteArray &path) {
                Found f;
                f.path = QFile::decodeName(path);
                f.name = plainName(f.path.mid(f.path.lastIndexOf(u'/') + 1));
                f.area = Area::Stick;
                f.owner = s->id;
                f.relative = f.path.mid(pocket.size());
                out.append(f);
            },
            [](const QByteArray &) { return true; });
    }
    return out;
}

QByteArray World::digestOfFile(const QString &given, const QString &name)
{
    // Found as Windows finds it, without regard to case.
    return digestAt(paths::resolve(given), name);
}

// Gives the ledger's digest of a file, reading it only when it has changed since the last time. A
// missing path or anything but a regular file gives an empty digest.
QByteArray World::digestAt(const QString &path, const QString &name)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const qint64 mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const qint64 ctime = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    // The name is part of the key because the ledger's digest is taken with it: the same path
    // asked for under another name is another entry.
    const QString key = path + u'\n' + name;
    const auto it = m_digests.constFind(key);
    // The modification time can be set back by a copy that keeps stamps, but the change time
    // cannot be set that way, so a rewrite of equal size still shows.
    if (it != m_digests.cend() && it->size == st.st_size && it->mtime == mtime && it->ctime == ctime
        && it->inode == st.st_ino)
        return it->digest;
    const QByteArray d = ledger.digest(name, readFile(path));
    m_digests.insert(key, {qint64(st.st_size), mtime, ctime, quint64(st.st_ino), d});
    return d;
}

QByteArray World::digestOf(const Found &f) { return digestAt(f.path, f.name); }

// The first loop judges each file found, its place and then its bytes, and collects what is
// present. The second goes the other way and looks for every current version among those. fail
// does not return, so the first broken rule ends the run.
void World::checkInvariants()
{
    const QList<Found> all = census();
    QSet<QString> present;
    const auto outside = [&](const Found &f) {
        fail(QStringLiteral("nothing written outside the program's folders"), f.path);
    };
    for (const Found &f : all) {
        const QString fileName = f.path.mid(f.path.lastIndexOf(u'/') + 1);
        const QStringList parts = f.relative.split(u'/');
        switch (f.area) {
        case Area::Program:
            if (f.name.compare(QLatin1String("Carrivane.INI"), Qt::CaseInsensitive) != 0
                && f.name.compare(QLatin1String("Carrivane.Log"), Qt::CaseInsensitive) != 0)
                outside(f);
            break;
        case Area::DropboxLocal:
        case Area::Server: {
            const QString first = parts.value(0);
            if (first == QLatin1String(".dropbox.cache") || first == kStructure.chopped(1)
                || kServiceDates.contains(first))
                break;
            // The depth decides what may lie there: Carrivane/x may only be the defaults or the
            // shared settings, Carrivane/x/y only a log or INI, and anything deeper needs
            // Carrivane as its third part, as in Carrivane/x/Carrivane/a.ldw. Comparing f.name
            // lets conflicted copies pass.
            if (first != QLatin1String("Carrivane") || parts.size() < 2)
                outside(f);
            else if (parts.size() == 2 && f.name != QLatin1String("CarrivaneDefaults.ini") && f.name != kSharedSettings)
                outside(f);
            else if (parts.size() == 3 && f.name.compare(QLatin1String("Carrivane.log"), Qt::CaseInsensitive) != 0
                     && f.name.compare(QLatin1String("Carrivane.ini"), Qt::CaseInsensitive) != 0)
                outside(f);
            else if (parts.size() > 3 && parts.value(2).compare(QLatin1String("Carrivane"), Qt::CaseInsensitive) != 0)
                outside(f);
            break;
        }
        case Area::Stick: {
            const QString first = parts.value(0);
            if (first != QLatin1String("Carrivane") && first != Volume::ballastFolderName()
                && first != QLatin1String("Carrivale"))
                outside(f);
            break;
        }
        case Area::Other:
            outside(f);
            break;
        default:
            break;
        }
        const bool kept = f.area == Area::Data || f.area == Area::DropboxLocal || f.area == Area::Server
                          || f.area == Area::Stick;
        // A temporary file may rightly be half written, so it is neither judged nor counted as a
        // copy. A name the ledger does not know has no bytes to be compared with.
        if (!kept || files::isTemporaryName(fileName) || !ledger.knows(f.name))
            continue;
        const QByteArray d = digestOf(f);
        // Damage the ledger knows of is let through, but it does not stand in for the current
        // version, which is looked for by its own digest.
        if (!ledger.isVersion(f.name, d) && !ledger.isDamaged(f.name, d))
            fail(QStringLiteral("every file whole"), f.path + QStringLiteral(" holds bytes nobody made"));
        present.insert(f.name.toLower() + u'\n' + QString::fromLatin1(d.toHex()));
    }
    // Names are compared in lower case on both sides, since a PC or medium may hold the file under
    // another spelling.
    for (const Ledger::Current &c : ledger.current())
        if (!present.contains(c.name.toLower() + u'\n' + QString::fromLatin1(c.digest.toHex())))
            fail(QStringLiteral("no file lost"),
                 QStringLiteral("%1's %2 (latest version) is nowhere: not in a data folder, on a medium or in a "
                                "backup")
                     .arg(c.owner, c.name));
}

QString World::foreignDataFolder(const Pc &at, const QString &path) const
{
    // Text and folders are both put in lower case with forward slashes, so a path is found however
    // it was written. The folder's trailing slash takes part, so LumedraData does not match a
    // longer name that starts with it.
    QByteArray text = readFile(path).toLower();
    text.replace('\\', '/');
    for (const auto &p : pcs)
        if (p.get() != &at && text.contains(p->dataFolder.toLower().toUtf8()))
            return p->name;
    return {};
}

// A list brought over from another PC has to name this PC's data folder. The one exception is a
// file the user was told about, which toldNotLoaded holds in lower case.
void World::checkAdjusted(Pc &at)
{
    for (const char *folder : {"Admin/WorshipLists/", "InfoScreens/"}) {
        const QString place = paths::resolve(at.dataFolder + QLatin1String(folder));
        for (const QString &name :
             QDir(place).entryList({QStringLiteral("*.ldw"), QStringLiteral("*.ldi")}, QDir::Files | QDir::Hidden)) {
            const QString other = foreignDataFolder(at, place + name);
            check(other.isEmpty() || at.toldNotLoaded.contains(name.toLower()), QStringLiteral("every file whole"),
                  QStringLiteral("%1 on %2 still names the data folder of %3, and nobody was told")
                      .arg(name, at.name, other));
        }
    }
}

void World::adminEdit()
{
    Pc &admin = pc(QStringLiteral("Joke-PC"));
    // Online for the edit only. settle has carried the change by the time she goes offline again,
    // so syncOnline in stepDone passes her PC by.
    admin.online = true;
    switch (pick(4)) {
    case 0:
        sharedFontSize = 10 + pick(30);
        writeAdminFile(QStringLiteral("Carrivane/") + kSharedSettings, sharedSettingsXml(sharedFontSize));
        break;
    case 1: {
        QByteArray text = documents::builtInTemplateText(documents::BuiltInTemplate::WorshipList);
        // The step number makes the template's bytes differ from those of an earlier edit, so the
        // ledger gets a new version; the same goes for the installer's counter below.
        text.replace("<Notes", "<!-- " + QByteArray::number(stats.steps) + " -->\r\n<Notes");
        writeAdminFile(kStructure + QStringLiteral("Admin/Templates/WorshipListsTemplates/Standaard.ldt"), text);
        break;
    }
    case 2: {
        QList<test::FixtureBook> books = test::smallBibleBooks();
        // One chapter more in the first book, so that the Bible differs in content and not just in
        // its stamp.
        books[0].versesPerChapter.append(10 + pick(30));
        const QString bible = admin.dropboxFolder + kStructure + QStringLiteral("HolyBibles/NBV.mdb");
        QFile::remove(bible);
        if (!test::writeBible(bible, books))
            qFatal("cannot write the Bible");
        stamp(bible, admin.clock.now());
        ledger.made(QStringLiteral("admin"), QStringLiteral("NBV.mdb"), readFile(bible));
        break;
    }
    default:
        writeAdminFile(kStructure + QStringLiteral("CarrivaneInstall.exe"),
                       "MZ installer " + QByteArray::number(++m_installers) + QByteArray(2048, 'i'));
        break;
    }
    faulted(QStringLiteral("administrator changed a shared file"));
    dropbox.settle(admin.name, admin.clock.today());
    admin.online = false;
    stepDone(QStringLiteral("the administrator changed a shared file"));
}

} // namespace carrivane::sim
