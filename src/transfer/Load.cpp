/*
 * Brings a stored set from the transfer folder of a medium into the data folder of this PC. The
 * load first checks the medium, the Dropbox, links and free space, then routes the ticked items by
 * extension and copies what is left over into Media. Copies share one flush batch, so sources it
 * holds leave the medium when it commits near the end. The handled names in the shared run state
 * and the set of moved names tell the later steps what was dealt with already. A failure makes the
 * load ask before it counts as complete, while a refusal is just logged.
 */
#include "transfer/Load.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "documents/DocumentRewrite.h"
#include "dropbox/DropboxChecks.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/BackgroundCopy.h"

#include <algorithm>

namespace carrivane {

using namespace transferpaths;

// A row past the end of ticked counts as unticked, as it does in the main loop of run, so a
// shorter list is not read out of range. Items a, b, c with ticked true, false give just a.
QStringList MediumItems::tickedItems() const
{
    QStringList out;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (i < ticked.size() && ticked.at(i))
            out.append(items.at(i));
    return out;
}

TransferLoad::TransferLoad(TransferContext ctx, TransferView *view) : m_ctx(ctx), m_view(view) {}

// The order of the checks matters: the first two can end the load before any state of the previous
// load is cleared, the later ones need the fresh lists to report into. NotStarted means that no
// file was copied.
TransferLoad::Outcome TransferLoad::run(const MediumItems &panel)
{
    RunState &st = m_ctx.state;
    const OperationValues &v = m_ctx.values;
    const QString root = v.mediumRoot;
    if (root.isEmpty()) {
        m_ctx.log.WriteLog(QStringLiteral("Load refused: no medium to load from"));
        m_ctx.messages.show(MsgKind::Warning, st.texts.noMedium, MsgButtons::OK, MsgAnswer::OK);
        return Outcome::NotStarted;
    }
    if (v.dropbox && !checkUpToDateOrWarn(m_ctx.platform, m_ctx.messages, v.memberFolder()))
        return Outcome::NotStarted;
    m_ctx.log.WriteLog(QStringLiteral("Loaded data into the church PC from ") + root);
    m_ctx.messages.processEvents();

    // This list lives in the shared run state and outlives the load: OpenDocuments reads it to
    // recognise names that were placed before. It is therefore cleared here and not at the end.
    st.handledNames.clear();
    // Without this a second load from the same path would go on using the INI of the first, since
    // setIni compares nothing but the path.
    m_ini.reset();
    m_failures.clear();
    m_summary.clear();
    m_refused.clear();
    m_moved.clear();
    // Tested after the reset, so failures() is empty for an empty panel instead of showing those
    // of the load before.
    if (panel.items.isEmpty())
        return Outcome::NothingToDo;
    // A transfer folder that is a link would move someone else's files off their disk.
    if (const QString link = linkBelow(root, transferFolder(root)); !link.isEmpty()) {
        failed(paths::fileNameOf(link), QStringLiteral("a link on the medium: ") + link, st.texts.reasonLink);
        m_ctx.messages.show(MsgKind::Warning, st.texts.notLoaded + u'\r' + m_summary.join(u'\r'), MsgButtons::OK,
                            MsgAnswer::OK);
        return Outcome::NotStarted;
    }
    // Has to run before the batch is built: besides refusing the load, enoughSpace sets
    // m_roomForAll, which the batch takes as its argument.
    if (!enoughSpace(root, panel.tickedItems()))
        return Outcome::NotStarted;
    // What leaves the medium before it is loaded (a pulled stick) is named, not skipped.
    m_onMediumAtStart.clear();
    for (const files::FolderEntry &e : files::folderEntries(transferFolder(root)))
        if (e.isFile)
            m_onMediumAtStart.insert(e.name);
    // The sources leave the medium once their copies are forced to the disk, all at the end.
    files::FlushBatch batch(m_roomForAll);
    // The batch is a local of this method, and copy and adjustDocument reach it through this
    // pointer. A return added between here and the reset after the commit would leave the pointer
    // dangling.
    m_batch = &batch;
    m_step = 0;
    if (m_view)
        m_view->progressStart(1, int(panel.items.size()));
    for (qsizetype i = 0; i < panel.items.size(); ++i) {
        if (i >= panel.ticked.size() || !panel.ticked.at(i))
            continue;
        MoveItem1(root, panel.items.at(i));
        ++m_step;
        if (m_view)
            m_view->progressPosition(m_step, 0, 0);
        // Lets the window handle its events between two items, as the loop runs on the thread that
        // shows it.
        m_ctx.messages.processEvents();
    }
    RemoveDuplicates(st.handledNames);

    // Whatever else the set carries goes into the media folder.
    const QStringList ticked = panel.tickedItems();
    const QString transfer = transferFolder(root);
    const QString media = paths::join(v.dataFolder, QStringLiteral("Media\\"));
    // Walks the whole panel, not just the ticked rows, and so also meets names whose extension
    // MoveItem1 has no folder for.
    for (const QString &item : panel.items) {
        // MoveItem1 records a routed name even when its move failed, so such a file is not tried a
        // second time here. The second test catches the files that moveSetMedia took along, which
        // are not in handledNames.
        if (st.handledNames.contains(item) || m_moved.contains(item))
            continue;
        // The name is appended to folder paths below, so one with a folder part, such as
        // "..\x.mp4", would point outside them.
        if (!paths::isBareFileName(item)) {
            refused(QStringLiteral("Not a plain file name, skipped: ") + item);
            continue;
        }
        if (!files::isDir(media) && !files::makePath(media))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + media);
        if (!files::isFile(transfer + item)) {
            // A missing file is a failure if the user ticked it or if it was there when the load
            // began. Any other row without a file behind it is passed over without a word.
            if (ticked.contains(item) || m_onMediumAtStart.contains(item))
                failed(item, QStringLiteral("no longer on the medium: ") + transfer + item, st.texts.reasonGone);
            continue;
        }
        // The move argument is false here, so this is a copy and the step itself does not ask for
        // the source to be removed.
        const auto r = copy(transfer + item, media + item, false, item);
        if (!r.ok)
            failed(item, r.error);
    }
    files::FlushBatch::Outcome flushed;
    // The commit runs through runWithEvents because forcing many files to the disk can take long,
    // and the window would stand still meanwhile. It comes after the last copy, so that one commit
    // covers them all.
    runWithEvents(m_ctx.messages, [&] { flushed = batch.commit(); });
    m_batch = nullptr;
    // A copy that could not be forced to the disk counts as not loaded, even though its copy call
    // reported success earlier. A source that could not be removed is harmless to the loaded set
    // and goes to the log alone.
    for (const auto &f : std::as_const(flushed.notFlushed))
        failed(paths::fileNameOf(f.target), f.error);
    for (const auto &f : std::as_const(flushed.sourcesLeft))
        leftOnMedium(paths::fileNameOf(f.target), f.error);

    if (m_view) {
        m_view->refreshPanels();
        m_view->progressEnd();
    }
    m_ctx.messages.processEvents();
    if (m_view)
        m_view->showRestoreButton();
    // Refused names are not in m_failures, so a load that merely refused something still ends as
    // Loaded. No is the default answer.
    if (!m_failures.isEmpty()) {
        // The presentation program is not started over a half-loaded set unasked.
        const MsgAnswer a = m_ctx.messages.show(MsgKind::Warning,
                                                st.texts.notLoaded + u'\r' + m_summary.join(u'\r')
                                                    + QStringLiteral("\r\r") + st.texts.loadIncomplete,
                                                MsgButtons::YesNo, MsgAnswer::No);
        if (a != MsgAnswer::Yes) {
            m_ctx.log.WriteLog(QStringLiteral("Load incomplete, presentation program not started"));
            return Outcome::Incomplete;
        }
    }
    m_ctx.messages.plain(QStringLiteral("Lumidra wil automatically started!"));
    return Outcome::Loaded;
}

// Routes by extension with a row of separate tests; the lists share no extension, so at most one
// of them places the file. The name is added to handledNames whether or not moveTo succeeded, and
// the outcome of a failure is found in m_failures. After the routing, the media named in the
// transfer INI are taken along, which repeats cheaply for each item because m_moved and the cached
// INI spare the work already done.
void TransferLoad::MoveItem1(const QString &mediumRoot, const QString &name)
{
    if (!paths::isBareFileName(name)) {
        refused(QStringLiteral("Not a plain file name, skipped: ") + name);
        return;
    }
    QStringList &handled = m_ctx.state.handledNames;
    const auto is = [&](std::initializer_list<const char *> exts) {
        for (const char *e : exts)
            if (hasExtension(name, QLatin1String(e)))
                return true;
        return false;
    };
    // Filled in by moveTo before its first early return, so it can be tested afterwards whatever
    // moveTo returned.
    QString target;
    if (is({".ldw"})) {
        moveTo(mediumRoot, name, QStringLiteral("Admin\\worshiplists\\"), &target, Adjust::RootNameAndPaths);
        handled.append(name);
    }
    if (is({".ldi"})) {
        // The picture first: a run that ends between the two leaves the infoscreen on the
        // medium, where the next load finds it and places both; the other way round the
        // picture stayed behind where no load looks for it.
        placeImage(mediumRoot, name, ExtractImageNaam(transferFolder(mediumRoot) + name));
        moveTo(mediumRoot, name, QStringLiteral("infoscreens\\"), &target, Adjust::RootNameAndPaths);
        handled.append(name);
    }
    if (is({".ppt", ".pptx"})) {
        moveTo(mediumRoot, name, QStringLiteral("powerpoint\\"), &target);
        handled.append(name);
    }
    if (is({".flv", ".avi"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
    }
    if (is({".smx", ".smz"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
        // ScreenMonkey takes its show files in when they are opened.
        if (files::isFile(target))
            m_ctx.platform.shellOpen(files::info(target).absoluteFilePath());
    }
    if (is({".xml"})) {
        moveTo(mediumRoot, name, QStringLiteral("documents\\"), &target, Adjust::RootName);
        handled.append(name);
    }
    if (is({".mp4", ".mp3", ".wmv", ".wma"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
    }
    if (is({".doc", ".docx"}) && !name.startsWith(u'~')) {
        moveTo(mediumRoot, name, QStringLiteral("info\\"), &target);
        handled.append(name);
    }
    if (is({".pdf", ".txt"})) {
        moveTo(mediumRoot, name, QStringLiteral("info\\"), &target);
        handled.append(name);
    }
    moveSetMedia(mediumRoot);
}

// Sorting without regard to case puts equal names side by side, so comparing with the last kept
// entry is enough. The sort is stable, hence the spelling added first survives: b.ldw, A.ppt,
// a.PPT becomes A.ppt, b.ldw. The original order of the list is lost.
void TransferLoad::RemoveDuplicates(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    for (const QString &s : std::as_const(list))
        if (out.isEmpty() || QString::compare(out.back(), s, Qt::CaseInsensitive) != 0)
            out.append(s);
    list = out;
}

// Places one file and arranges for its source to leave the medium. False means that this call
// placed nothing, either because of a failure or because the name was moved before; true can still
// go with a source left behind or a document that could not be adjusted, both of which are
// recorded separately.
bool TransferLoad::moveTo(const QString &mediumRoot, const QString &name, const QString &targetFolder, QString *target,
                          Adjust adjust)
{
    const QString folder = paths::join(m_ctx.values.dataFolder, targetFolder);
    *target = folder + name;
    if (m_moved.contains(name))
        return false; // by an earlier step of this load; its source may wait for the flush
    const QString source = transferFolder(mediumRoot) + name;
    if (!files::isFile(source)) {
        failed(name, QStringLiteral("no longer on the medium: ") + source, m_ctx.state.texts.reasonGone);
        return false;
    }
    // A folder that cannot be made is just logged here; the copy that follows is what decides
    // whether the file failed.
    if (!files::isDir(folder) && !files::makePath(folder))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    if (adjust == Adjust::None) {
        const auto r = copy(source, *target, true, name);
        if (!r.ok) {
            failed(name, r.error);
            return false;
        }
        m_moved.insert(name);
        // A result that is ok but carries an error text means that the copy succeeded and the
        // source could not be taken away.
        if (!r.error.isEmpty())
            leftOnMedium(name, r.error);
        return true;
    }
    // A document leaves the medium only once it is adjusted to this PC: a load that ends in
    // between leaves the source, which the next load places again, instead of a document
    // that still names the storing PC's folders and is on the medium no more.
    files::FlushBatch *batch = m_batch && m_batch->holdsSources() ? m_batch : nullptr;
    // Copied with move false, because the source must outlast the adjustment. The batch goes along
    // when it may hold sources; otherwise, with too little room or outside run, a null batch is
    // passed and the source is removed at the end of this method, which frees its space before the
    // next file.
    const auto r = copy(source, *target, false, name, batch);
    if (!r.ok) {
        failed(name, r.error);
        return false;
    }
    m_moved.insert(name);
    adjustDocument(mediumRoot, *target, adjust == Adjust::RootNameAndPaths, false);
    if (r.held && batch && batch->holdMove(paths::resolve(*target), source))
        return true; // deleted once the batch has forced the copy to the disk
    // Reached when the batch did not take over the removal. A failure here is logged but does not
    // undo the load of the file, so the result stays true.
    if (!files::removeFile(source))
        leftOnMedium(name, QStringLiteral("copied, but could not remove %1").arg(source));
    return true;
}

void TransferLoad::leftOnMedium(const QString &name, const QString &why)
{
    m_ctx.log.WriteLog(QStringLiteral("Loaded, but left on the medium: ") + name + QStringLiteral(" (") + why + u')');
}

// Moves the background picture of an infoscreen to the place the transfer INI gives for it. The
// document supplies the picture's name, the INI its path relative to the data folder; both are
// checked before they become part of a path.
void TransferLoad::placeImage(const QString &mediumRoot, const QString &infoscreen, const QString &value)
{
    const QString transfer = transferFolder(mediumRoot);
    if (value.isEmpty())
        return;
    // Cuts off the leading ".\" of the form that TransferLDI writes:
    // ".\images\InfoscreenImages\a.jpg" gives "images\InfoscreenImages\a.jpg", from which the file
    // name a.jpg is taken.
    const QString relative = value.mid(2);
    m_ctx.state.handledNames.append(relative);
    const QString imageName = paths::fileNameOf(relative);
    if (!paths::isBareFileName(imageName)) {
        refused(QStringLiteral("Background picture with an unusable name skipped: ") + value + QStringLiteral(" in ")
                + infoscreen);
        return;
    }
    const QString stored = setIni(mediumRoot).readString(imageName, imageName);
    if (stored.isEmpty())
        return; // not described by the set: it has no place to go
    if (!paths::isSafeRelativePath(stored)) {
        refused(QStringLiteral("Background picture outside the data folder refused: ") + stored
                + QStringLiteral(" for ") + infoscreen);
        return;
    }
    const QString source = transfer + imageName;
    // Not reported as a failure: an earlier infoscreen with the same background may have taken the
    // picture along already.
    if (!files::isFile(source))
        return;
    const QString target = paths::join(m_ctx.values.dataFolder, stored);
    const QString folder = paths::folderPartOf(target);
    if (!folder.isEmpty() && !files::isDir(folder) && !files::makePath(folder))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    const auto r = copy(source, target, true, imageName);
    if (!r.ok)
        failed(imageName, r.error);
}

// Gathers the changes for one placed document and applies them in a single edit, run in the
// background. The root name is adjusted in any case, the folder paths when asked for and when the
// folders differ. A failure gets a name of its own with a suffix, so it is listed beside any
// failure of the file itself.
QString TransferLoad::adjustDocument(const QString &mediumRoot, const QString &target, bool rewritePaths,
                                     bool findImage)
{
    LoadedDocumentEdit edit;
    edit.findImage = findImage;
    edit.rootName = true;
    edit.generation = m_ctx.state.ldGeneration;
    edit.batch = m_batch;
    if (rewritePaths) {
        // Either PC may write its folder with "/" (Linux) or "\"; compared as Windows writes it.
        const QString stored = setIni(mediumRoot).readString(QStringLiteral("DataDir"), QStringLiteral("DataDir"));
        const QString oldFolder = stored.isEmpty() ? QString() : paths::withTrailingSeparator(stored);
        const QString newFolder = paths::withTrailingSeparator(m_ctx.values.dataFolder);
        // With no stored folder there is nothing to search for, and with equal folders nothing to
        // change. Stored "C:/Data" and own "C:\Data\" count as equal, since both get a closing
        // separator and the same slashes first.
        if (!oldFolder.isEmpty() && paths::windowsForm(oldFolder) != paths::windowsForm(newFolder)) {
            edit.oldFolder = oldFolder;
            edit.newFolder = newFolder;
        }
    }
    LoadedDocumentResult r;
    runWithEvents(m_ctx.messages, [&] { r = editLoadedDocument(target, edit); });
    if (!r.ok)
        failed(paths::fileNameOf(target) + QStringLiteral(" (not adjusted to this PC)"), r.error);
    return r.image;
}

// Places the files that the Media section of the transfer INI names, ticked or not. It is called
// once per routed item, so names in m_moved are skipped, and a key whose file was not there at the
// start is passed over in silence.
void TransferLoad::moveSetMedia(const QString &mediumRoot)
{
    const QString transfer = transferFolder(mediumRoot);
    for (const QString &name : setIni(mediumRoot).sectionKeys(QStringLiteral("Media"))) {
        if (!paths::isBareFileName(name)) {
            refused(QStringLiteral("Not a plain file name, skipped: ") + name);
            continue;
        }
        if (m_moved.contains(name))
            continue;
        // A link is let through although it may not lead to a file: the copy then fails and the
        // user is told that a link was the reason.
        if (!files::isFile(transfer + name) && !files::info(transfer + name).isSymLink()) {
            if (m_onMediumAtStart.contains(name))
                failed(name, QStringLiteral("no longer on the medium: ") + transfer + name,
                       m_ctx.state.texts.reasonGone);
            continue;
        }
        const QString folder = paths::join(m_ctx.values.dataFolder, QStringLiteral("media\\"));
        if (!files::isDir(folder) && !files::makePath(folder))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
        const auto r = copy(transfer + name, folder + name, true, name);
        if (r.ok)
            m_moved.insert(name);
        else
            failed(name, r.error, files::info(transfer + name).isSymLink() ? m_ctx.state.texts.reasonLink : QString());
    }
}

// The reference points into m_ini and becomes invalid when another medium root is asked for or
// when run resets the cache.
const IniFile &TransferLoad::setIni(const QString &mediumRoot)
{
    // Read once per load: a set whose INI carries a huge line must not cost that per item.
    const QString path = transferIni(m_ctx.platform, mediumRoot);
    if (!m_ini || m_ini->path() != path) {
        m_ini.emplace(path);
        iniProblem(*m_ini);
    }
    return *m_ini;
}

files::CopyResult TransferLoad::copy(const QString &from, const QString &to, bool move, const QString &label)
{
    return copy(from, to, move, label, m_batch);
}

// Runs the copy in the background and reports its progress under the given label. The batch is a
// parameter of its own because moveTo sometimes has to copy without one; the shorter overload uses
// that of the load. An existing target is replaced.
files::CopyResult TransferLoad::copy(const QString &from, const QString &to, bool move, const QString &label,
                                     files::FlushBatch *batch)
{
    return copyInBackground(
        m_ctx.messages,
        [&](const files::CopyProgress &p) {
            return move ? files::moveVerified(from, to, true, p, batch) : files::copyVerified(from, to, true, p, batch);
        },
        [&](qint64 done, qint64 total) {
            m_ctx.messages.progress(label, done, total);
            if (m_view)
                m_view->progressPosition(m_step, done, total);
        });
}

// Takes the sizes of the ticked files and decides two things: whether the load may start, and
// whether sources may stay until the end. With files of 3, 1 and 2 GB and 4 GB free, one shared
// volume needs 3 GB, so the load starts but m_roomForAll becomes false; on separate volumes 6 GB
// are needed and it is refused.
bool TransferLoad::enoughSpace(const QString &mediumRoot, const QStringList &ticked)
{
    const QString transfer = transferFolder(mediumRoot);
    const QString data = m_ctx.values.dataFolder;
    qint64 total = 0;
    qint64 largest = 0;
    for (const QString &item : ticked) {
        if (!paths::isBareFileName(item))
            continue;
        // An unusable size, reported as a negative number, counts as 0 so that it does not lower
        // the total.
        const qint64 size = std::max<qint64>(0, files::size(transfer + item));
        total += size;
        largest = std::max(largest, size);
    }
    // On one volume each move can give back what it took before the next one starts.
    const qint64 needed = files::sameVolume(transfer, data) ? largest : total;
    const qint64 free = m_ctx.platform.freeBytes(data);
    // A negative value for the free space means that it is not known; the load then goes ahead as
    // if there were room.
    m_roomForAll = free < 0 || total <= free;
    if (free < 0 || needed <= free)
        return true;
    m_ctx.log.WriteLog(QStringLiteral("Load refused: %1 bytes needed, %2 bytes free in ").arg(needed).arg(free) + data);
    m_ctx.messages.show(MsgKind::Warning,
                        m_ctx.state.texts.notEnoughSpace.arg(sizeText(needed, true), sizeText(free, false),
                                                             paths::withoutTrailingSeparator(data)),
                        MsgButtons::OK, MsgAnswer::OK);
    return false;
}

void TransferLoad::iniProblem(const IniFile &ini)
{
    if (ini.status() == IniFile::Status::Unreadable || ini.status() == IniFile::Status::NotText)
        refused(QStringLiteral("Transfer INI not read: ") + ini.problem());
}

void TransferLoad::refused(const QString &line)
{
    // A key of the transfer INI is looked at for every item: say each refusal once.
    if (m_refused.contains(line))
        return;
    m_refused.insert(line);
    m_ctx.log.WriteLog(line);
}

// Keeps the first failure for a name and drops later ones, from the log too. The technical cause
// goes to the log, while the summary shown to the user holds the name and, where given, the short
// reason.
void TransferLoad::failed(const QString &name, const QString &why, const QString &reason)
{
    if (m_failures.contains(name))
        return;
    m_ctx.log.WriteLog(QStringLiteral("Not loaded: ") + name + QStringLiteral(" (") + why + u')');
    m_failures.append(name);
    m_summary.append(reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')');
}

} // namespace carrivane
