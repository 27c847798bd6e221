/*
 * Makes the documents of one service in memory and then swaps them into place as one set.
 * generateWorshipList checks the date and the readings, starts each document from a shared default
 * or a built-in template, fills it, and queues the finished bytes as a PendingFile. putInPlace
 * works through that queue, and its order is the order of placing: the songlist is put in front,
 * the readings follow and the list is added at the end. Problems travel back as a GenerationError,
 * and the first one ends the run. The one changeable value kept between calls is the hook
 * g_beforePlacing. UpdateLDWFile applies the same declaration repair to a list already on disk.
 */
#include "worship/WorshipListGeneration.h"

#include "core/Calendar.h"
#include "documents/BuiltInTemplates.h"
#include "documents/DefaultTemplate.h"
#include "documents/FormatDataStrings.h"
#include "documents/Infoscreen.h"
#include "documents/LiturgieXML.h"
#include "documents/LumedraDocument.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "worship/GeneratedFileNames.h"

#include <QDir>
#include <QFile>

namespace carrivane {

namespace {

using documents::BuiltInTemplate;
using documents::LumedraDocument;
using Failure = GenerationError::Kind;

const QByteArray kBareDeclaration = "<?xml version=\"1.0\"?>";
const QByteArray kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Asked by putInPlace before each rename when it is set; empty means that no question is asked. It
// is one value for the whole process, so a hook stays in force for later runs until it is
// replaced.
std::function<bool(const QString &)> g_beforePlacing;

GenerationError failure(Failure kind, const QString &file, const QString &detail = {})
{
    GenerationError e;
    e.kind = kind;
    e.file = QDir::toNativeSeparators(file);
    e.detail = detail;
    return e;
}

// A shared default document to start from: empty when none is named or there is none.
struct SharedSource {
    // Three states matter to the callers: a path to load, an error that stops the run, or neither,
    // which means falling back to a built-in template or leaving the step out.
    QString path;
    std::optional<GenerationError> error;
};

// The team's documents are followed, never a link among them: it could lead anywhere.
SharedSource existingDocument(const QString &path)
{
    // A link is reported as an error and not as an absent document, so the run stops instead of
    // quietly going on with the built-in template.
    if (files::info(path).isSymLink())
        return {{}, failure(Failure::SharedDocument, path, QStringLiteral("it is a link, which is not followed"))};
    // A named document that is not there is no error: the empty path lets the caller fall back.
    return {files::isFile(path) ? path : QString(), {}};
}

// A name from the shared defaults file names a document in the shared folder and nothing
// else: other team members write that file.
SharedSource sharedDocument(const QString &sharedFolder, const QString &name)
{
    // The name must be bare, without a folder part, before it is joined. Otherwise something like
    // "../x" could lead out of the shared folder.
    if (name.isEmpty() || !paths::isBareFileName(name) || !paths::isConfiguredFolder(sharedFolder))
        return {};
    return existingDocument(paths::join(sharedFolder, name));
}

// Whether `path` lies inside `folder` once "." and ".." are resolved.
bool liesInside(const QString &path, const QString &folder)
{
    // A relative path has no fixed place to compare with the folder, so it counts as outside.
    if (!paths::isConfiguredFolder(folder) || QDir::isRelativePath(QDir::fromNativeSeparators(path)))
        return false;
    const QString inner = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // The closing slash makes the comparison stop at a folder boundary: with the folder "C:/data",
    // "C:/data/a.ldw" is inside, but "C:/database/a.ldw" is not.
    const QString outer = QDir::cleanPath(QDir::fromNativeSeparators(folder)) + u'/';
    return inner.startsWith(outer, Qt::CaseInsensitive);
}

// The template whose list header the new list takes: by name in the shared folder, or a
// template the administrator picked inside the data folder.
SharedSource templateDocument(const WorshipListSetup &setup)
{
    const SharedSource shared = sharedDocument(setup.sharedFolder, setup.defaultTemplate);
    // A document found in the shared folder, a link error or an empty setting settles it here.
    // Only a setting that gave nothing there is tried as a path of its own.
    if (!shared.path.isEmpty() || shared.error || setup.defaultTemplate.isEmpty())
        return shared;
    const QString path = paths::resolve(QDir::fromNativeSeparators(setup.defaultTemplate));
    // A path outside the data folder gives the empty source, and the new list then keeps the
    // header of the document it starts from.
    return liesInside(path, setup.dataFolder) ? existingDocument(path) : SharedSource{};
}

// Fills `doc` from the source or, when that has no path, from the built-in template. No value
// means success, so callers can write "if (auto e = ...)" and hand the error on.
std::optional<GenerationError> loadOrBuiltIn(LumedraDocument &doc, const SharedSource &source, BuiltInTemplate fallback)
{
    // The source's own error comes first: its path is empty too, and would otherwise pick the
    // fallback.
    if (source.error)
        return source.error;
    const documents::DocumentResult r = source.path.isEmpty() ? loadBuiltInTemplate(doc, fallback)
                                                              : doc.load(source.path);
    if (r.ok)
        return std::nullopt;
    return failure(Failure::SharedDocument, source.path, r.error);
}

// What is written of a document, once a standard XML reader has accepted it.
std::optional<GenerationError> checkedText(const LumedraDocument &doc, const QString &target, QByteArray &bytes)
{
    const documents::DocumentResult r = doc.checkedText(bytes, QDir::toNativeSeparators(target));
    if (r.ok)
        return std::nullopt;
    return failure(Failure::NotXml, target, r.error);
}

// Replaces lines that are exactly the declaration without an encoding, and leaves other text as it
// is. A declaration that already names an encoding, or that shares its line with an element, does
// not match.
QByteArray withUtf8Declaration(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    bool changed = false;
    for (QByteArray &line : lines) {
        // Splitting at "\n" leaves the "\r" of a Windows line end on the line. It is set aside for
        // the comparison and added again, so the file keeps its line ends.
        const bool cr = line.endsWith('\r');
        if ((cr ? line.chopped(1) : line) == kBareDeclaration) {
            line = kUtf8Declaration + (cr ? "\r" : "");
            changed = true;
        }
    }
    return changed ? lines.join('\n') : text;
}

// One file on its way to disk. `temporary` is filled while the new bytes wait beside the target
// and is cleared once they are renamed; `placed` then marks the file as one that putBack has to
// undo.
struct PendingFile {
    QString target;
    QByteArray bytes;
    QString temporary;
    std::optional<QByteArray> previous; // the earlier run's file, to put back
    QDateTime previousTime;
    bool placed = false;
};

// Puts what an earlier run left back as it was (its time too: the week selection goes by
// it); a file this run added goes. Returns the files that could not be put back.
QStringList putBack(QList<PendingFile> &pending)
{
    QStringList failed;
    // Undoes in reverse order, so the list, which is placed last, would go before the screens it
    // points at.
    for (auto f = pending.rbegin(); f != pending.rend(); ++f) {
        if (!f->placed)
            continue;
        bool ok = false;
        // No remembered bytes means that the target did not exist before this run, so undoing is
        // removing it.
        if (!f->previous) {
            ok = files::removeFile(f->target);
        } else if (files::writeAtomically(f->target, *f->previous)) {
            // Writing the old bytes gives the file a new time, so the earlier one is set
            // afterwards. Failing to set it does not count as a failure to put back, since the
            // contents are right.
            QFile file(paths::resolve(f->target));
            ok = true;
            if (file.open(QIODevice::ReadWrite))
                (void)file.setFileTime(f->previousTime, QFileDevice::FileModificationTime);
        }
        if (!ok)
            failed.append(QDir::toNativeSeparators(f->target));
        f->placed = false;
    }
    return failed;
}

// Writes every file beside its target, then renames them into place in order; the last
// one is the list, so it never points at screens that are not there yet. When one cannot
// be placed, the ones placed before it are put back.
std::optional<GenerationError> putInPlace(QList<PendingFile> &pending, QStringList &written)
{
    // All folders are checked before any temporary file is written, so a missing one leaves
    // nothing to tidy up.
    for (const PendingFile &f : pending) {
        const QString folder = paths::folderPartOf(f.target);
        if (!files::isDir(folder))
            return failure(Failure::FolderMissing, paths::withoutTrailingSeparator(folder));
    }
    // What an earlier run left is kept in memory, to put back should a later file fail.
    for (PendingFile &f : pending) {
        const QFileInfo old = files::info(f.target);
        // exists() follows a link and is false for one whose target is gone, so a dangling link
        // has to be asked for separately. It is then refused below instead of being taken for a
        // free name.
        if (!old.exists() && !old.isSymLink())
            continue;
        QByteArray bytes;
        if (old.isSymLink() || !old.isFile())
            return failure(Failure::CannotReplace, f.target, QStringLiteral("it is not a file"));
        // As the Windows calls leave a write-protected file, so do we.
        if (!old.isWritable())
            return failure(Failure::CannotReplace, f.target, QStringLiteral("it is write-protected"));
        if (!files::readAll(f.target, bytes))
            return failure(Failure::CannotReplace, f.target, QStringLiteral("it cannot be read"));
        f.previous = bytes;
        f.previousTime = old.lastModified();
    }
    // Goes over the whole queue, but passes by entries whose name is still empty or was cleared
    // after their rename.
    auto dropTemporaries = [&pending] {
        for (const PendingFile &f : pending)
            if (!f.temporary.isEmpty() && files::exists(f.temporary))
                (void)files::removeFile(f.temporary);
    };
    for (PendingFile &f : pending) {
        // The name is noted before writing, so that dropTemporaries also finds what a failed write
        // may have left.
        f.temporary = files::temporaryNameFor(f.target);
        if (!files::writeAtomically(f.temporary, f.bytes)) {
            dropTemporaries();
            return failure(Failure::CannotWrite, f.target);
        }
    }
    // From here on the targets change. A refusal by the hook is handled just like a failed rename.
    for (PendingFile &f : pending) {
        if ((g_beforePlacing && !g_beforePlacing(f.target)) || !files::rename(f.temporary, f.target, true)) {
            GenerationError e = failure(Failure::CannotReplace, f.target);
            dropTemporaries();
            // The file that failed is not yet marked as placed, so putBack touches just the ones
            // before it.
            e.notPutBack = putBack(pending);
            return e;
        }
        f.temporary.clear();
        f.placed = true;
    }
    // `written` is filled after the last rename, so a failed run reports no file as written.
    for (const PendingFile &f : pending)
        written.append(f.target);
    return std::nullopt;
}

} // namespace

// With a prefix the day and month are left out: "Pasen" and a date in 2025 give "Pasen 2025". The
// year is padded to four digits.
QString longDateTitle(const QString &prefix, const QDate &serviceDate, const QLocale &locale)
{
    if (!prefix.isEmpty())
        return prefix + u' ' + QString::number(serviceDate.year()).rightJustified(4, u'0');
    QString title = locale.toString(serviceDate, QLocale::LongFormat);
    // Some locales begin the long date with a small letter, as in "zondag". Just a to z is raised
    // here; any other first character stays.
    if (!title.isEmpty() && title.front() >= u'a' && title.front() <= u'z')
        title[0] = QChar(title.front().unicode() - u'a' + u'A');
    return title;
}

// Lays out the screen by line position, so the padding must come before the marker is inserted and
// the readings after it.
QStringList songListLines(const QStringList &songs, const std::array<std::optional<QString>, 3> &readingShortTexts)
{
    const bool r1 = readingShortTexts[0].has_value(), r2 = readingShortTexts[1].has_value(),
               r3 = readingShortTexts[2].has_value();
    const qsizetype given = qsizetype(r1) + qsizetype(r2) + qsizetype(r3);
    QStringList lines = songs;
    const qsizetype n = songs.size() + given;
    // With 5 songs and 2 readings n is 7, so 4 blanks bring the songs to 9 lines. With 9 songs and
    // 2 readings n is 11 and nothing is added.
    if (songs.size() < 10 && n <= 10)
        for (qsizetype i = 0; i < 11 - n; ++i)
            lines.append(QStringLiteral(" "));
    // Index 8 is the ninth line. There are always at least 8 lines by now: padding brings them to
    // 11 less the readings given, and without padding there are 8 songs or more.
    lines.insert(qMin<qsizetype>(8, lines.size()), QStringLiteral("[region 2]"));

    // In each of the three cases blanks and readings together make four lines, so the last reading
    // ends at the same distance below the songs.
    int blanks = 0, shown = 0;
    if (r1 && !r2 && !r3) {
        blanks = 3;
        shown = 1;
    } else if (r1 && r2 && !r3) {
        blanks = 2;
        shown = 2;
    } else if (r1 && r2 && r3) {
        blanks = 1;
        shown = 3;
    }
    for (int i = 0; i < blanks; ++i)
        lines.append(QStringLiteral(" "));
    for (int k = 0; k < shown; ++k)
        lines.append(*readingShortTexts[size_t(k)]);
    return lines;
}

// Nothing is written before putInPlace at the end, so every earlier return leaves the disk as it
// was.
WorshipListResult generateWorshipList(const WorshipListRequest &request, const WorshipListSetup &setup,
                                      const BibleDatabase &bibles)
{
    namespace Liturgie = documents::LiturgieXML;
    namespace Screen = documents::infoscreen;
    WorshipListResult out;
    // Set before `fail` can run, because the error text names the service time.
    out.serviceTime = serviceTimeText(request.timeSlot);
    const auto fail = [&out](GenerationError e) {
        // The text is made before the error is moved into the result, as the move may empty it.
        out.error = e.text(QStringLiteral("UK"), out.serviceTime);
        out.failure = std::move(e);
        return out;
    };
    const QDate date = parseServiceDate(request.serviceDate);
    if (!date.isValid()) {
        GenerationError e;
        e.kind = Failure::NoServiceDate;
        e.file = request.serviceDate;
        return fail(e);
    }
    const GeneratedFileNames names = generatedFileNames(setup.dataFolder, setup.language, date, request.timeSlot,
                                                        setup.holidays);
    const QString title = longDateTitle(holidayPrefix(setup.language, date, setup.holidays), date, setup.locale);

    // No list from a Bible that was not read: every reading is checked before anything is made.
    const CheckedReadings checked = checkReadings(request.readings, setup.dataFolder, request.bibleFileName,
                                                  request.bibleName, bibles);
    if (checked.problem) {
        GenerationError e;
        e.kind = Failure::Reading;
        e.reading = checked.problem;
        return fail(e);
    }
    const auto &readings = checked.records;

    // The list header of the team's template.
    QString header;
    // Without a template document this step is skipped, and the header of the list's own starting
    // document stays.
    if (const SharedSource t = templateDocument(setup); !t.path.isEmpty() || t.error) {
        LumedraDocument tpl;
        if (auto e = loadOrBuiltIn(tpl, t, BuiltInTemplate::WorshipList))
            return fail(*e);
        header = documents::DefaultTemplate::TXMLLumedraType(tpl).ListItem().ListHeader().FormatData();
    }

    LumedraDocument list;
    if (auto e = loadOrBuiltIn(list, sharedDocument(setup.sharedFolder, setup.defaultWorshipFile),
                               BuiltInTemplate::WorshipList))
        return fail(*e);
    // listItem refers into `list`: the header set here and the entries added further down end up
    // in that document.
    const Liturgie::TXMLListItemType listItem = Liturgie::TXMLLumedraType(list).ListItem();
    if (!header.isEmpty())
        listItem.ListHeader().setFormatData(header);

    // Loaded before the readings are made but filled after them, since its contents need their
    // short texts.
    LumedraDocument songList;
    if (request.songListScreen) {
        if (auto e = loadOrBuiltIn(songList, sharedDocument(setup.sharedFolder, setup.defaultInfoscreenSongList),
                                   BuiltInTemplate::SongList))
            return fail(*e);
        const Screen::TXMLItemType item = Screen::TXMLLumedraType(songList).Item();
        item.setItemID(paths::windowsForm(names.songListId));
        item.setTitle1(title);
    }

    QList<PendingFile> pending;
    for (size_t k = 0; k < 3; ++k) {
        if (!readings[k])
            continue;
        LumedraDocument screen;
        // The empty source means that a reading screen starts from the built-in template; there is
        // no shared default for it.
        if (auto e = loadOrBuiltIn(screen, {}, BuiltInTemplate::Reading))
            return fail(*e);
        const Screen::TXMLItemType item = Screen::TXMLLumedraType(screen).Item();
        item.setItemID(paths::windowsForm(names.readings[k]));
        item.setContents(QStringLiteral("\r \r") + readings[k]->displayText + QStringLiteral("\r\r"));
        QByteArray bytes;
        if (auto e = checkedText(screen, names.readings[k], bytes))
            return fail(*e);
        pending.append({names.readings[k], bytes, {}, {}, {}, false});
        out.readingFiles[k] = names.readings[k];
    }

    if (request.songListScreen) {
        std::array<std::optional<QString>, 3> shortTexts;
        for (size_t k = 0; k < 3; ++k)
            if (readings[k])
                shortTexts[k] = readings[k]->shortText;
        QString contents;
        // Each line ends in "\r", the last one included.
        for (const QString &line : songListLines(request.songs, shortTexts))
            contents += line + u'\r';
        Screen::TXMLLumedraType(songList).Item().setContents(contents);
        QByteArray bytes;
        if (auto e = checkedText(songList, names.songList, bytes))
            return fail(*e);
        // Put in front, so that the songlist is placed before the reading screens.
        pending.prepend({names.songList, bytes, {}, {}, {}, false});
        out.songListFile = names.songList;

        // The songlist screen is shown once per song and twice around them.
        for (qsizetype i = 0; i < request.songs.size() + 2; ++i) {
            const Liturgie::TXMLItemType e = listItem.Item().add();
            e.setItemID(QStringLiteral("I1"));
            e.setTitle1(paths::windowsForm(names.songList));
            e.setFolder({});
            e.setFormatData({});
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        if (!readings[k])
            continue;
        const Liturgie::TXMLItemType screen = listItem.Item().add();
        screen.setItemID(QStringLiteral("I1"));
        screen.setTitle1(paths::windowsForm(names.readings[k]));
        screen.setFolder({});
        screen.setFormatData({});
        // Each reading gets two entries in a row: its infoscreen and then the Bible passage
        // itself.
        const Liturgie::TXMLItemType bible = listItem.Item().add();
        bible.setItemID(readings[k]->passageReference);
        bible.setTitle1(readings[k]->displayText);
        bible.setFolder({});
        bible.setFormatData(documents::bibleEntryFormatData());
    }
    QByteArray listBytes;
    if (auto e = checkedText(list, names.worshipList, listBytes))
        return fail(*e);
    // Added last, so the list is renamed when all its screens are in place. Its declaration is
    // completed after the XML check.
    pending.append({names.worshipList, withUtf8Declaration(listBytes), {}, {}, {}, false});

    if (auto e = putInPlace(pending, out.written)) {
        // The names were noted while the documents were being made, so they are taken back when
        // placing fails.
        out.readingFiles = {};
        out.songListFile.clear();
        return fail(*e);
    }
    out.listFile = names.worshipList;
    out.ok = true;
    return out;
}

bool UpdateLDWFile(const QString &path)
{
    // Another kind of file or an absent one is no failure, as there is nothing to repair. The
    // ending is compared without regard to case.
    if (!path.toLower().endsWith(QLatin1String(".ldw")) || !files::isFile(path))
        return true;
    QByteArray text;
    if (!files::readAll(path, text))
        return false;
    const QByteArray repaired = withUtf8Declaration(text);
    // An unchanged text is not written again, so the file keeps its modification time.
    return repaired == text || files::writeAtomically(path, repaired);
}

namespace testing {
void setBeforePlacing(std::function<bool(const QString &target)> hook) { g_beforePlacing = std::move(hook); }
} // namespace testing

} // namespace carrivane
