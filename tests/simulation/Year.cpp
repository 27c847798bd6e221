/*
 * Plays a church year in the simulated world, week by week: members make files, store them on a
 * stick or in the Dropbox, and a projection PC loads them on Sunday. A Service carries one set
 * through the week. prepare() or takeOver() fills its stored digests and the failures the users
 * were told of, and sunday() loads the set and hands it to checkService(), which accepts a missing
 * or different file only if somebody was told. Work with the program goes through session(), which
 * switches the PC on and off. Choices are drawn from the world's one generator, so the order of
 * the draws is part of what a seed reproduces.
 */
#include "simulation/Year.h"

#include "documents/BuiltInTemplates.h"
#include "documents/Infoscreen.h"
#include "documents/LDFormatData.h"
#include "platform/Paths.h"
#include "support/BibleFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace carrivane::sim {

namespace {
// Index 0 is the morning and 1 the evening. makeMaterial() cuts the first five characters out for
// its file names, so a slot must begin with hours and minutes as "09:30" does.
const QStringList kSlots{QStringLiteral("09:30 uur"), QStringLiteral("18:30 uur")};

// A file that cannot be opened gives the same empty result as an empty file; damageOnStick()
// relies on this to leave a missing document alone.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A FormatData string with the background picture of code 61 replaced.
QString withBackground(const QString &formatData, const QString &picture)
{
    // The string is rebuilt entry by entry as code=value>, in the parsed order. Entries 12 with a
    // and 61 with b, given picture p, become 12=a>61=p>. Without an entry 61 nothing is replaced
    // or added.
    QString out;
    const documents::FormatData parsed = documents::FormatData::parse(formatData);
    for (const documents::FormatData::Entry &e : parsed.entries())
        out += e.code + u'=' + (e.code == QLatin1String("61") ? picture : e.value) + u'>';
    return out;
}
} // namespace

// Moves the world's clock forward and never back. Sessions and waits take time of their own, so a
// planned hour may already have passed; the work then simply starts at the present time.
void Year::at(const QDate &day, int hour, int minute)
{
    const QDateTime t(day, QTime(hour, minute));
    if (t > m_w.clock.now())
        m_w.clock.set(t);
}

// The head counts towards n: 20000 bytes with a 4-byte head get 19996 random ones. A head longer
// than n is returned whole. Each byte is a draw from the world's generator, so changing a size
// shifts the choices after it.
QByteArray Year::randomBytes(qsizetype n, const QByteArray &head)
{
    QByteArray b = head;
    b.reserve(n);
    std::uniform_int_distribution<int> byte(0, 255);
    while (b.size() < n)
        b.append(char(byte(m_w.rng)));
    return b;
}

// Puts a file on the member's disk and enters it in the ledger under its bare name, without the
// folder. The ledger is told after the write succeeded, so it does not learn of content that was
// never made; a failed write ends the run.
void Year::madeFile(Member &m, const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // A new file, as a program saving through a temporary file makes it: the world sees
    // the change by its stamp even when it comes within one tick of the clock.
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot make %s", qPrintable(path));
    m_w.ledger.made(m.name, QFileInfo(path).fileName(), bytes);
    ++m_w.stats.filesMade;
}

// The clock must stand on a Monday when this is called, for week() counts six days on to reach
// Sunday.
void Year::run(int weeks)
{
    QDate monday = m_w.clock.today();
    m_first = monday;
    for (int i = 0; i < weeks; ++i, monday = monday.addDays(7))
        week(i, monday);
    // The loop leaves monday one week past the last one played: after two weeks from the 1st it is
    // the 15th, so the year ended on the 14th.
    m_last = monday.addDays(-1);
}

// One sitting at a PC: on, start, work, close, Dropbox settled, off. The work must leave the PC as
// the program's user would, since closing and the last Dropbox pass follow it here. A PC without a
// Dropbox folder stays offline throughout.
void Year::session(Pc &p, const std::function<void(Program &)> &work)
{
    // The PC is switched on: its Dropbox catches up while the program starts.
    p.online = !p.dropboxFolder.isEmpty();
    Program prog(m_w, p);
    // A start that returns false has to be repeated. Clearing the answer first keeps the next
    // start from taking the installer again, which could otherwise go on without end.
    while (!prog.start())
        m_w.takeInstaller = false; // the new version is installed; started again
    // Drawn for the next start, not for the one just done. The field belongs to the world, so that
    // start may be on another PC.
    m_w.takeInstaller = m_w.chance(0.3);
    work(prog);
    prog.close();
    // The user waits for the Dropbox icon before switching off.
    if (p.online)
        m_w.dropbox.settle(p.name, p.clock.today());
    // Only after settling: a PC that is off takes no part in the Dropbox passes of stepDone(), so
    // files still waiting would stay behind until it is switched on again.
    p.online = false;
    m_w.stepDone(p.name + QStringLiteral(": switched off"));
}

// The order within the week matters: the sets are planned first, then prepared on weekday
// evenings, taken over on Saturday and loaded on Sunday. The planning fills the Service entries
// that the later steps read and add to.
void Year::week(int index, const QDate &mondayDate)
{
    // The offset drawn for last weekend is still in place here; clearing it limits a wrong clock
    // to the weekend it was drawn for.
    at(mondayDate, 9, 0);
    for (auto &p : m_w.pcs)
        p->clock.offsetSecs = 0;
    monday();

    const QDate sundayDate = mondayDate.addDays(6);
    QList<Service> services;
    services.reserve(2);
    // Draws until the name differs from avoid; an empty avoid accepts the first draw. With a name
    // to avoid there must be another member, or the loop would not end.
    const auto choose = [&](const QString &avoid) {
        for (;;) {
            const Member &m = m_w.members.at(size_t(m_w.pick(int(m_w.members.size()))));
            if (m.name != avoid)
                return m.name;
        }
    };
    Service first;
    first.date = sundayDate;
    first.slot = kSlots.at(0);
    first.projectionPc = QStringLiteral("ChurchPC");
    first.responsible = choose({});
    services.append(first);
    if (m_w.chance(0.45)) {
        Service second;
        second.date = sundayDate;
        second.number = 2;
        second.slot = kSlots.at(1);
        second.projectionPc = m_w.chance(0.6) ? QStringLiteral("ChapelPC") : QStringLiteral("ChurchPC");
        second.responsible = choose(first.responsible);
        services.append(second);
        if (m_w.chance(0.3)) {
            // The second service uses the first one's set, so it is neither prepared nor taken
            // over itself. The pointer is taken after both appends and the list does not grow
            // afterwards, so it stays valid for the rest of the week.
            services[1].sameSetAs = &services[0];
            services[1].responsible = services[0].responsible;
            services[1].projectionPc = QStringLiteral("ChapelPC");
        }
    }
    QSet<QString> busy; // one set per member a week: a second store would replace the first
    for (const Service &s : std::as_const(services))
        busy.insert(s.responsible);
    for (Service &s : services) {
        if (s.sameSetAs)
            continue;
        Member &r = m_w.member(s.responsible);
        s.preparer = s.responsible;
        // Now and then another member prepares the set and the responsible one takes it over.
        if (r.dropbox && m_w.chance(0.15)) {
            // Ten draws at most to find a helper with a Dropbox and no set this week. The
            // responsible member is already in busy and cannot be drawn as helper. If no draw
            // fits, the preparer stays the responsible one and there is no takeover.
            for (int tries = 0; tries < 10 && s.preparer == s.responsible; ++tries) {
                const Member &o = m_w.members.at(size_t(m_w.pick(int(m_w.members.size()))));
                if (o.dropbox && !busy.contains(o.name)) {
                    s.preparer = o.name;
                    busy.insert(o.name);
                }
            }
        }
        // Without a Dropbox the stick is the member's one way to the projection PC; with one it is
        // used in about three of ten weeks. A null stick means the set travels through the
        // Dropbox.
        s.stick = !r.dropbox || (r.stick && m_w.chance(0.3)) ? r.stick : nullptr;
    }

    for (qsizetype i = 0; i < services.size(); ++i) {
        if (services[i].sameSetAs)
            continue;
        // The first service is prepared from Tuesday to Thursday, the second from Wednesday to
        // Friday, between 19:30 and 19:49. If the first fell on Thursday and the second draws
        // Wednesday, at() leaves the clock on Thursday.
        at(mondayDate.addDays(1 + int(i) + m_w.pick(3)), 19, 30 + m_w.pick(20));
        prepare(services[i]);
    }
    for (Service &s : services)
        if (!s.sameSetAs && s.preparer != s.responsible) {
            at(sundayDate.addDays(-1), 10, m_w.pick(50));
            takeOver(s);
        }
    // A PC whose clock is off over the weekend.
    if (m_w.fault(0.07)) {
        Pc &p = *m_w.pcs.at(size_t(m_w.pick(int(m_w.pcs.size()))));
        // One to 26 hours fast or slow, so the PC's date can be wrong as well as its hour. It is
        // set after the preparing and taking over, and so falls on the Sunday work.
        p.clock.offsetSecs = (m_w.chance(0.5) ? -1 : 1) * qint64(3600) * (1 + m_w.pick(26));
        m_w.faulted(QStringLiteral("clock set wrong over a Sunday"));
    }
    // The services must run in this order: a second service that shares the first one's set has to
    // restore what the first load took off the medium.
    for (Service &s : services) {
        at(sundayDate, s.number == 1 ? 8 : 17, 15);
        sunday(s);
    }
    // The projection PCs are left on until their Dropbox has carried what the loads took.
    for (const char *name : {"ChurchPC", "ChapelPC"}) {
        Pc &q = m_w.pc(QLatin1String(name));
        if (q.online)
            m_w.dropbox.settle(q.name, q.clock.today());
        q.online = false;
        // A slow line drawn in sunday() is kept until here, so a second service on the same PC
        // meets it too.
        q.slowDropbox = false;
    }
    m_w.stepDone(QStringLiteral("week %1 done").arg(index + 1));
}

void Year::monday()
{
    if (m_w.chance(0.12))
        m_w.adminEdit();
    if (m_w.fault(0.03))
        renameMemberFolder();
    if (m_w.chance(0.08)) {
        Member &m = m_w.members.at(size_t(m_w.pick(int(m_w.members.size()))));
        session(*m.home, [](Program &prog) { prog.cleanup(); });
    }
    if (m_w.chance(0.05)) {
        Member &m = m_w.members.at(size_t(m_w.pick(int(m_w.members.size()))));
        if (m.dropbox)
            session(*m.home, [&](Program &prog) {
                // restore() returns false when the program was killed in it, and is then asked
                // again until one run gets to its end. The null stick makes it a restore from the
                // Dropbox.
                while (!prog.restore(nullptr, m.name)) {
                }
            });
    }
}

// Renames a member's shared folder from the administrator's PC, as somebody tidying up might, so
// that the next store or load meets a missing folder.
void Year::renameMemberFolder()
{
    Pc &admin = m_w.pc(QStringLiteral("Joke-PC"));
    QList<Member *> candidates;
    for (Member &m : m_w.members)
        if (m.dropbox && m.name != QLatin1String("Joke"))
            candidates.append(&m);
    Member &m = *candidates.at(m_w.pick(int(candidates.size())));
    const QString shared = admin.dropboxFolder + QStringLiteral("Carrivane/");
    if (!QFileInfo(shared + m.name).isDir())
        return;
    // Looks for a name that is free, since a rename onto an existing folder fails: first "oud",
    // then "oud 2", "oud 3" and so on.
    QString renamed = shared + m.name + QStringLiteral(" oud");
    for (int n = 2; QFileInfo::exists(renamed); ++n)
        renamed = shared + m.name + QStringLiteral(" oud %1").arg(n);
    admin.online = true;
    // Settled before the rename so that this PC's copy of the folder is up to date, and again
    // after it so that the new name is carried on before the PC goes off.
    m_w.dropbox.settle(admin.name, admin.clock.today());
    QDir().rename(shared + m.name, renamed);
    m_w.dropbox.settle(admin.name, admin.clock.today());
    admin.online = false;
    m_w.faulted(QStringLiteral("member folder renamed"));
    m_w.stepDone(QStringLiteral("the folder of %1 was renamed in the Dropbox").arg(m.name));
}

// Makes the files of one service on the member's own PC and returns the names to be ticked for the
// store. The list can hold names that are not meant to arrive, such as a lock file or one Windows
// cannot store.
QStringList Year::makeMaterial(Member &m, Service &s, Program &prog)
{
    Pc &p = *m.home;
    const QString data = p.dataFolder;
    // A service on 10 March 2024 at "09:30 uur" gives "2024-03-10 0930". The colon goes because
    // Windows forbids it in file names. With the member's name behind it, the stamp keeps the sets
    // of different services apart.
    const QString stamp = s.date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + s.slot.left(5).remove(u':');
    const QString who = u' ' + m.name;
    QStringList names;

    // The welcome screen, on one of the member's backgrounds.
    if (m.backgrounds.isEmpty() || m_w.chance(0.15))
        m.backgrounds.append(m.name + QStringLiteral(" achtergrond %1.jpg").arg(m.backgrounds.size() + 1));
    const QString background = m.backgrounds.at(m_w.pick(int(m.backgrounds.size())));
    const QString backgroundPath = data + QStringLiteral("Images/InfoscreenImages/") + background;
    // An existing picture is now and then made again with other content under the same name. It is
    // not added to names: the welcome screen's format data is what points to it.
    if (!QFileInfo::exists(backgroundPath) || m_w.chance(0.05))
        madeFile(m, backgroundPath, randomBytes(8 * 1024 + m_w.pick(48 * 1024), "\xFF\xD8\xFF\xE0"));
    const QString welcome = QStringLiteral("Welkom ") + stamp + who + QStringLiteral(".ldi");
    {
        documents::LumedraDocument doc;
        (void)documents::loadBuiltInTemplate(doc, documents::BuiltInTemplate::Reading);
        const documents::infoscreen::TXMLItemType item = documents::infoscreen::TXMLLumedraType(doc).Item();
        // A full path on the maker's PC, unlike the background below, which is relative. After a
        // load on another PC such a path has to be rewritten, which is what checkAdjusted() in the
        // world looks at.
        item.setItemID(data + QStringLiteral("InfoScreens/") + welcome);
        item.setTitle1(QStringLiteral("Welkom"));
        item.setContents(QStringLiteral("Welkom in de dienst van ") + stamp + QStringLiteral("\r[region 2]\r")
                         + m.name);
        item.setFormatData(
            withBackground(item.FormatData(), QStringLiteral(".\\Images\\InfoscreenImages\\") + background));
        const QString path = data + QStringLiteral("InfoScreens/") + welcome;
        if (!doc.save(path).ok)
            qFatal("cannot save %s", qPrintable(path));
        // The saved file is read back, given the root element of the PC's generation, and written
        // again through madeFile(), so that the ledger holds the final bytes and not those of the
        // first save.
        QByteArray bytes = readFile(path);
        if (p.ldGeneration >= 5)
            bytes.replace("<Lumedra>", "<Lumidra>").replace("</Lumedra>", "</Lumidra>");
        madeFile(m, path, bytes);
        names << welcome;
    }

    // The worship list: made by the program where it can, else by hand in the presentation program.
    if (m.dropbox) {
        WorshipListRequest req;
        req.serviceDate = s.date.toString(QStringLiteral("yyyy-MM-dd"));
        req.timeSlot = s.slot;
        for (int i = 0, n = 2 + m_w.pick(10); i < n; ++i)
            req.songs << QStringLiteral("Psalm %1: %2").arg(1 + m_w.pick(150)).arg(1 + m_w.pick(8));
        req.songListScreen = m_w.chance(0.9);
        req.bibleFileName = QStringLiteral("NBV.mdb");
        req.bibleName = QStringLiteral("NBV");
        const QList<test::FixtureBook> books = test::smallBibleBooks();
        // Each reading starts as an empty passage with book number 0 and stays so in about half
        // the cases, so requests with some or no readings occur as well.
        for (auto &reading : req.readings) {
            reading = {QString::fromUtf16(kEmptyPassage), {}, QStringLiteral("0")};
            if (!m_w.chance(0.5))
                continue;
            const test::FixtureBook &book = books.at(m_w.pick(int(books.size())));
            const int chapter = 1 + m_w.pick(3);
            const int verse = 1 + m_w.pick(10);
            reading.bookName = book.name;
            reading.bookNumber = QString::number(book.number);
            // The numbers are padded to fixed columns. Chapter 2, verses 5 to 8 gives "  2: 5-  2:
            // 8"; the whole chapter gives " 2 :  -   :   ". The last verse is one to five past the
            // first, so a range never runs backwards.
            reading.passage = m_w.chance(0.2) ? QStringLiteral("%1 :  -   :   ").arg(chapter, 2)
                                              : QStringLiteral("%1:%2-%3:%4")
                                                    .arg(chapter, 3)
                                                    .arg(verse, 2)
                                                    .arg(chapter, 3)
                                                    .arg(verse + 1 + m_w.pick(5), 2);
        }
        std::optional<QStringList> made;
        // No value means the request is made again unchanged. An empty list is a value and ends
        // the loop.
        while (!(made = prog.generate(req, m.name))) {
        }
        names << *made;
    }
    // Just the welcome screen is there so far: the member has no Dropbox, or the program returned
    // no names. The list written by hand names that screen by its full path on this PC.
    if (names.size() == 1) {
        const QByteArray root = p.ldGeneration >= 5 ? "Lumidra" : "Lumedra";
        const QString list = QStringLiteral("Dienst ") + stamp + who + QStringLiteral(".ldw");
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root
                                 + ">\r\n<ListItem>\r\n<ListHeader><SystemID>0a1b2c3d4e5f</SystemID></ListHeader>\r\n"
                                   "<Item><ItemID>I1</ItemID><Title1>"
                                 + (data + QStringLiteral("InfoScreens/") + welcome).toUtf8()
                                 + "</Title1></Item>\r\n</ListItem>\r\n</" + root + ">\r\n";
        madeFile(m, data + QStringLiteral("Admin/WorshipLists/") + list, bytes);
        names << list;
    }

    for (int i = 0, n = m_w.pick(3); i < n; ++i) {
        const QString name = QStringLiteral("Lied %1 ").arg(i + 1) + stamp + who + QStringLiteral(".xml");
        const QByteArray root = p.ldGeneration >= 5 ? "Lumidra" : "Lumedra";
        madeFile(m, data + QStringLiteral("Documents/") + name,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root
                     + ">\r\n  <Item>\r\n    <Type>S</Type>\r\n"
                       "    <Title1>Psalm "
                     + QByteArray::number(1 + m_w.pick(150)) + "</Title1>\r\n    <Contents>" + randomBytes(40).toHex()
                     + "</Contents>\r\n  </Item>\r\n</" + root + ">\r\n");
        names << name;
    }
    static const char *const mediaKinds[] = {".mp4", ".mp3", ".wmv", ".avi"};
    for (int i = 0, n = 1 + m_w.pick(3); i < n; ++i) {
        const QString name = stamp + who + QStringLiteral(" clip %1").arg(i + 1)
                             + QLatin1String(mediaKinds[m_w.pick(4)]);
        // About three clips in a hundred are from 3 MiB up to 4 MiB; the others lie between 8 KiB
        // and 408 KiB, which keeps a long run quick.
        const qsizetype size = m_w.chance(0.03) ? (3 << 20) + m_w.pick(1 << 20) : 8 * 1024 + m_w.pick(400 * 1024);
        madeFile(m, data + QStringLiteral("Media/") + name, randomBytes(size));
        names << name;
    }
    if (m_w.chance(0.6)) {
        static const char *const docKinds[] = {".pdf", ".docx", ".txt"};
        const QString name = QStringLiteral("Mededelingen ") + stamp + who + QLatin1String(docKinds[m_w.pick(3)]);
        madeFile(m, data + QStringLiteral("Info/") + name, randomBytes(2000 + m_w.pick(30000)));
        names << name;
        if (name.endsWith(QLatin1String(".docx")) && m_w.chance(0.3)) {
            // Word's lock file beside the open document: ticked too, never carried.
            const QString lock = QStringLiteral("~$") + name.mid(2);
            // Written directly and not through madeFile(), so the ledger does not count it as
            // something a member made. takeOver() passes over names that begin with a tilde for
            // the same reason.
            QFile f(data + QStringLiteral("Info/") + lock);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(162, 'w'));
            names << lock;
        }
    }
    if (m_w.chance(0.4)) {
        const QString name = QStringLiteral("Preek ") + stamp + who + QStringLiteral(".pptx");
        madeFile(m, data + QStringLiteral("Powerpoint/") + name, randomBytes(20000 + m_w.pick(200000), "PK\x03\x04"));
        names << name;
    }
    if (m_w.fault(0.05)) {
        // Made on Linux or a Mac: a name the PCs of the team cannot store.
        const QString name = stamp + who + QStringLiteral(" Psalm 23: vers 1?.mp3");
        // The first store that reports failures makes storeWithRetries() drop this name, and
        // takeOver() does not demand that it arrives.
        madeFile(m, data + QStringLiteral("Media/") + name, randomBytes(5000));
        names << name;
        m_w.faulted(QStringLiteral("a name Windows cannot store"));
    }
    m_w.stepDone(p.name + QStringLiteral(": %1 made the material of %2").arg(m.name, stamp));
    return names;
}

// Presses the store button until the set is stored or the member gives up, and returns the last
// run that was not killed. The names are a copy, so dropping one here leaves the service's own
// list whole.
Program::StoreResult Year::storeWithRetries(Program &prog, Member &m, QStringList names, Stick *stick, bool forSunday)
{
    Pc &p = *m.home;
    if (stick) {
        m_w.plug(*stick, p);
        if (m_w.fault(0.04)) {
            stick->volume->setReadOnly(true);
            m_w.faulted(QStringLiteral("write-protected stick"));
        } else if (m_w.fault(0.04)) {
            stick->volume->fill(qint64(m_w.pick(300)) * 1024);
            m_w.faulted(QStringLiteral("full stick"));
        }
    }
    Program::StoreResult last;
    // Killed runs use up an attempt but mend nothing. A run with failures is followed by mending
    // and another try, up to the third attempt: failures at 0, 1 and 2 end the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Program::StoreResult r = prog.store(names, stick);
        if (r.killed)
            continue; // started again: the member presses the button again
        last = r;
        if (r.ran && r.failures == 0)
            break;
        // The member reads the message and mends what a member can mend.
        if (stick) {
            stick->volume->setReadOnly(false);
            stick->volume->clearBallast();
            m_w.plug(*stick, p);
        }
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString &n) { return !paths::isWindowsFileName(n); }),
                    names.end());
        if (attempt >= 2)
            break;
    }
    // Needed besides the mending in the loop, because a success or a row of killed runs leaves by
    // another way. A write-protected or full stick thus does not outlast this call.
    if (stick) {
        stick->volume->setReadOnly(false);
        stick->volume->clearBallast();
        m_w.plug(*stick, p);
    }
    Q_UNUSED(forSunday);
    return last;
}

// Cuts one stored list or infoscreen on the stick to half its length. s.stored keeps the digest of
// the whole document, so on Sunday checkService() finds a difference and requires that the user
// was told.
void Year::damageOnStick(Service &s)
{
    if (!s.stick || !m_w.fault(0.05))
        return;
    QStringList documents;
    for (auto it = s.stored.cbegin(); it != s.stored.cend(); ++it)
        if (it.key().endsWith(QLatin1String(".ldw"), Qt::CaseInsensitive)
            || it.key().endsWith(QLatin1String(".ldi"), Qt::CaseInsensitive))
            documents << it.key();
    if (documents.isEmpty())
        return;
    const QString name = documents.at(m_w.pick(int(documents.size())));
    const QString path = s.stick->volume->root() + QStringLiteral("Carrivane/") + name;
    QByteArray bytes = readFile(path);
    if (bytes.size() < 10)
        return;
    bytes.truncate(bytes.size() / 2);
    {
        // The inner scope closes the file, so the short version is on the stick before stepDone()
        // checks the world.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return;
    }
    m_w.ledger.damaged(name, bytes);
    m_w.faulted(QStringLiteral("document damaged on a stick"));
    m_w.stepDone(QStringLiteral("%1 damaged on %2").arg(name, s.stick->id));
}

// The preparer makes the set and stores it. When somebody else is responsible the store goes to
// the Dropbox and s.stored stays empty until takeOver() fills it; damageOnStick() then finds no
// document to damage.
void Year::prepare(Service &s)
{
    Member &m = m_w.member(s.preparer);
    const bool forSunday = s.preparer == s.responsible;
    session(*m.home, [&](Program &prog) {
        s.names = makeMaterial(m, s, prog);
        Stick *stick = forSunday ? s.stick : nullptr;
        Program::StoreResult r = storeWithRetries(prog, m, s.names, stick, forSunday);
        // Something changed after the store: stored again.
        if (m_w.chance(0.2)) {
            // Only the first .mp4 or .mp3 is made anew, but the whole set is stored again. The new
            // result replaces r, so that s.stored expects the later version of the clip and not
            // the earlier one.
            for (const QString &name : std::as_const(s.names))
                if (name.endsWith(QLatin1String(".mp4")) || name.endsWith(QLatin1String(".mp3"))) {
                    madeFile(m, m.home->dataFolder + QStringLiteral("Media/") + name,
                             randomBytes(6000 + m_w.pick(90000)));
                    r = storeWithRetries(prog, m, s.names, stick, forSunday);
                    break;
                }
        }
        // What the preparer was told counts for Sunday too: the set goes on from here.
        if (forSunday)
            s.stored = r.stored;
        s.reported.unite(r.reported);
        s.allReported = s.allReported || !r.ran;
    });
    if (s.stick) {
        m_w.unplug(*s.stick);
        damageOnStick(s);
    }
}

// The responsible member imports the preparer's set from the Dropbox and stores it from the own
// PC. What was reported while preparing, importing and storing is gathered in s.reported, because
// a file may drop out at any of the three.
void Year::takeOver(Service &s)
{
    Member &m = m_w.member(s.responsible);
    session(*m.home, [&](Program &prog) {
        const auto mode = m_w.chance(0.5) ? MemberImport::Mode::Overwrite : MemberImport::Mode::Merge;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const Program::LoadResult imported = prog.importFrom(s.preparer, mode);
            if (imported.killed)
                continue;
            s.reported.unite(imported.reported);
            if (!imported.refused)
                break;
            // Told to wait for the Dropbox: the member waits a while and tries again.
            if (attempt >= 3) {
                s.allReported = true;
                break;
            }
            // Ten minutes in five steps, because each stepDone() gives the Dropbox clients one
            // pass. A refusal on the fourth attempt or later ends the waiting and counts as having
            // been told about the whole set.
            for (int i = 0; i < 5; ++i) {
                m_w.clock.advanceSecs(120);
                m_w.stepDone(m.home->name + QStringLiteral(": waiting for the Dropbox"));
            }
        }
        const Program::StoreResult r = storeWithRetries(prog, m, s.names, s.stick, true);
        s.stored = r.stored;
        s.reported.unite(r.reported);
        s.allReported = s.allReported || !r.ran;
        // What the member meant to take over and did not store was reported somewhere on the way.
        for (const QString &name : std::as_const(s.names)) {
            if (s.stored.contains(name) || name.startsWith(u'~') || !paths::isWindowsFileName(name))
                continue;
            m_w.check(s.allReported || s.reported.contains(name.toLower()), QStringLiteral("every failure reported"),
                      QStringLiteral("%1 took over %2's set, but %3 never reached the medium and nobody said so")
                          .arg(m.name, s.preparer, name));
        }
    });
    if (s.stick) {
        m_w.unplug(*s.stick);
        damageOnStick(s);
    }
}

// The operator's part: wait for the Dropbox, restore if the set was used that morning, load, and
// check what arrived. For a shared set the stick and the member come from the first service, while
// new reports are added to this one.
void Year::sunday(Service &s)
{
    Pc &q = m_w.pc(s.projectionPc);
    const Service &set = s.sameSetAs ? *s.sameSetAs : s;
    Stick *stick = set.stick;
    q.online = true;
    if (m_w.fault(0.08)) {
        q.slowDropbox = true;
        m_w.faulted(QStringLiteral("Dropbox late on Sunday"));
    }
    session(q, [&](Program &prog) {
        if (stick)
            m_w.plug(*stick, q);
        const QString memberFolder = q.dropboxFolder + QStringLiteral("Carrivane/") + set.responsible;
        const auto waitForDropbox = [&](int minutes) {
            // With a stick there is nothing to wait for and this returns at once. Otherwise a
            // minute passes at a time until the member's folder is no longer busy or the minutes
            // are up; it may still be busy then.
            for (int i = 0; !stick && i < minutes && m_w.dropbox.busy(q.name, memberFolder); ++i) {
                m_w.clock.advanceSecs(60);
                m_w.stepDone(q.name + QStringLiteral(": the operator waits for the Dropbox"));
            }
        };
        waitForDropbox(10);
        // The morning's load took the set off the medium: its backup is put back first.
        QSet<QString> notRestored; // as the last restore told it
        // Runs for a shared set alone. The first three kills are free, as the decrement cancels
        // the loop's increment; later ones use up an attempt, so there are at most seven rounds.
        for (int attempt = 0, kills = 0; s.sameSetAs && attempt < 4; ++attempt) {
            // Remembers how many messages there were, so that a warning from an earlier restore or
            // load is not taken for one of this run.
            const qsizetype shown = q.messages.shown.size();
            notRestored.clear();
            // Killed in it: started again, the operator presses the button again.
            if (!prog.restore(stick, set.responsible, &notRestored)) {
                if (++kills < 4)
                    --attempt;
                continue;
            }
            bool warned = false;
            for (qsizetype i = shown; i < q.messages.shown.size(); ++i)
                warned = warned || q.messages.shown.at(i).text.startsWith(QLatin1String("De Dropbox is (nog) niet"));
            if (!warned && notRestored.isEmpty())
                break;
            // Told to wait for the Dropbox, or what was not restored: the operator waits, puts
            // the stick back in, and restores again.
            if (attempt == 3)
                s.allReported = true;
            if (stick)
                m_w.plug(*stick, q);
            waitForDropbox(10);
        }
        // Just the last restore's list counts: a name that an earlier try missed and a later one
        // put back must not excuse its absence after the load.
        s.reported.unite(notRestored);
        waitForDropbox(10);
        if (q.dataVolume && m_w.fault(0.04)) {
            q.dataVolume->fill(qint64(m_w.pick(400)) * 1024);
            m_w.faulted(QStringLiteral("full data disk"));
        }
        // Ends on a load without failures, or from the third attempt on with whatever was
        // reported. Refused, failures, failures leaves after attempt 2 with the failed names in
        // s.reported; a refusal at that point covers the whole set instead.
        for (int attempt = 0; attempt < 6; ++attempt) {
            const Program::LoadResult r = prog.load(stick, set.responsible);
            if (r.killed)
                continue;
            s.reported.unite(r.reported);
            if (!r.refused && (r.failures == 0 || attempt >= 2))
                break;
            if (r.refused && attempt >= 2) {
                s.allReported = true; // the operator was told nothing was loaded
                break;
            }
            // The operator mends what can be mended and loads again.
            if (q.dataVolume)
                q.dataVolume->clearBallast();
            if (stick)
                m_w.plug(*stick, q);
            waitForDropbox(10);
        }
        checkService(s, q);
    });
    if (q.dataVolume)
        q.dataVolume->clearBallast();
    if (stick)
        m_w.unplug(*stick);
}

// Compares each file of the store with the one on the projection PC by digest, so an older version
// counts as not arrived. A report on this service or on the one whose set it shares excuses a
// difference, but the service is then not counted as complete.
void Year::checkService(const Service &s, const Pc &q)
{
    const Service &set = s.sameSetAs ? *s.sameSetAs : s;
    ++m_w.stats.services;
    bool complete = true;
    for (auto it = set.stored.cbegin(); it != set.stored.cend(); ++it) {
        // The digest is empty when there is no such file; the failure text below uses that to tell
        // a missing file from a wrong version.
        const QByteArray have = m_w.digestOfFile(paths::resolve(q.dataFolder + it->target), it.key());
        if (have == it->digest)
            continue;
        complete = false;
        const bool told = s.allReported || set.allReported || s.reported.contains(it.key().toLower())
                          || set.reported.contains(it.key().toLower());
        m_w.check(told, QStringLiteral("complete set on Sunday, or what is missing reported"),
                  QStringLiteral("%1 of the %2 service on %3 (%4's set) is %5 on %6, and nobody was told")
                      .arg(it.key(), s.slot, s.date.toString(Qt::ISODate), set.responsible,
                           have.isEmpty() ? QStringLiteral("missing") : QStringLiteral("not the stored version"),
                           q.name));
    }
    if (complete)
        ++m_w.stats.servicesComplete;
}

// Builds the closing report from the world's counters and changes nothing.
QString Year::summary(qint64 elapsedMs, int weeks) const
{
    const Stats &st = m_w.stats;
    QString out;
    // The last four values go into one arg() call, which fills them in together, so a percent sign
    // in the reason for the plain folders is not taken for a place to fill.
    out += QStringLiteral("Church year: seed %1, %2 weeks from %3 to %4, faults x%5, %6\n")
               .arg(m_w.seed)
               .arg(weeks)
               .arg(m_first.toString(Qt::ISODate), m_last.toString(Qt::ISODate), QString::number(m_w.faultRate),
                    m_w.mounted ? QStringLiteral("sticks and projection PC disks on volumes of their own")
                                : QStringLiteral("plain folders (%1; faults of volumes injected)").arg(m_w.plainWhy));
    out += QStringLiteral("  services: %1, %2 with the complete set on the projection PC\n")
               .arg(st.services)
               .arg(st.servicesComplete);
    out += QStringLiteral("  files made: %1 (%2 versions); stored: %3 in %4 stores; loaded: %5 in %6 loads\n")
               .arg(st.filesMade)
               .arg(m_w.ledger.versions())
               .arg(st.filesStored)
               .arg(st.stores)
               .arg(st.filesLoaded)
               .arg(st.loads);
    out += QStringLiteral("  starts: %1, worship lists: %2, cleanups: %3, restores: %4, imports: %5\n")
               .arg(st.starts)
               .arg(st.generations)
               .arg(st.cleanups)
               .arg(st.restores)
               .arg(st.imports);
    out += QStringLiteral("  Dropbox: %1 files carried, %2 conflicted copies\n")
               .arg(m_w.dropbox.transfers())
               .arg(m_w.dropbox.conflicts());
    // Added up in a pass of its own, because the total is printed above the lines for each kind.
    int faults = 0;
    for (auto it = st.faults.cbegin(); it != st.faults.cend(); ++it)
        faults += it.value();
    out += QStringLiteral("  faults: %1\n").arg(faults);
    for (auto it = st.faults.cbegin(); it != st.faults.cend(); ++it)
        out += QStringLiteral("    %1: %2\n").arg(it.key()).arg(it.value());
    out += QStringLiteral("  reports: %1 files listed to the user as not done, %2 warnings and errors shown\n")
               .arg(st.reportedFailures)
               .arg(st.messages);
    // This can be said without a test: fail() does not return, so a run with a broken invariant
    // never reaches the summary.
    out += QStringLiteral("  invariants: checked after each of %1 steps, all held\n").arg(st.checks);
    out += QStringLiteral("  time: %1 s\n").arg(double(elapsedMs) / 1000.0, 0, 'f', 1);
    return out;
}

} // namespace carrivane::sim
