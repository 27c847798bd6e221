/*
 * Runs the program's operations on one simulated PC and then checks from the bytes on disk that
 * each file was either handled whole or named to the user. Each operation goes through operate(),
 * which runs it under a fault plan and starts the program again when the plan killed it. Most take
 * digests first, run, and then compare them with what is on the medium, in the data folder or in
 * the archive. start() has to come first, since it makes the RunState and the log that the others
 * use; close() takes the log away again.
 */
#include "simulation/Program.h"

#include "admin/SettingsMerge.h"
#include "admin/SettingsSync.h"
#include "admin/SharedDefaults.h"
#include "app/SelfUpdate.h"
#include "app/StartupSettings.h"
#include "core/Calendar.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/OperationValues.h"
#include "core/Services.h"
#include "documents/DocumentRewrite.h"
#include "dropbox/FolderLayouts.h"
#include "panels/FilePanels.h"
#include "platform/AnsiCodec.h"
#include "platform/Paths.h"
#include "transfer/Cleanup.h"
#include "transfer/Restore.h"
#include "transfer/SetCheck.h"
#include "transfer/Store.h"
#include "transfer/TemporaryFiles.h"
#include "transfer/TransferContext.h"
#include "worship/BibleReaderClient.h"

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

namespace carrivane::sim {

using namespace transferpaths;

namespace {
bool endsWithAny(const QString &name, std::initializer_list<const char *> exts)
{
    for (const char *e : exts)
        if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

bool containsName(const QStringList &names, const QString &name) { return names.contains(name, Qt::CaseInsensitive); }

// What a standard reader makes of a document the program wrote; empty when it takes it.
QString xmlProblem(const QByteArray &bytes)
{
    // atEnd() also turns true on an error, so broken input ends the loop. Empty bytes give an
    // error as well, which is how a file that could not be read shows up as a problem.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// The last element `name` inside group `group` of a settings file, read independently.
QString settingsValue(const QByteArray &bytes, const QString &group, const QString &name)
{
    // path holds the names of the open elements, so a size of 3 means root, group and value; the
    // root's name is not looked at. A group deeper in the tree does not match.
    QXmlStreamReader reader(bytes);
    QStringList path;
    QString value;
    bool found = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            if (path.size() == 3 && path.at(1) == group && path.at(2) == name) {
                // readElementText() also takes the end tag, so the loop gets no end element for it
                // and the name has to come off the path here.
                value = reader.readElementText();
                found = true;
                path.removeLast();
            }
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    // An empty element gives an empty text, a missing one "(missing)", so the two stay apart.
    return found ? value : QStringLiteral("(missing)");
}
} // namespace

// Where a loaded file is expected below the data folder, by its extension whatever the letter
// case: "Psalm.LDW" goes to "Admin/worshiplists/". What no test takes ends in "Media/", and so
// does "~x.docx", since the tilde keeps it out of "info/". store() and load() both rely on it.
QString loadTarget(const QString &name)
{
    if (endsWithAny(name, {".ldw"}))
        return QStringLiteral("Admin/worshiplists/");
    if (endsWithAny(name, {".ldi"}))
        return QStringLiteral("infoscreens/");
    if (endsWithAny(name, {".ppt", ".pptx"}))
        return QStringLiteral("powerpoint/");
    if (endsWithAny(name, {".flv", ".avi", ".smx", ".smz", ".mp4", ".mp3", ".wmv", ".wma"}))
        return QStringLiteral("media/");
    if (endsWithAny(name, {".xml"}))
        return QStringLiteral("documents/");
    if ((endsWithAny(name, {".doc", ".docx"}) && !name.startsWith(u'~')) || endsWithAny(name, {".pdf", ".txt"}))
        return QStringLiteral("info/");
    return QStringLiteral("Media/");
}

// Reads the log through its pointer, so it may be called only once startOnce() has made the log
// and until close() drops it.
Services Program::services() { return {m_p.platform, m_p.messages, m_p.clock, *m_p.log}; }

TransferContext Program::context() { return {m_p.state, m_p.platform, m_p.messages, m_p.clock, *m_p.log}; }

// Runs op under the plan for this step and tells whether it got to its end. On false the program
// was killed and, except for start and close, has been started again: the RunState is new, so a
// caller must not go on with what it had chosen or read before.
bool Program::operate(const QString &what, Volume *medium, const std::function<void()> &op)
{
    m_w.step = m_p.name + QStringLiteral(": ") + what;
    const FaultPlan plan = m_w.plan(what, medium, m_p.dataVolume.get());
    {
        // The inner block ends the run before the results are read, so the plan no longer acts on
        // the checks that follow.
        Faults::Run run(m_w.faults, plan);
        op();
    }
    m_w.changesSeen(what, m_w.faults.changes());
    if (m_w.faults.pulled())
        m_w.faulted(QStringLiteral("stick pulled during ") + what);
    if (m_w.faults.filled())
        m_w.faulted(QStringLiteral("disk filled during ") + what);
    if (!m_w.faults.killed())
        return true;
    m_w.faulted(QStringLiteral("killed during ") + what);
    m_p.running = false;
    m_w.stepDone(QStringLiteral("%1 killed during %2 (change %3)").arg(m_p.name, what).arg(plan.killAt));
    // The user starts the program again; what it finds is what the killed run left on disk.
    if (what != QLatin1String("start") && what != QLatin1String("close"))
        while (!start())
            m_w.takeInstaller = false;
    return false;
}

// from is the log's size in bytes before the step. A log that cannot be read or has become shorter
// gives no lines, which the callers take as nothing said.
QStringList Program::newLogLines(qint64 from) const
{
    QFile f(m_p.logPath());
    if (!f.open(QIODevice::ReadOnly) || f.size() < from)
        return {};
    f.seek(from);
    return splitLines(ansiDecode(f.readAll()));
}

QSet<QString> Program::namesShownSince(int from) const
{
    // The names listed in the messages the user saw, one per line.
    QSet<QString> out;
    for (int i = from; i < m_p.messages.shown.size(); ++i)
        for (QString line : m_p.messages.shown.at(i).text.split(u'\r')) {
            // "Song.ldw (disk full)" goes in as "song.ldw" and as the whole line, so a name is
            // found with or without a reason behind it. Lookups have to be lower-case.
            const qsizetype paren = line.indexOf(QLatin1String(" ("));
            if (paren > 0)
                out.insert(line.left(paren).toLower());
            out.insert(line.trimmed().toLower());
        }
    return out;
}

// The checks look at a pulled stick through readableRoot(), so that what was written before the
// pull can still be judged. Other paths come back as they are.
QString Program::readable(const QString &path) const
{
    for (const auto &s : m_w.sticks)
        if (s->volume->isPulled() && path.startsWith(s->volume->root()))
            return s->volume->readableRoot() + path.mid(s->volume->root().size());
    return path;
}

Volume *Program::mediumVolume(Stick *stick) const { return stick ? stick->volume.get() : nullptr; }

// Sets what the user's choice in the window would set: 0 for a stick, 1 for Dropbox. With a stick
// the member is not looked at. Has to be called again after a restart, which replaces the whole
// RunState.
void Program::useMedium(Stick *stick, const QString &member)
{
    RunState &st = m_p.state;
    if (stick) {
        st.preferredMedium = 0;
        st.mediumName = QStringLiteral("USB");
        st.chosenDriveRoot = stick->volume->root();
        return;
    }
    st.preferredMedium = 1;
    st.mediumName = QStringLiteral("Dropbox");
    if (!member.isEmpty() && member != st.memberName) {
        // The projection PC's settings dialog: the member whose set is loaded.
        st.memberName = member;
        IniFile ini(m_p.iniPath());
        (void)ini.writeString(QStringLiteral("Settings"), QStringLiteral("ID"), member);
    }
}

// Repeats until a start gets to its end without being killed. False means that the program ended
// for the installer; the temporary files are checked in both cases.
bool Program::start()
{
    for (;;) {
        bool goOn = true;
        if (operate(QStringLiteral("start"), nullptr, [&] { goOn = startOnce(true); })) {
            ++m_w.stats.starts;
            checkTemporaryFilesGone();
            m_w.stepDone(m_p.name + (goOn ? QStringLiteral(": started") : QStringLiteral(": ended for the installer")));
            return goOn;
        }
    }
}

bool Program::startOnce(bool)
{
    Pc &p = m_p;
    // Assigned in place, so references to m_p.state held by callers stay valid over a restart but
    // then see the new values.
    p.state = RunState{};
    RunState &st = p.state;
    p.log = std::make_unique<EventLog>(p.logPath(), p.clock);
    EventLog &log = *p.log;
    (void)log.ensureExists();
    log.WriteLog(QLatin1String(EventLog::kBanner));
    log.WriteLog(QStringLiteral("Program started"));
    const QDate today = p.clock.today();
    IniFile ini(p.iniPath());
    readIdentitySettings(ini, st, today, log);
    readConfiguredFolders(ini, st, log);
    st.dropboxRunning = p.platform.dropboxClient;
    // Needs the language read above; without a table for it the texts keep their defaults.
    if (const LanguageTable *table = languageTable(st.language))
        st.texts = table->texts;
    st.holidays = holidayTable(today.year());
    st.ldGeneration = p.ldGeneration;
    st.ldName = p.ldGeneration >= 5 ? QStringLiteral("Lumidra") : QStringLiteral("Lumedra");
    st.preferredMedium = readChoice(ini, QStringLiteral("preferredMedia"), 2, 0);
    // Shared defaults lie in the Dropbox folder, so they are read only with the client running and
    // a folder set. A problem is logged and does not stop the start.
    if (st.dropboxRunning && paths::isConfiguredFolder(st.dropboxFolder)) {
        if (const QString problem = readSharedDefaults(sharedDefaultsPath(st.dropboxFolder), st); !problem.isEmpty())
            log.WriteLog(QStringLiteral("Shared defaults not read: ") + problem);
        settleDataStructureLocation(ini, st);
    }
    st.driveList.clear();
    for (const QString &root : p.platform.removableDriveRoots())
        st.driveList.append(root + u' ');
    st.chosenDriveRoot = p.plugged.isEmpty() ? QString() : p.plugged.first()->volume->root();
    if (st.dropboxRunning && st.preferredMedium == 1 && st.dropboxFolderDefined)
        CreateDropboxfolders(st.dropboxFolder, st.texts, st.holidays, today, p.platform, log);
    // Done before the update, which may end the start: start() looks for leftovers in either case.
    for (const QString &line : sweepTemporaryFiles(st, p.platform, p.clock.now()))
        log.WriteLog(line);
    if (st.dropboxFolderDefined) {
        SelfUpdate update(services(), st, p.iniPath());
        // False ends this start before the settings are merged and before running is set.
        if (!update.Update(st.dataFolder, st.dataStructureLocation))
            return false;
    }
    const SettingsSyncResult merged = UpdateDefaultLDSetttings(st, services());
    if (merged == SettingsSyncResult::Merged) {
        QFile user(userSettingsPath(st.dataFolder, p.platform.computerName(), p.platform.userName()));
        const QByteArray bytes = user.open(QIODevice::ReadOnly) ? user.readAll() : QByteArray();
        const QString problem = xmlProblem(bytes);
        m_w.check(problem.isEmpty(), QStringLiteral("every file whole"),
                  QStringLiteral("the merged settings file of %1 is no XML: %2").arg(p.name, problem));
        QFile sharedFile(paths::resolve(paths::join(st.sharedFolder(), st.defaultLDSettingsToBeSynchronised)));
        const QByteArray shared = sharedFile.open(QIODevice::ReadOnly) ? sharedFile.readAll() : QByteArray();
        // One setting is compared as a sample of the merge. When both files lack it, both sides
        // read "(missing)" and the check passes.
        const QString want = settingsValue(shared, QStringLiteral("Options"), QStringLiteral("EditMainFontSize"));
        const QString value = settingsValue(bytes, QStringLiteral("Options"), QStringLiteral("EditMainFontSize"));
        m_w.check(value == want, QStringLiteral("none passed as done"),
                  QStringLiteral("settings merged on %1, but EditMainFontSize is %2, not %3").arg(p.name, value, want));
    }
    p.running = true;
    return true;
}

// Looks through the places this PC's program uses for files with a temporary name: its own
// folders, the plugged sticks and, of the shared folder, only the parts of the projection PC and
// of the member. A PC can have both of these parts.
void Program::checkTemporaryFilesGone()
{
    const RunState &st = m_p.state;
    QStringList places{m_p.dataFolder, m_p.programFolder};
    for (Stick *s : std::as_const(m_p.plugged))
        places.append(s->volume->root());
    if (!m_p.dropboxFolder.isEmpty()) {
        if (st.projectionPC)
            places.append(paths::join(st.sharedFolder(), QStringLiteral("LumidraPC/")));
        if (paths::isBareFileName(st.memberName))
            places.append(paths::join(st.sharedFolder(), st.memberName + u'/'));
    }
    // A shared file 3599 seconds old is left alone and one of 3600 counts as left behind;
    // elsewhere age does not matter.
    const QDateTime now = m_p.clock.now();
    for (const QString &place : std::as_const(places)) {
        // With no Dropbox folder set, startsWith() on the empty string would be true for any
        // place, hence the second test.
        const bool shared = place.startsWith(m_p.dropboxFolder) && !m_p.dropboxFolder.isEmpty();
        QDirIterator it(paths::resolve(place), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            if (!files::isTemporaryName(fi.fileName()))
                continue;
            // Another PC of the member's may be copying there right now.
            if (shared && fi.lastModified().secsTo(now) < 3600)
                continue;
            m_w.fail(QStringLiteral("temporary files gone after the next start"),
                     QStringLiteral("%1 started, and %2 is still there").arg(m_p.name, fi.filePath()));
        }
    }
}

// Does nothing when the program is not running. operate() does not restart a killed close, so both
// ways lead to a stopped program.
void Program::close()
{
    Pc &p = m_p;
    if (!p.running)
        return;
    operate(QStringLiteral("close"), nullptr, [&] {
        RunState &st = p.state;
        EventLog &log = *p.log;
        IniFile ini(p.iniPath());
        if (!writeCloseSettings(ini, st, 1, 0, p.platform.programVersion(), p.clock.today()))
            log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
        log.WriteLog(QStringLiteral("Program Closed"));
        log.Reducelogsize();
        // The copy comes after the log is shortened, so it holds the log as it stays; only a line
        // about a failed copy comes later. Without the client there is no folder and no copy.
        const QString folder = st.dropboxRunning ? closeCopyFolder(st) : QString();
        if (!folder.isEmpty() && !copyLogAndIni(st, folder, p.logPath(), p.iniPath()))
            log.WriteLog(QStringLiteral("Log and INI not copied to ") + folder);
    });
    p.running = false;
    p.log.reset();
    m_w.stepDone(p.name + QStringLiteral(": closed"));
}

// Stores the named files with what they need and checks each one on the medium. A kill gives a
// result with only killed set, as a half-done store says nothing about the report.
Program::StoreResult Program::store(const QStringList &names, Stick *stick)
{
    StoreResult res;
    RunState &st = m_p.state;
    useMedium(stick, {});
    const QString data = st.dataFolder;

    // The panels with the member's ticks; the set check before the store adds what the
    // ticked documents need, as the member answers "tick the missing files".
    SetPanels panels;
    for (int i = 0; i < kPcPanelCount; ++i)
        for (const QString &n : listPcPanel(data, PcPanel(i)).names) {
            panels[i].items << n;
            // items and ticked run side by side: the same index has to mean the same file in both.
            panels[i].ticked << containsName(names, n);
        }
    const SetCheckResult setCheck = checkStoreSet(data, panels);
    if (setCheck.missing())
        tickMissing(setCheck, panels);
    StoreSelection sel;
    // In the order of the PcPanel values, since panel i fills list i.
    QList<QStringList *> lists{&sel.worshipLists, &sel.infoscreens, &sel.powerpoints,
                               &sel.media,        &sel.exported,    &sel.documents};
    QMap<QString, QByteArray> before;
    QHash<QString, QString> imageOf; // infoscreen -> its picture, below the data folder
    for (int i = 0; i < kPcPanelCount; ++i)
        for (qsizetype j = 0; j < panels[i].items.size(); ++j) {
            if (!panels[i].ticked.at(j))
                continue;
            const QString item = panels[i].items.at(j);
            lists[i]->append(item);
            const QString path = paths::join(data, pcPanelSource(PcPanel(i)).folder) + item;
            // Taken before the run, so the copies are compared with what the member had when
            // pressing the button.
            before.insert(item, m_w.digestOfFile(path, item));
            if (PcPanel(i) != PcPanel::InfoScreens)
                continue;
            const QString value = ExtractImageNaam(path);
            // The first two characters of the value are cut off; a value of two or fewer counts as
            // no picture. A path that is not safe and relative is not followed either.
            if (value.size() > 2 && paths::isSafeRelativePath(value.mid(2))) {
                imageOf.insert(item, value.mid(2));
                const QString image = paths::fileNameOf(value);
                before.insert(image, m_w.digestOfFile(paths::join(data, value.mid(2)), image));
            }
        }

    // Messages from here on belong to this store; earlier ones must not count as a report.
    const int shown = int(m_p.messages.shown.size());
    bool ran = false;
    QStringList failures;
    if (!operate(QStringLiteral("store"), mediumVolume(stick), [&] {
            TransferStore s(context());
            ran = s.run(sel);
            failures = s.failures();
        })) {
        res.killed = true;
        return res;
    }
    ++m_w.stats.stores;
    res.ran = ran;
    res.failures = int(failures.size());
    for (QString f : std::as_const(failures)) {
        // "song.ldw (backup)" has to match the plain name in the checks below.
        f.remove(QStringLiteral(" (backup)"));
        res.reported.insert(f.toLower());
    }
    res.reported.unite(namesShownSince(shown));
    m_w.stats.reportedFailures += int(failures.size());
    if (!ran) {
        m_w.check(m_p.messages.shown.size() > shown, QStringLiteral("every failure reported"),
                  QStringLiteral("the store on %1 did nothing and said nothing").arg(m_p.name));
        return res;
    }
    const QString root = OperationValues::of(st).mediumRoot;
    // Asked after the run, as the stick may have been pulled in it.
    const QString transfer = readable(transferFolder(root));
    const QString backup = readable(backupFolder(root));
    const IniFile ini(transfer + QStringLiteral("Carrivane.INI"));
    // Both the transfer and the backup copy have to match. An empty digest from before the run
    // counts as not whole, so such a file has to be reported.
    const auto storedWhole = [&](const QString &name) {
        const QByteArray want = before.value(name);
        return !want.isEmpty() && m_w.digestOfFile(transfer + name, name) == want
               && m_w.digestOfFile(backup + name, name) == want;
    };
    for (int i = 0; i < kPcPanelCount; ++i)
        for (const QString &item : std::as_const(*lists[i])) {
            // Lock files of Office are left out on purpose, as are names a panel does not take.
            if (item.startsWith(u'~') || !paths::isWindowsFileName(item))
                continue;
            QStringList why;
            if (!storedWhole(item))
                why << QStringLiteral("not whole on the medium");
            if (PcPanel(i) == PcPanel::Media && ini.readString(QStringLiteral("Media"), item).isEmpty())
                why << QStringLiteral("no Media key");
            const QString relative = imageOf.value(item);
            const QString image = paths::fileNameOf(relative);
            if (!image.isEmpty()) {
                if (!storedWhole(image))
                    why << QStringLiteral("picture %1 not whole on the medium").arg(image);
                // load() finds the picture's place under this same section and key, so without it
                // the picture would go by its extension.
                if (ini.readString(image, image) != relative)
                    why << QStringLiteral("picture %1 not described").arg(image);
            }
            if (why.isEmpty()) {
                // Kept with the digest and the place below the data folder where a load of this
                // set should put it.
                res.stored.insert(item, {before.value(item), loadTarget(item) + item});
                if (!image.isEmpty())
                    res.stored.insert(image, {before.value(image), QDir::fromNativeSeparators(relative)});
                ++m_w.stats.filesStored;
                continue;
            }
            // Naming either the infoscreen or its picture is enough.
            const bool told = res.reported.contains(item.toLower())
                              || (!image.isEmpty() && res.reported.contains(image.toLower()));
            m_w.check(told, QStringLiteral("every failure reported"),
                      QStringLiteral("the store on %1 passed %2 as done: %3")
                          .arg(m_p.name, item, why.join(QStringLiteral(", "))));
        }
    m_w.stepDone(m_p.name + QStringLiteral(": stored"));
    return res;
}

// Loads everything the medium lists. killed and refused end it early; done is set only for a full
// load, so an incomplete one gives none of the three, with the missing files in reported.
Program::LoadResult Program::load(Stick *stick, const QString &member)
{
    LoadResult res;
    RunState &st = m_p.state;
    useMedium(stick, member);
    // The question before the load; the answer is the user's. Killed in it, the program is
    // started again and the load button pressed again, which asks again.
    while (!st.cleanupRecent) {
        cleanup(m_w.chance(0.5) ? MsgAnswer::Yes : MsgAnswer::No);
        useMedium(stick, member); // chosen again, should the program have started anew
    }
    const QString transfer = mediumTransferFolder(st);
    const PanelListing listing = stick ? listUsbMedium(transfer)
                                       : listDropboxMedium(transfer, QStringLiteral("Carrivane.INI"));
    MediumItems panel;
    panel.items = listing.names;
    for (qsizetype i = 0; i < panel.items.size(); ++i)
        panel.ticked << true;
    QMap<QString, QByteArray> onMedium;
    for (const QString &item : std::as_const(panel.items))
        onMedium.insert(item, m_w.digestOfFile(transfer + item, item));
    QHash<QString, QString> imagePlace; // picture name -> where the set says it goes
    {
        const IniFile ini(transfer + QStringLiteral("Carrivane.INI"));
        for (const QString &item : std::as_const(panel.items)) {
            // The entry that store() checks under the picture's own name. An unsafe path is left
            // out, and the file is then expected where loadTarget() says.
            const QString relative = ini.readString(item, item);
            if (!relative.isEmpty() && paths::isSafeRelativePath(relative))
                imagePlace.insert(item, QDir::fromNativeSeparators(relative));
        }
    }

    const int shown = int(m_p.messages.shown.size());
    TransferLoad::Outcome outcome = TransferLoad::Outcome::NotStarted;
    QStringList failures;
    if (!operate(QStringLiteral("load"), mediumVolume(stick), [&] {
            TransferLoad l(context());
            outcome = l.run(panel);
            failures = l.failures();
        })) {
        res.killed = true;
        return res;
    }
    ++m_w.stats.loads;
    m_w.note(QStringLiteral("      load of %1 items from %2: outcome %3, %4 failures")
                 .arg(panel.items.size())
                 .arg(transfer)
                 .arg(int(outcome))
                 .arg(failures.size()));
    res.failures = int(failures.size());
    m_w.stats.reportedFailures += int(failures.size());
    for (QString f : std::as_const(failures)) {
        f.remove(QStringLiteral(" (not adjusted to this PC)"));
        res.reported.insert(f.toLower());
    }
    // Only after these two outcomes is the set checked. An unreadable document is reported by its
    // own name here, which the check on damaged documents further down can rely on.
    if (outcome == TransferLoad::Outcome::Loaded || outcome == TransferLoad::Outcome::Incomplete) {
        // The report the window shows after the load.
        const SetCheckResult after = checkLoadedSet(st.dataFolder, st.handledNames);
        for (const SetProblem &problem : after.problems) {
            res.reported.insert(paths::fileNameOf(problem.reference).toLower());
            if (problem.reason == SetProblem::Reason::Unreadable)
                res.reported.insert(problem.document.toLower());
            // A list loaded from a set without its INI keeps the storing PC's paths; the
            // check names it as needing what lies outside the data folder.
            if (problem.reason == SetProblem::Reason::Outside)
                m_p.toldNotLoaded.insert(problem.document.toLower());
            m_p.log->WriteLog(QStringLiteral("Missing after the load: ") + problem.document + QStringLiteral(" needs ")
                              + problem.reference);
        }
    }
    if (m_p.projection) {
        m_p.toldNotLoaded.unite(res.reported);
        m_w.checkAdjusted(m_p);
    }
    // A load that did not start has to have shown a message; none of its files are then compared.
    if (outcome == TransferLoad::Outcome::NotStarted) {
        m_w.check(m_p.messages.shown.size() > shown, QStringLiteral("every failure reported"),
                  QStringLiteral("the load on %1 did not start and said nothing").arg(m_p.name));
        res.refused = true;
        m_w.stepDone(m_p.name + QStringLiteral(": load refused"));
        return res;
    }
    for (const QString &item : std::as_const(panel.items)) {
        // A picture described in the INI goes where that says; "x.jpg" without an entry would be
        // expected in "Media/".
        const QString target = imagePlace.contains(item) ? imagePlace.value(item) : loadTarget(item) + item;
        const QByteArray want = onMedium.value(item);
        const QByteArray have = m_w.digestOfFile(paths::join(st.dataFolder, target), item);
        const bool told = res.reported.contains(item.toLower());
        // Comes before the comparison, because a damaged file copied byte for byte would pass it
        // in silence.
        if (m_w.ledger.isDamaged(item, want))
            m_w.check(told, QStringLiteral("every failure reported"),
                      QStringLiteral("%1 loaded the damaged %2 without a word").arg(m_p.name, item));
        // Without the first test a file unreadable on both sides would count as loaded, two empty
        // digests being equal.
        if (!want.isEmpty() && have == want) {
            ++m_w.stats.filesLoaded;
            continue;
        }
        m_w.check(told, QStringLiteral("every failure reported"),
                  QStringLiteral("the load on %1 passed %2 as done, but %3 %4")
                      .arg(m_p.name, item, target,
                           have.isEmpty() ? QStringLiteral("is missing") : QStringLiteral("holds other bytes")));
    }
    res.done = outcome == TransferLoad::Outcome::Loaded;
    m_w.stepDone(m_p.name + QStringLiteral(": loaded"));
    return res;
}

// Runs the question before a load with the given answer. After Yes, each file that was in the work
// folders has to lie in the archive folder beside it with the same digest, or be named in the log.
void Program::cleanup(MsgAnswer answer)
{
    RunState &st = m_p.state;
    static const char *const workFolders[] = {"InfoScreens/",
                                              "Powerpoint/",
                                              "Media/",
                                              "Documents/",
                                              "info/",
                                              "Admin/WorshipLists/",
                                              "Images/InfoscreenImages/"};
    QList<QPair<QString, QString>> before; // folder, name
    QHash<QString, QByteArray> digests;
    for (const char *f : workFolders) {
        const QString folder = paths::resolve(paths::join(st.dataFolder, QLatin1String(f)));
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            before.append({folder, name});
            digests.insert(folder + name, m_w.digestOfFile(folder + name, name));
        }
    }
    const qint64 logFrom = QFileInfo(m_p.logPath()).size();
    // Set before the run, since the question is asked inside askCleanup().
    m_w.cleanupAnswer = answer;
    if (!operate(QStringLiteral("cleanup"), nullptr, [&] {
            TransferContext ctx = context();
            askCleanup(ctx, {});
        }))
        return;
    if (answer != MsgAnswer::Yes) {
        m_w.stepDone(m_p.name + QStringLiteral(": no cleanup"));
        return;
    }
    ++m_w.stats.cleanups;
    const QString logged = newLogLines(logFrom).join(u'\n');
    for (const auto &[folder, name] : std::as_const(before)) {
        if (!paths::isBareFileName(name) || files::isTemporaryName(name))
            continue;
        // For "a.mp4" in "Media/" this is "Media/", then the old-media folder's name, then
        // "a.mp4".
        const QString archived = paths::join(folder, st.texts.oldMediaFolder + u'/') + name;
        if (m_w.digestOfFile(archived, name) == digests.value(folder + name))
            continue;
        m_w.check(logged.contains(name), QStringLiteral("every failure reported"),
                  QStringLiteral("the cleanup on %1 did not archive %2 and said nothing").arg(m_p.name, folder + name));
    }
    m_w.stepDone(m_p.name + QStringLiteral(": cleaned up"));
}

// Copies the backup back into the transfer folder and checks that each backup file is there or was
// named in a message. False means killed, and reported is then left as it was; it may be null.
bool Program::restore(Stick *stick, const QString &member, QSet<QString> *reported)
{
    RunState &st = m_p.state;
    useMedium(stick, member);
    const QString root = OperationValues::of(st).mediumRoot;
    const QString backup = readable(backupFolder(root));
    QMap<QString, QByteArray> before;
    for (const QString &name : QDir(paths::resolve(backup)).entryList(QDir::Files | QDir::Hidden))
        if (!files::isTemporaryName(name))
            before.insert(name, m_w.digestOfFile(backup + name, name));
    const int shown = int(m_p.messages.shown.size());
    if (!operate(QStringLiteral("restore"), mediumVolume(stick), [&] {
            TransferContext ctx = context();
            restoreBackup(ctx);
        }))
        return false;
    ++m_w.stats.restores;
    const QSet<QString> told = namesShownSince(shown);
    if (reported)
        reported->unite(told);
    const QString transfer = readable(transferFolder(root));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (m_w.digestOfFile(transfer + it.key(), it.key()) == it.value())
            continue;
        m_w.check(told.contains(it.key().toLower()), QStringLiteral("every failure reported"),
                  QStringLiteral("the restore on %1 passed %2 as done").arg(m_p.name, it.key()));
    }
    m_w.stepDone(m_p.name + QStringLiteral(": restored"));
    return true;
}

// Copies another member's set to this member's own folder, waits for Dropbox and then loads it, so
// on success the result is that of load(). Copied files are compared with digests of the source
// taken before the run.
Program::LoadResult Program::importFrom(const QString &other, MemberImport::Mode mode)
{
    LoadResult res;
    RunState &st = m_p.state;
    useMedium(nullptr, {});
    const QString source = paths::resolve(paths::join(st.sharedFolder(), other + QStringLiteral("/Carrivane/")));
    QMap<QString, QByteArray> before; // relative path -> digest
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        before.insert(QDir(source).relativeFilePath(path), m_w.digestOfFile(path, QFileInfo(path).fileName()));
    }
    const qint64 logFrom = QFileInfo(m_p.logPath()).size();
    bool copied = false;
    // Stays Cancelled when the copy failed, as the wait then never runs.
    MemberImport::Wait waited = MemberImport::Wait::Cancelled;
    if (!operate(QStringLiteral("import"), nullptr, [&] {
        // pause moves the world on by 20 simulated seconds and lets the clients sync, so the wait
        // needs no real time and can see progress.
        MemberImport import(context());
        import.pause = [&] { m_w.clock.advanceSecs(20);
        m_w.syncOnline();
            };
            copied = import.copyFromMember(other, mode);
            if (copied)
                waited = import.waitForDropbox();
}))
{
    res.killed = true;
    return res;
}
++m_w.stats.imports;
const QString own = paths::resolve(paths::join(st.sharedFolder(), st.memberName + QStringLiteral("/Carrivane/")));
if (copied) {
    for (auto b = before.cbegin(); b != before.cend(); ++b) {
        if (files::isTemporaryName(QFileInfo(b.key()).fileName()))
            continue;
        m_w.check(m_w.digestOfFile(paths::join(own, b.key()), QFileInfo(b.key()).fileName()) == b.value(),
                  QStringLiteral("none passed as done"),
                  QStringLiteral("the import on %1 said it copied %2 from %3, but it is not whole there")
                      .arg(m_p.name, b.key(), other));
    }
} else {
    m_w.check(!newLogLines(logFrom).isEmpty(), QStringLiteral("every failure reported"),
              QStringLiteral("the import on %1 from %2 failed without a word").arg(m_p.name, other));
}
m_w.stepDone(m_p.name + QStringLiteral(": imported from ") + other);
// Only a set that is up to date is loaded; another end of the wait counts as refused.
if (!copied || waited != MemberImport::Wait::UpToDate) {
    res.refused = true;
    return res;
}
return load(nullptr, {});
}

// No value at all means killed, an empty list that the generator failed, and otherwise the list
// holds the names of the files written.
std::optional<QStringList> Program::generate(const WorshipListRequest &request, const QString &owner)
{
    const RunState &st = m_p.state;
    WorshipListSetup setup;
    setup.dataFolder = st.dataFolder;
    setup.sharedFolder = st.sharedFolder();
    setup.defaultTemplate = st.defaultTemplate;
    setup.defaultInfoscreenSongList = st.defaultInfoscreenSongList;
    setup.defaultWorshipFile = st.defaultWorshipFile;
    setup.language = st.language;
    setup.holidays = st.holidays;
    setup.locale = st.language == QLatin1String("NL")   ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                   : st.language == QLatin1String("DE") ? QLocale(QLocale::German, QLocale::Germany)
                                                        : QLocale(QLocale::English, QLocale::UnitedKingdom);
    // No time limit that a busy machine could reach: the world's course depends on the seed alone.
    const BibleReaderClient bibles(QStringLiteral(CARRIVANE_BIBLE_READER), 600000);
    WorshipListResult r;
    if (!operate(QStringLiteral("new worship list"), nullptr, [&] {
            r = generateWorshipList(request, setup, bibles);
            if (!r.ok)
                m_p.messages.show(MsgKind::Error, r.error, MsgButtons::OK, MsgAnswer::OK);
        }))
        return std::nullopt;
    ++m_w.stats.generations;
    QStringList made;
    if (!r.ok) {
        // A failure is shown by its error text, so an empty text would leave the user without a
        // reason.
        m_w.check(!r.error.isEmpty(), QStringLiteral("every failure reported"),
                  QStringLiteral("the new worship list on %1 failed without a word").arg(m_p.name));
        m_w.stepDone(m_p.name + QStringLiteral(": no new worship list"));
        return made;
    }
    for (const QString &path : std::as_const(r.written)) {
        QFile f(paths::resolve(path));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QString problem = xmlProblem(bytes);
        m_w.check(problem.isEmpty(), QStringLiteral("every file whole"),
                  QStringLiteral("the new worship list wrote %1, which is no XML: %2").arg(path, problem));
        // Entered as made, so that copies found later are recognised as versions of this work.
        m_w.ledger.made(owner, QFileInfo(path).fileName(), bytes);
        ++m_w.stats.filesMade;
        made.append(QFileInfo(path).fileName());
    }
    m_w.stepDone(m_p.name + QStringLiteral(": new worship list"));
    return made;
}

} // namespace carrivane::sim
