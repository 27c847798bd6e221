/*
 * Copies the files of a shown Dropbox folder into the data folder of this PC and opens the
 * documents among them. A preparing call deals with the Dropbox state and the cleanup question;
 * the run itself does not check either. It filters the entries and passes the names through three
 * stages: documents, presentation files, then loose files. The stages are tied together by the
 * handled names in the shared run state, as the last one takes what the first two did not claim,
 * so their order matters. Failures are collected along the way and shown with the report at the
 * end.
 */
#include "transfer/OpenDocuments.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "documents/DocumentRewrite.h"
#include "documents/XmlText.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/Cleanup.h"
#include "transfer/Load.h"

namespace carrivane {

namespace {

const QString kInfoscreenImages = QStringLiteral("images\\InfoscreenImages\\");

// Entries of the list that stand for folders, not files.
bool isFileEntry(const QString &entry)
{
    // The folder marker is matched with its two leading spaces, so a file called "Folder
    // plan.docx" still counts as a file. "Back" is compared after trimming and may have spaces
    // around it.
    return entry.trimmed() != QLatin1String("Back") && !entry.startsWith(QLatin1String("  Folder"));
}

// A link counts as there: the copy refuses it and says so.
bool present(const QString &path) { return files::exists(path) || files::info(path).isSymLink(); }

bool endsWithAny(const QString &name, std::initializer_list<const char *> extensions)
{
    for (const char *e : extensions)
        if (hasExtension(name, QLatin1String(e)))
            return true;
    return false;
}

} // namespace

OpenDocuments::OpenDocuments(TransferContext ctx, std::function<void()> refreshPanels, std::function<void()> refreshAll)
    : m_ctx(ctx), m_refreshPanels(std::move(refreshPanels)), m_refreshAll(std::move(refreshAll))
{
}

// False means that the user chose not to go on with a Dropbox that is not up to date. The cleanup
// question comes after that choice, so nothing is cleaned up for a run that does not take place,
// and it is left out when a cleanup was done recently.
bool OpenDocuments::prepare()
{
    const RunState &st = m_ctx.state;
    // Copied now, material still arriving would be missing without a word: the volunteer
    // chooses between waiting and going on with what is there (a church PC may be offline).
    if (!upToDateOrGoOnAnyway(m_ctx.platform, m_ctx.messages,
                              paths::withoutTrailingSeparator(
                                  paths::join(m_ctx.values.dropboxFolder, st.texts.serviceDatesFolder)),
                              st.texts.copyAnyway)) {
        m_ctx.log.WriteLog(QStringLiteral("Documents not opened: the Dropbox is not up to date"));
        return false;
    }
    if (!m_ctx.state.cleanupRecent)
        askCleanup(m_ctx, m_refreshAll);
    return true;
}

// Even when the folder is unusable or a link, the stages are still called, with an empty list of
// names. The user then gets the notice about no documents and a report, instead of a command that
// seems to do nothing.
OpenDocuments::Result OpenDocuments::run(const QString &shownFolder, const QStringList &entries)
{
    RunState &st = m_ctx.state;
    m_result = {};
    m_summary.clear();
    // Starts empty for each run, unlike handledNames, which keeps the names of earlier runs and
    // loads. The difference between the two is what looseFileStage uses to tell "placed just now"
    // from "placed earlier".
    m_placedNow.clear();
    m_ctx.log.WriteLog(QStringLiteral("Loaded documents from the Dropbox (") + shownFolder + u')');

    QStringList names;
    const QString source = paths::withTrailingSeparator(shownFolder);
    // Without a folder or data folder every path would be taken from the working folder.
    if (!paths::isConfiguredFolder(shownFolder) || !paths::isConfiguredFolder(m_ctx.values.dataFolder)) {
        m_ctx.log.WriteLog(QStringLiteral("No folder to copy from, or no data folder: nothing copied"));
    } else if (const QString link = transferpaths::linkBelow(m_ctx.values.dropboxFolder, source); !link.isEmpty()) {
        // A linked folder in the shared folder would bring in files from anywhere on this PC.
        failed(paths::fileNameOf(link), QStringLiteral("a link in the shared folder: ") + link, st.texts.reasonLink);
    } else {
        for (const QString &entry : entries) {
            if (!isFileEntry(entry))
                continue;
            // Such a lock file is left out with a log line and is no failure; a name that cannot
            // be used is one, and the user sees it in the report.
            if (entry.startsWith(QLatin1String("~$")))
                m_ctx.log.WriteLog(QStringLiteral("Office lock file, not copied: ") + entry);
            else if (paths::isBareFileName(entry) && paths::isWindowsFileName(entry))
                names.append(entry);
            else
                failed(entry, QStringLiteral("a name Windows cannot store"), st.texts.reasonWindowsName);
        }
    }

    documentStage(source, names);
    // Counts the documents that were found, not those that were copied, so this notice does not
    // appear when a document was there but its copy failed.
    if (m_result.documents == 0)
        m_ctx.messages.show(MsgKind::Information, st.texts.noDocumentsToView, MsgButtons::OK, MsgAnswer::OK);

    // Drops the report lines of the document stage: the final report covers the presentation and
    // loose files. Failures of the document stage are kept in m_summary and still appear.
    m_result.report.clear();
    if (paths::isConfiguredFolder(m_ctx.values.dataFolder)) {
        const QString images = paths::join(m_ctx.values.dataFolder, kInfoscreenImages);
        if (!files::isDir(images) && !files::makePath(images))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + images);
    }
    // Has to come before the loose files, because TransferLDI claims the background pictures that
    // would otherwise be taken for loose ones.
    presentationStage(source, names);
    TransferLoad::RemoveDuplicates(st.handledNames);
    looseFileStage(source, names);

    if (m_refreshPanels)
        m_refreshPanels();
    // Tested before the failures are added, so the sentence that nothing was copied can stand
    // above a list of what went wrong.
    if (m_result.report.isEmpty())
        m_result.report = nothingLooseText();
    if (!m_summary.isEmpty())
        m_result.report += u'\r' + st.texts.notCopied + u'\r' + m_summary.join(u'\r');
    m_ctx.messages.show(m_summary.isEmpty() ? MsgKind::Information : MsgKind::Warning, m_result.report, MsgButtons::OK,
                        MsgAnswer::OK);
    // A second message on top of the report, since files in the media folder still need an action
    // by the user before they are shown.
    if (m_result.looseFiles > 0)
        m_ctx.messages.show(MsgKind::Warning, looseFilesWarning(m_result.looseFiles), MsgButtons::OK, MsgAnswer::OK);
    return m_result;
}

// Copies the documents and opens them, each from the place its type calls for. A name that fits
// none of the branches is left for the later stages. The count goes up before the outcome of the
// copy is looked at.
void OpenDocuments::documentStage(const QString &sourceFolder, const QStringList &names)
{
    const QString data = m_ctx.values.dataFolder;
    for (const QString &name : names) {
        const QString upper = name.toUpper();
        // Names beginning with "~" are the lock files of documents open in Word.
        const bool lockFile = name.startsWith(u'~');
        QString toOpen;
        bool copied = false;
        if (upper.endsWith(QLatin1String(".DOC")) && !lockFile) {
            TransferDocs(sourceFolder, name);
            // Opened where it lies, as the team member left it; a link is not followed.
            toOpen = sourceFolder + name;
            // Depends on the source and not on the copy: a .doc is opened from the shared folder,
            // so it can be shown even if copying it to info failed. The other types are opened
            // from their copy and need it to have succeeded.
            copied = files::isFile(toOpen) && !files::info(toOpen).isSymLink();
        } else if (upper.endsWith(QLatin1String(".DOCX")) && !lockFile) {
            copied = TransferDocs(sourceFolder, name);
            toOpen = paths::join(data, QStringLiteral("info\\")) + name;
        } else if (upper.endsWith(QLatin1String(".TXT")) || upper.endsWith(QLatin1String(".PDF"))) {
            copied = TransferDocs(sourceFolder, name);
            toOpen = paths::join(data, QStringLiteral("info\\")) + name;
        } else if (screenMonkeyInstalled()
                   && (upper.endsWith(QLatin1String(".SMZ")) || upper.endsWith(QLatin1String(".SMX")))) {
            copied = TransferMedia(sourceFolder, name);
            toOpen = paths::join(data, QStringLiteral("media\\")) + name;
        } else {
            // Show files also end up here when their program is not installed; not being marked as
            // handled, they are later treated as loose files.
            continue;
        }
        ++m_result.documents;
        // A copy that failed would open last week's document as if it were this one.
        if (copied)
            m_ctx.platform.shellOpen(files::info(toOpen).absoluteFilePath());
    }
}

// The results of the calls are not needed here: place and TransferLDI record successes in the
// report and failures in the summary themselves.
void OpenDocuments::presentationStage(const QString &sourceFolder, const QStringList &names)
{
    for (const QString &name : names) {
        if (hasExtension(name, QStringLiteral(".ldi")))
            TransferLDI(sourceFolder, name);
        else if (endsWithAny(name, {".ppt", ".pptx"}))
            TransferPPT(sourceFolder, name);
        else if (hasExtension(name, QStringLiteral(".ldw")))
            TransferLDW(sourceFolder, name);
        else if (hasExtension(name, QStringLiteral(".xml")))
            TransferXML(sourceFolder, name);
        else if (hasExtension(name, QStringLiteral(".jpg")))
            TransferJPG(sourceFolder, name);
    }
}

// Takes the names that no earlier stage marked as handled and copies them to the media folder,
// pictures to the infoscreen images as well. A background bg.jpg claimed by an infoscreen in this
// run is skipped silently; the same name claimed in an earlier run is skipped with a line in the
// report. Loose files are not marked as handled themselves, so a next run copies them again.
void OpenDocuments::looseFileStage(const QString &sourceFolder, const QStringList &names)
{
    RunState &st = m_ctx.state;
    const QString media = paths::join(m_ctx.values.dataFolder, QStringLiteral("Media\\"));
    const QString images = paths::join(m_ctx.values.dataFolder, QStringLiteral("Images\\InfoscreenImages\\"));
    for (const QString &name : names) {
        const QString from = sourceFolder + name;
        // Compared without regard to case, because an infoscreen may spell the name of its picture
        // differently from the file in the folder.
        if (st.handledNames.contains(name, Qt::CaseInsensitive)) {
            // Placed by a load or an earlier run of this command: this file stays where it is.
            if (!m_placedNow.contains(name, Qt::CaseInsensitive) && present(from)) {
                m_ctx.log.WriteLog(QStringLiteral("Loose file not copied, its name was placed earlier: ") + name);
                m_result.report += name + st.texts.placedEarlier + u'\r';
            }
            continue;
        }
        if (!files::isDir(media) && !files::makePath(media))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + media);
        // Gone since the list was read: nothing to copy.
        if (present(from)) {
            // Replaces a file of that name in the media folder, whereas the copy to the images
            // folder below does not replace anything.
            if (copy(from, media + name, true, name)) {
                if (endsWithAny(name, {".jpg", ".bmp", ".png", ".tif"})) {
                    if (!files::isDir(images) && !files::makePath(images))
                        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + images);
                    // An infoscreen's background of that name stays, as TransferLDI keeps it.
                    if (present(images + name))
                        m_ctx.log.WriteLog(QStringLiteral("Picture kept, not replaced by a loose file: ") + images
                                           + name);
                    else
                        copy(from, images + name, false, name);
                }
                // Counts files that reached the media folder; a failed second copy into the images
                // folder shows up as a failure but does not lower the count.
                ++m_result.looseFiles;
                m_result.report += QStringLiteral("!!!!\r") + name + st.texts.copiedTo
                                   + paths::join(m_ctx.values.dataFolder, QStringLiteral("media")) + u'\r';
            }
        }
        m_ctx.messages.processEvents();
    }
}

// This and the similar methods below just choose the folders: the first is the target below the
// data folder, the second the form shown in the report.
bool OpenDocuments::TransferDocs(const QString &sourceFolder, const QString &name)
{
    return place(sourceFolder, name, QStringLiteral("info\\"), QStringLiteral("info"));
}

bool OpenDocuments::TransferMedia(const QString &sourceFolder, const QString &name)
{
    // The media folder is "Media" wherever it is made; an existing "media" is used as it is.
    const QString media = paths::join(m_ctx.values.dataFolder, QStringLiteral("Media\\"));
    // Made here under its capitalised name before place runs, which would otherwise create it in
    // lower case where the file system tells the two apart.
    if (!files::isDir(media) && !files::makePath(media))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + media);
    return place(sourceFolder, name, QStringLiteral("media\\"), QStringLiteral("Media"));
}

bool OpenDocuments::TransferPPT(const QString &sourceFolder, const QString &name)
{
    return place(sourceFolder, name, QStringLiteral("powerpoint\\"), QStringLiteral("powerpoint"));
}

bool OpenDocuments::TransferLDW(const QString &sourceFolder, const QString &name)
{
    return place(sourceFolder, name, QStringLiteral("Admin\\WorshipLists\\"), QStringLiteral("Admin\\WorshipLists"));
}

bool OpenDocuments::TransferXML(const QString &sourceFolder, const QString &name)
{
    return place(sourceFolder, name, QStringLiteral("Documents\\"), QStringLiteral("Documents"));
}

// Does not mark the name as handled, so a picture that no infoscreen claims still reaches
// looseFileStage.
bool OpenDocuments::TransferJPG(const QString &sourceFolder, const QString &name)
{
    // Pictures go with the infoscreen that shows them, or are loose files.
    Q_UNUSED(sourceFolder);
    Q_UNUSED(name);
    return false;
}

// Copies an infoscreen together with its background picture and then points the copy to the
// picture's new place. The picture reference is read from the source, the rewrite is done on the
// copy, so the file in the shared folder stays as it was. The result tells whether the infoscreen
// was copied; trouble with the picture or the rewrite is recorded as a failure but does not change
// it.
bool OpenDocuments::TransferLDI(const QString &sourceFolder, const QString &name)
{
    if (!hasExtension(name, QStringLiteral(".ldi")) || !paths::isBareFileName(name))
        return false;
    const QString images = paths::join(m_ctx.values.dataFolder, kInfoscreenImages);
    if (!files::isDir(images) && !files::makePath(images))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + images);

    // The picture as the infoscreen names it, often a path on the PC that made it; a linked
    // infoscreen is not read (its copy is refused below).
    const bool linked = files::info(sourceFolder + name).isSymLink();
    const ImageReference reference = linked ? ImageReference() : readImageReference(sourceFolder + name);
    const QString picture = reference.path;
    // Only the last part of the path matters, as the picture is looked for beside the infoscreen:
    // "C:\Foto\kerst.jpg" leads to kerst.jpg in the source folder.
    const QString pictureName = paths::fileNameOf(picture);
    bool pictureUsable = !picture.isEmpty();
    if (pictureUsable && !paths::isBareFileName(pictureName)) {
        m_ctx.log.WriteLog(QStringLiteral("Background picture with an unusable name skipped: ") + picture
                           + QStringLiteral(" in ") + name);
        // The infoscreen itself is still copied, with its reference left as it is.
        pictureUsable = false;
    }
    if (pictureUsable) {
        const QString from = sourceFolder + pictureName;
        const QString to = images + pictureName;
        // A picture already in place is kept: other infoscreens may show it.
        if (!files::exists(to)) {
            if (present(from))
                copy(from, to, false, pictureName);
            else
                failed(pictureName, QStringLiteral("background picture of ") + name + QStringLiteral(" not found"));
        }
        m_ctx.messages.processEvents();
        // Marked even if the picture was missing or its copy failed, which keeps it from being
        // placed in the media folder as a loose file.
        handled(pictureName);
    }

    const bool copied = place(sourceFolder, name, QStringLiteral("infoscreens\\"), QStringLiteral("infoscreens"));
    const QString relative = QStringLiteral(".\\images\\InfoscreenImages\\") + pictureName;
    // Skipped when the reference already has the wanted form, and when the infoscreen was not
    // copied, as an older file of that name could be in the target folder.
    if (copied && pictureUsable && picture != relative) {
        // Only the background value, as it was read (up to the next code, 62): the picture's
        // name may as well be a word of a title or the name of a tag ("Item"). Byte for byte
        // outside it, and replaced in one rename.
        const QString target = paths::join(m_ctx.values.dataFolder, QStringLiteral("infoscreens\\")) + name;
        // The file holds the name as XML text ("Kerst &amp; Nieuwjaar.jpg").
        const QByteArray end = QByteArrayLiteral("&gt;62=");
        // Searches for the value as it was written in the file, not for the decoded path, and
        // encodes the new one the same way. A written "61=C:\Foto\kerst.jpg&gt;62=" becomes
        // "61=.\images\InfoscreenImages\kerst.jpg&gt;62=".
        const RewriteResult r =
            replaceInLines(target, {{"61=" + reference.written + end, "61=" + documents::xml::escape(relative) + end}});
        if (!r.ok)
            failed(name, r.error);
        else if (!r.changed)
            m_ctx.log.WriteLog(QStringLiteral("Background reference not found to rewrite in ") + name);
    }
    return copied;
}

// The shared step behind the Transfer methods: makes the folder, copies with replacement, and
// records the result. The name must be a plain file name; otherwise nothing is copied and it is
// not marked as handled.
bool OpenDocuments::place(const QString &sourceFolder, const QString &name, const QString &targetFolder,
                          const QString &reportFolder)
{
    if (!paths::isBareFileName(name)) {
        m_ctx.log.WriteLog(QStringLiteral("Not a plain file name, skipped: ") + name);
        return false;
    }
    const QString folder = paths::join(m_ctx.values.dataFolder, targetFolder);
    if (!files::isDir(folder) && !files::makePath(folder))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    const bool ok = copy(sourceFolder + name, folder + name, true, name);
    if (ok)
        reportLine(name, reportFolder);
    m_ctx.messages.processEvents();
    // Done for a failed copy too, so that looseFileStage does not put a presentation file or
    // document into the media folder as a substitute. The report line above is limited to
    // successes.
    handled(name);
    return ok;
}

// Copies on the calling thread and keeps the window alive from the progress callback, which
// returns true each time and so does not cancel. A failure is recorded here, so callers need not
// report it again.
bool OpenDocuments::copy(const QString &from, const QString &to, bool replace, const QString &name)
{
    const auto progress = [&](qint64 done, qint64 total) {
        m_ctx.messages.progress(name, done, total);
        m_ctx.messages.processEvents();
        return true;
    };
    // Looked up so that a failure can be explained to the user as a link; other failures show the
    // bare name and leave the cause to the log.
    const bool link = files::info(from).isSymLink();
    const files::CopyResult r = files::copyVerified(from, to, replace, progress);
    if (!r.ok)
        failed(name, r.error, link ? m_ctx.state.texts.reasonLink : QString());
    return r.ok;
}

// Both lists must grow together: with the name in handledNames alone, looseFileStage would report
// a file of this very run as placed earlier.
void OpenDocuments::handled(const QString &name)
{
    m_ctx.state.handledNames.append(name);
    m_placedNow.append(name);
}

void OpenDocuments::reportLine(const QString &name, const QString &folder)
{
    m_result.report += name + m_ctx.state.texts.copiedTo + paths::join(m_ctx.values.dataFolder, folder) + u'\r';
}

// Logs each failure, also a repeated one, but lists a name once for the user, with the reason of
// its first failure.
void OpenDocuments::failed(const QString &name, const QString &why, const QString &reason)
{
    m_ctx.log.WriteLog(QStringLiteral("Not copied: ") + name + QStringLiteral(" (") + why + u')');
    if (m_result.failures.contains(name))
        return;
    m_result.failures.append(name);
    m_summary.append(reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')');
}

// An empty version and the literal text "Not installed." both count as absent. The comparison is
// exact, full stop included.
bool OpenDocuments::screenMonkeyInstalled() const
{
    const QString v = m_ctx.state.screenMonkeyVersion;
    return !v.isEmpty() && v != QLatin1String("Not installed.");
}

// Used when neither the presentation stage nor the loose file stage wrote a report line. Documents
// may have been copied all the same, as their lines are cleared before.
QString OpenDocuments::nothingLooseText()
{
    return QStringLiteral("Er zijn geen losse bestanden naar de Lumidra folders gekopieerd.");
}

QString OpenDocuments::looseFilesWarning(int count)
{
    return QStringLiteral("Je hebt dus nu gezien dat er ") + QString::number(count)
           + QStringLiteral(" bestanden in de MEDIA folder geplaatst zijn, die hetzij via ScreenMonley getoond moeten "
                            "worden, dan wel dat je ZELF er nog een Infoscreen voor moet maken");
}

} // namespace carrivane
