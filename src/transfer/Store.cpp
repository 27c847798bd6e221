/*
 * Copies the ticked files of the data folder to the transfer folder of a medium, records them in
 * the transfer INI and keeps a second copy in the backup folder. run() does its checks and asks
 * its question first, then empties the medium, then sends each item to the Copy...Item1 method of
 * its panel. Those methods share copy(), the cached INI from setIni() and the lists filled by
 * failed(). One failing item does not stop the others: its name is collected and shown at the end.
 * Writes are gathered in a flush batch, so a file counts as stored only once that batch has been
 * committed.
 */
#include "transfer/Store.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "documents/DocumentRewrite.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/BackgroundCopy.h"
#include "transfer/FolderHelpers.h"
#include "transfer/SetCheck.h"

#include <QDirIterator>

namespace carrivane {

using namespace transferpaths;

// run() takes this as the end of the progress range and makes one step per item, so a list that
// run() walks must also be in this sum.
int StoreSelection::count() const
{
    return int(worshipLists.size() + infoscreens.size() + powerpoints.size() + exported.size() + media.size()
               + documents.size());
}

// The date comes from the transfer INI's own modification time. A medium without that INI gets the
// bare warning, even if other files are in its transfer folder.
QString overwriteQuestion(const TransferContext &ctx, const QString &mediumRoot, bool dropbox)
{
    const LanguageTexts &t = ctx.state.texts;
    const QString warning = dropbox ? t.storeWarningDropbox : t.storeWarningUsb;
    const QString ini = transferIni(ctx.platform, mediumRoot);
    if (!files::exists(ini))
        return warning;
    return t.existingDataSet + u' ' + IniFile::formatDate(files::lastModified(ini).date()) + QStringLiteral("\r\r")
           + warning;
}

// The view may be null; then there is no progress display, and each use of m_view tests for it.
TransferStore::TransferStore(TransferContext ctx, TransferView *view) : m_ctx(ctx), m_view(view) {}

static QString dropboxNote()
{
    return QStringLiteral("Bestanden worden in de dropbox gezet.\r"
                          "Als je grote bestanden hebt ( en voor de zekerheid),  \r"
                          "adviseeer ik je om ook alles op USB me te nemen");
}

// The order matters: the link check, the space check and the question all come before
// DeleteLDTDirOnStorageDevice(), so each early return leaves the set already on the medium as it
// was. True means that the store ran, not that every file arrived; failures() tells which did not.
bool TransferStore::run(const StoreSelection &selection)
{
    RunState &st = m_ctx.state;
    const bool dropbox = m_ctx.values.dropbox;
    const QString root = m_ctx.values.mediumRoot;
    if (root.isEmpty()) {
        m_ctx.log.WriteLog(QStringLiteral("Store refused: no medium to store to"));
        m_ctx.messages.show(MsgKind::Warning, st.texts.noMedium, MsgButtons::OK, MsgAnswer::OK);
        return false;
    }
    if (dropbox) {
        if (!files::isDir(root) && !files::makePath(root))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + root);
        m_ctx.messages.information(dropboxNote());
    }
    // Cleared before the first check that can fail, because failed() skips a name it already holds
    // and reportFailures() would otherwise show lines of the previous run.
    m_failures.clear();
    m_summary.clear();
    // A transfer or backup folder that is a link would empty and fill another folder.
    if (const QString link = linkBelow(root, backupFolder(root)); !link.isEmpty()) {
        failed(paths::fileNameOf(link), QStringLiteral("a link on the medium: ") + link, st.texts.reasonLink);
        reportFailures();
        return false;
    }
    // Before anything on the medium is deleted: a set that cannot fit is not begun.
    if (!enoughSpace(root, selection))
        return false;
    m_ctx.log.WriteLog(QStringLiteral("Stored data to: ") + root);

    if (m_ctx.messages.show(MsgKind::Confirmation, overwriteQuestion(m_ctx, root, dropbox), MsgButtons::OKAbort,
                            MsgAnswer::OK)
        != MsgAnswer::OK)
        return false;

    DeleteLDTDirOnStorageDevice(root);
    // Nothing is taken off the data folder, so the set is forced to the medium once, at the end.
    files::FlushBatch batch;

    // Must follow the emptying of the medium: setIni() keeps its object as long as the path is the
    // same, and would otherwise go on with the keys of the set that was there before.
    m_ini.reset();
    m_failures.clear();
    m_summary.clear();
    m_stored.clear();
    m_step = 0;
    if (m_view)
        m_view->progressStart(0, selection.count());
    // The result of the operation is dropped on purpose: a rejected or failed item is still a
    // step, so the position ends at selection.count() whatever happens to the single files.
    const auto walk = [&](const QStringList &items, bool (TransferStore::*op)(const QString &, const QString &)) {
        for (const QString &item : items) {
            (this->*op)(root, item);
            ++m_step;
            if (m_view)
                m_view->progressPosition(m_step, 0, 0);
            m_ctx.messages.processEvents();
        }
    };
    walk(selection.worshipLists, &TransferStore::CopyLDWItem1);
    walk(selection.infoscreens, &TransferStore::CopyLDIItem1);
    walk(selection.powerpoints, &TransferStore::CopyPowerpointItem1);
    walk(selection.exported, &TransferStore::CopyXMLItem1);
    walk(selection.media, &TransferStore::CopyMediaItem1);
    walk(selection.documents, &TransferStore::CopyInfoItem1);

    const QString ini = transferIni(m_ctx.platform, root);
    // storeImage() adds a line to the INI without copying the INI to the backup, so this last copy
    // brings the backup level. It comes before the commit so that it is flushed with the rest. A
    // set of exported items alone writes no INI, and then there is nothing to copy.
    if (files::exists(ini))
        CopyBackupItem1(paths::fileNameOf(ini), transferFolder(root), backupFolder(root));
    files::FlushBatch::Outcome flushed;
    runWithEvents(m_ctx.messages, [&] { flushed = batch.commit(); });
    const QString backup = paths::resolve(backupFolder(root));
    // A copy that did not reach the medium counts as a failure after all. Only a lost transfer
    // copy takes the name out of m_stored; when just the backup is lost, the file is still in the
    // set and is reported as "name (backup)".
    for (const auto &f : std::as_const(flushed.notFlushed)) {
        const bool inBackup = f.target.startsWith(backup);
        failed(paths::fileNameOf(f.target) + (inBackup ? QStringLiteral(" (backup)") : QString()), f.error);
        if (!inBackup)
            m_stored.remove(paths::fileNameOf(f.target));
    }
    // What the window counts: the ticked files this store put in the transfer folder.
    const QString transfer = transferFolder(root);
    m_stored.removeIf([&](const QString &name) { return !files::isFile(transfer + name); });
    if (m_view) {
        m_view->refreshPanels();
        m_view->progressEnd();
    }
    reportFailures();
    return true;
}

// The backup folder decides whether anything is deleted: without one, files already in the
// transfer folder stay. The backup goes first, and if that fails the transfer folder is not
// touched. A failure is shown but does not stop run(), which goes on with what is left.
void TransferStore::DeleteLDTDirOnStorageDevice(const QString &mediumRoot)
{
    const QString transfer = transferFolder(mediumRoot);
    const QString backup = backupFolder(mediumRoot);
    if (!files::exists(transfer) && !files::makePath(transfer))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + transfer);
    if (files::exists(backup)) {
        if (DelTree(m_ctx.platform, backup)) {
            if (!DelTree(m_ctx.platform, transfer))
                m_ctx.messages.plain(QStringLiteral("Transferdirectory not deleted!"));
        } else {
            m_ctx.messages.plain(QStringLiteral("Backupdirectory not deleted!"));
        }
    }
    // Looks at the state after the deletion, so it holds both for a new medium and for one just
    // emptied; in both cases the two folders are made here.
    if (!files::exists(backup)) {
        for (const QString &folder : {transfer, backup}) {
            if (!files::makePath(folder))
                m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
        }
    }
}

// A wrong extension is told at once and is not passed to failed(), so the report at the end does
// not name it. The other panel methods do the same.
bool TransferStore::CopyLDWItem1(const QString &mediumRoot, const QString &name)
{
    if (!hasExtension(name, QStringLiteral(".ldw"))) {
        m_ctx.messages.plain(QStringLiteral("Oeps"));
        return false;
    }
    return copyItem(mediumRoot, name, QStringLiteral("Admin\\worshiplists\\"), IniKeys::List);
}

// Does not use copyItem(), because an infoscreen gets no INI entry of its own but brings its
// background picture along. False can therefore also mean that the infoscreen is stored and only
// its picture or backup failed.
bool TransferStore::CopyLDIItem1(const QString &mediumRoot, const QString &name)
{
    if (!hasExtension(name, QStringLiteral(".ldi"))) {
        m_ctx.messages.plain(QStringLiteral("Oeps"));
        return false;
    }
    if (!checkName(name))
        return false;
    const QString transfer = transferFolder(mediumRoot);
    const auto r = copy(paths::join(m_ctx.values.dataFolder, QStringLiteral("infoscreens\\")) + name, transfer + name,
                        name);
    if (!r.ok) {
        failed(name, r.error);
        return false;
    }
    m_stored.insert(name);
    // Both results are fetched before they are combined, so a failing picture does not keep the
    // infoscreen out of the backup.
    const bool imageOk = storeImage(mediumRoot, name);
    const bool backupOk = CopyBackupItem1(name, transfer, backupFolder(mediumRoot));
    return imageOk && backupOk;
}

bool TransferStore::CopyPowerpointItem1(const QString &mediumRoot, const QString &name)
{
    if (!hasExtension(name, QStringLiteral(".ppt")) && !hasExtension(name, QStringLiteral(".pptx"))) {
        m_ctx.messages.plain(QStringLiteral("Oeps"));
        return false;
    }
    return copyItem(mediumRoot, name, QStringLiteral("PowerPoint\\"), IniKeys::PowerPoint);
}

bool TransferStore::CopyXMLItem1(const QString &mediumRoot, const QString &name)
{
    if (!hasExtension(name, QStringLiteral(".xml"))) {
        m_ctx.messages.plain(QStringLiteral("Oeps"));
        return false;
    }
    // Without INI keys copyItem() skips both the INI entry and the backup of the INI.
    return copyItem(mediumRoot, name, QStringLiteral("Documents\\"), IniKeys::None);
}

// No extension is refused here. A media file can be turned down for its name only: by checkName(),
// or by writeIni() when the INI cannot hold it as a key.
bool TransferStore::CopyMediaItem1(const QString &mediumRoot, const QString &name)
{
    return copyItem(mediumRoot, name, QStringLiteral("Media\\"), IniKeys::Media);
}

// A lock file carries a document's extension and so passes the first test; the second drops it
// without a message and without a failure.
bool TransferStore::CopyInfoItem1(const QString &mediumRoot, const QString &name)
{
    static const char *const accepted[] = {".doc", ".txt", ".pdf", ".docx"};
    bool ok = false;
    for (const char *ext : accepted)
        ok = ok || hasExtension(name, QLatin1String(ext));
    if (!ok) {
        m_ctx.messages.plain(QStringLiteral("Oeps"));
        return false;
    }
    // Office's lock files ("~$report.docx") are not documents.
    if (name.startsWith(u'~'))
        return false;
    return copyItem(mediumRoot, name, QStringLiteral("info\\"), IniKeys::Document);
}

// The callers pass the transfer folder as source, so the backup repeats what is on the medium. The
// suffix keeps a failed backup apart from a failed transfer copy, since failed() takes each name
// once.
bool TransferStore::CopyBackupItem1(const QString &name, const QString &fromFolder, const QString &toFolder)
{
    const auto r = copy(paths::join(fromFolder, name), paths::join(toFolder, name), name);
    m_ctx.messages.processEvents();
    if (!r.ok)
        failed(name + QStringLiteral(" (backup)"), r.error);
    return r.ok;
}

// The path shared by all panels except the infoscreens: check the name, copy, write the INI keys,
// then back up the file and the INI. The name is checked first because it is appended to folder
// paths.
bool TransferStore::copyItem(const QString &mediumRoot, const QString &name, const QString &sourceFolder, IniKeys keys)
{
    if (!checkName(name))
        return false;
    const QString transfer = transferFolder(mediumRoot);
    const auto r = copy(paths::join(m_ctx.values.dataFolder, sourceFolder) + name, transfer + name, name);
    if (!r.ok) {
        failed(name, r.error);
        return false;
    }
    m_stored.insert(name);
    bool ok = writeIni(mediumRoot, keys, name);
    // A failed INI commit also gives false, but leaves the file in place, and the backup is then
    // still made. A media file that is gone was removed by writeIni() because its key was refused.
    if (!ok && keys == IniKeys::Media && !files::exists(transfer + name)) {
        m_stored.remove(name);
        return false; // refused as a key: not stored at all
    }
    // The copy stands before "&& ok" so that it is made even after a failed INI write.
    ok = CopyBackupItem1(name, transfer, backupFolder(mediumRoot)) && ok;
    if (keys != IniKeys::None) {
        const QString ini = transferIni(m_ctx.platform, mediumRoot);
        ok = CopyBackupItem1(paths::fileNameOf(ini), transfer, backupFolder(mediumRoot)) && ok;
    }
    return ok;
}

// The picture loses its folders on the medium, and the INI keeps them: ".\Images\Scenery\kerk.jpg"
// is stored as kerk.jpg, with section and key "kerk.jpg" and value "Images\Scenery\kerk.jpg". An
// infoscreen without a background, or with one outside the data folder, is not a failure. The
// picture is not added to m_stored, which counts ticked files only.
bool TransferStore::storeImage(const QString &mediumRoot, const QString &infoscreen)
{
    const QString value = ExtractImageNaam(paths::join(m_ctx.values.dataFolder, QStringLiteral("infoscreens\\"))
                                           + infoscreen);
    if (value.isEmpty())
        return true;
    // As the set check reads it, so that what it counts as carried is carried.
    const QString relative = backgroundInDataFolder(value, m_ctx.values.dataFolder);
    if (relative.isEmpty()) {
        m_ctx.log.WriteLog(QStringLiteral("Background picture outside the data folder skipped: ") + value
                           + QStringLiteral(" in ") + infoscreen);
        return true;
    }
    const QString imageName = paths::fileNameOf(relative);
    const QString transfer = transferFolder(mediumRoot);
    const auto r = copy(paths::join(m_ctx.values.dataFolder, relative), transfer + imageName, imageName);
    if (!r.ok) {
        failed(imageName, r.error);
        return false;
    }
    IniFile &ini = setIni(mediumRoot);
    ini.beginBatch();
    bool ok = ini.writeString(imageName, imageName, relative);
    // commitBatch() comes first in the expression, so the batch is closed even when writeString()
    // refused the key.
    runWithEvents(m_ctx.messages, [&] { ok = ini.commitBatch() && ok; });
    if (!ok)
        failed(paths::fileNameOf(ini.path()), ini.lastError());
    return CopyBackupItem1(imageName, transfer, backupFolder(mediumRoot)) && ok;
}

// Called after the file itself has been copied. When a media name is refused as a key, that copy
// is removed again, by which copyItem() recognises the refusal. A media name is its own key, so
// each media file has its own line.
bool TransferStore::writeIni(const QString &mediumRoot, IniKeys keys, const QString &name)
{
    if (keys == IniKeys::None)
        return true;
    IniFile &ini = setIni(mediumRoot);
    ini.beginBatch();
    // As the documents write it, so that the projection PC finds it in them.
    ini.writeString(QStringLiteral("DataDir"), QStringLiteral("DataDir"),
                    paths::windowsForm(paths::withTrailingSeparator(m_ctx.values.dataFolder)));
    switch (keys) {
    case IniKeys::List:
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("LDTVersion"), m_ctx.platform.programVersion());
        break;
    case IniKeys::PowerPoint:
        ini.writeString(QStringLiteral("PPT"), QStringLiteral("naam"), name);
        break;
    case IniKeys::Media:
        // Without its key the file never travels: a name the INI cannot hold is a failure.
        if (!ini.writeString(QStringLiteral("Media"), name, name)) {
            failed(name, ini.lastError(), m_ctx.state.texts.reasonIniKey);
            runWithEvents(m_ctx.messages, [&] { (void)ini.commitBatch(); }); // what went before stays
            if (!files::removeFile(transferFolder(mediumRoot) + name))
                m_ctx.log.WriteLog(QStringLiteral("Could not remove ") + transferFolder(mediumRoot) + name);
            return false;
        }
        break;
    case IniKeys::Document:
        ini.writeString(QStringLiteral("info"), QStringLiteral("naam"), name);
        break;
    case IniKeys::None:
        break;
    }
    // The write forces the medium, which a busy disk makes slow: the window runs meanwhile.
    bool committed = false;
    runWithEvents(m_ctx.messages, [&] { committed = ini.commitBatch(); });
    if (committed)
        return true;
    failed(paths::fileNameOf(ini.path()), ini.lastError());
    return false;
}

// The reference points into m_ini and ends when run() resets it or another medium is asked for, so
// callers fetch it anew instead of keeping it.
IniFile &TransferStore::setIni(const QString &mediumRoot)
{
    // Read once per store; each write still reaches the file at once.
    const QString path = transferIni(m_ctx.platform, mediumRoot);
    if (!m_ini || m_ini->path() != path)
        m_ini.emplace(path);
    return *m_ini;
}

// While a copy runs, m_step is still the number of finished items: during the third file the view
// gets 2 together with the bytes of that file. Backup copies pass here too, so the byte count runs
// again within the same step.
files::CopyResult TransferStore::copy(const QString &from, const QString &to, const QString &label)
{
    return copyInBackground(
        m_ctx.messages, [&](const files::CopyProgress &p) { return files::copyVerified(from, to, true, p); },
        [&](qint64 done, qint64 total) {
            m_ctx.messages.progress(label, done, total);
            if (m_view)
                m_view->progressPosition(m_step, done, total);
        });
}

// The first refusal reaches the user with a reason, the second only the log. A name with folder
// parts must not pass, since callers append it to the data and transfer folders.
bool TransferStore::checkName(const QString &name)
{
    // The set is read on Windows PCs too.
    if (!paths::isWindowsFileName(name)) {
        failed(name, QStringLiteral("a name Windows cannot store"), m_ctx.state.texts.reasonWindowsName);
        return false;
    }
    if (!paths::isBareFileName(name)) {
        m_ctx.log.WriteLog(QStringLiteral("Not a plain file name, skipped: ") + name);
        return false;
    }
    return true;
}

namespace {
// Hidden and system files are counted because deleting the tree frees them too; links are left
// out.
qint64 treeSize(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(paths::resolve(folder), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}
} // namespace

// An estimate from the ticked files alone: background pictures and the INI are not in it, and a
// copy that does not fit after all fails by itself.
bool TransferStore::enoughSpace(const QString &mediumRoot, const StoreSelection &selection)
{
    const QString data = m_ctx.values.dataFolder;
    qint64 total = 0;
    // Names that are not bare are refused by checkName() later, so they take no space. A negative
    // size counts as 0 and cannot lower the total.
    const auto add = [&](const QStringList &items, const QString &folder) {
        for (const QString &item : items)
            if (paths::isBareFileName(item))
                total += std::max<qint64>(0, files::size(paths::join(data, folder) + item));
    };
    // These folders must stay the same as those the Copy...Item1 methods read from.
    add(selection.worshipLists, QStringLiteral("Admin\\worshiplists\\"));
    add(selection.infoscreens, QStringLiteral("infoscreens\\"));
    add(selection.powerpoints, QStringLiteral("PowerPoint\\"));
    add(selection.exported, QStringLiteral("Documents\\"));
    add(selection.media, QStringLiteral("Media\\"));
    add(selection.documents, QStringLiteral("info\\"));
    // Example: 300 MB ticked needs 600 MB. With 500 MB free the store is refused, unless a
    // removable drive with a backup folder has at least 100 MB in its transfer folder. Without a
    // backup folder that space does not count, as DeleteLDTDirOnStorageDevice() then deletes
    // nothing.
    const qint64 needed = 2 * total; // the transfer folder and its backup
    qint64 free = m_ctx.platform.freeBytes(mediumRoot);
    if (free < 0 || needed <= free)
        return true; // unknown: each copy still reports what does not fit
    // The set already on a stick is deleted for good before the copies begin.
    if (files::isDir(backupFolder(mediumRoot)) && m_ctx.platform.isRemovableDrive(mediumRoot))
        free += treeSize(transferFolder(mediumRoot));
    if (needed <= free)
        return true;
    m_ctx.log.WriteLog(QStringLiteral("Store refused: %1 bytes needed, %2 bytes free on ").arg(needed).arg(free)
                       + mediumRoot);
    m_ctx.messages.show(MsgKind::Warning,
                        m_ctx.state.texts.notEnoughSpace.arg(sizeText(needed, true), sizeText(free, false),
                                                             paths::withoutTrailingSeparator(mediumRoot)),
                        MsgButtons::OK, MsgAnswer::OK);
    return false;
}

// Every call is logged, but a name enters the lists once, with its first reason. An INI that fails
// for ten files thus gives one line in the report.
void TransferStore::failed(const QString &name, const QString &why, const QString &reason)
{
    m_ctx.log.WriteLog(QStringLiteral("Not stored: ") + name + QStringLiteral(" (") + why + u')');
    if (m_failures.contains(name))
        return;
    m_failures.append(name);
    m_summary.append(reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')');
}

// failed() fills both lists together, so an empty m_failures means an empty m_summary.
void TransferStore::reportFailures()
{
    if (m_failures.isEmpty())
        return;
    m_ctx.messages.show(MsgKind::Warning, m_ctx.state.texts.notStored + u'\r' + m_summary.join(u'\r'), MsgButtons::OK,
                        MsgAnswer::OK);
}

} // namespace carrivane
