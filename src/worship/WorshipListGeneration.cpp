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

namespace carrivane {

namespace {

using documents::BuiltInTemplate;
using documents::LumedraDocument;

const QByteArray kBareDeclaration = "<?xml version=\"1.0\"?>";
const QByteArray kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A name from the shared defaults file names a document in the shared folder and nothing
// else: other team members write that file.
QString sharedDocument(const QString &sharedFolder, const QString &name)
{
    if (name.isEmpty() || !paths::isBareFileName(name) || !paths::isConfiguredFolder(sharedFolder))
        return {};
    const QString path = paths::join(sharedFolder, name);
    return files::isFile(path) ? path : QString();
}

// Whether `path` lies inside `folder` once "." and ".." are resolved.
bool liesInside(const QString &path, const QString &folder)
{
    if (!paths::isConfiguredFolder(folder) || QDir::isRelativePath(QDir::fromNativeSeparators(path)))
        return false;
    const QString inner = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString outer = QDir::cleanPath(QDir::fromNativeSeparators(folder)) + u'/';
    return inner.startsWith(outer, Qt::CaseInsensitive);
}

// The template whose list header the new list takes: by name in the shared folder, or a
// template the administrator picked inside the data folder.
QString templateDocument(const WorshipListSetup &setup)
{
    const QString shared = sharedDocument(setup.sharedFolder, setup.defaultTemplate);
    if (!shared.isEmpty() || setup.defaultTemplate.isEmpty())
        return shared;
    const QString path = paths::resolve(QDir::fromNativeSeparators(setup.defaultTemplate));
    return liesInside(path, setup.dataFolder) && files::isFile(path) ? path : QString();
}

bool loadOrBuiltIn(LumedraDocument &doc, const QString &path, BuiltInTemplate fallback, QString &error)
{
    const documents::DocumentResult r = path.isEmpty() ? loadBuiltInTemplate(doc, fallback) : doc.load(path);
    if (!r.ok)
        error = r.error;
    return r.ok;
}

// What is written of a document, once a standard XML reader has accepted it.
bool checkedText(const LumedraDocument &doc, const QString &target, QByteArray &bytes, QString &error)
{
    const documents::DocumentResult r = doc.checkedText(bytes, QDir::toNativeSeparators(target));
    if (!r.ok)
        error = r.error;
    return r.ok;
}

QByteArray withUtf8Declaration(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    bool changed = false;
    for (QByteArray &line : lines) {
        const bool cr = line.endsWith('\r');
        if ((cr ? line.chopped(1) : line) == kBareDeclaration) {
            line = kUtf8Declaration + (cr ? "\r" : "");
            changed = true;
        }
    }
    return changed ? lines.join('\n') : text;
}

struct PendingFile {
    QString target;
    QByteArray bytes;
    QString temporary;
};

// Writes every file beside its target, then renames them into place in order; the last
// one is the list, so it never points at screens that are not there yet.
bool putInPlace(QList<PendingFile> &pending, QStringList &written, QString &error)
{
    for (const PendingFile &f : pending) {
        const QString folder = paths::folderPartOf(f.target);
        if (!files::isDir(folder)) {
            error = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    auto dropTemporaries = [&pending] {
        for (const PendingFile &f : pending)
            if (!f.temporary.isEmpty() && files::exists(f.temporary))
                (void)files::removeFile(f.temporary);
    };
    for (PendingFile &f : pending) {
        f.temporary = files::temporaryNameFor(f.target);
        if (!files::writeAtomically(f.temporary, f.bytes)) {
            error = QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(f.target));
            dropTemporaries();
            return false;
        }
    }
    for (PendingFile &f : pending) {
        if (!files::rename(f.temporary, f.target, true)) {
            error = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(f.target));
            dropTemporaries();
            return false;
        }
        f.temporary.clear();
        written.append(f.target);
    }
    return true;
}

} // namespace

bool readingGiven(const QString &passage) { return passage != QStringView(kEmptyPassage); }

QString longDateTitle(const QString &prefix, const QDate &serviceDate, const QLocale &locale)
{
    if (!prefix.isEmpty())
        return prefix + u' ' + QString::number(serviceDate.year()).rightJustified(4, u'0');
    QString title = locale.toString(serviceDate, QLocale::LongFormat);
    if (!title.isEmpty() && title.front() >= u'a' && title.front() <= u'z')
        title[0] = QChar(title.front().unicode() - u'a' + u'A');
    return title;
}

QStringList songListLines(const QStringList &songs, const std::array<std::optional<QString>, 3> &readingShortTexts)
{
    const bool r1 = readingShortTexts[0].has_value(), r2 = readingShortTexts[1].has_value(),
               r3 = readingShortTexts[2].has_value();
    const qsizetype given = qsizetype(r1) + qsizetype(r2) + qsizetype(r3);
    QStringList lines = songs;
    const qsizetype n = songs.size() + given;
    if (songs.size() < 10 && n <= 10)
        for (qsizetype i = 0; i < 11 - n; ++i)
            lines.append(QStringLiteral(" "));
    lines.insert(qMin<qsizetype>(8, lines.size()), QStringLiteral("[region 2]"));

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

WorshipListResult generateWorshipList(const WorshipListRequest &request, const WorshipListSetup &setup,
                                      const BibleDatabase &bibles)
{
    namespace Liturgie = documents::LiturgieXML;
    namespace Screen = documents::infoscreen;
    WorshipListResult out;
    const QDate date = parseServiceDate(request.serviceDate);
    if (!date.isValid()) {
        out.error = QStringLiteral("\"%1\" is no service date").arg(request.serviceDate);
        return out;
    }
    out.serviceTime = serviceTimeText(request.timeSlot);
    const GeneratedFileNames names = generatedFileNames(setup.dataFolder, setup.language, date, request.timeSlot,
                                                        setup.holidays);
    const QString title = longDateTitle(holidayPrefix(setup.language, date, setup.holidays), date, setup.locale);

    // The list header of the team's template.
    QString header;
    if (const QString t = templateDocument(setup); !t.isEmpty()) {
        LumedraDocument tpl;
        if (!loadOrBuiltIn(tpl, t, BuiltInTemplate::WorshipList, out.error))
            return out;
        header = documents::DefaultTemplate::TXMLLumedraType(tpl).ListItem().ListHeader().FormatData();
    }

    LumedraDocument list;
    if (!loadOrBuiltIn(list, sharedDocument(setup.sharedFolder, setup.defaultWorshipFile), BuiltInTemplate::WorshipList,
                       out.error))
        return out;
    const Liturgie::TXMLListItemType listItem = Liturgie::TXMLLumedraType(list).ListItem();
    if (!header.isEmpty())
        listItem.ListHeader().setFormatData(header);

    LumedraDocument songList;
    if (request.songListScreen) {
        if (!loadOrBuiltIn(songList, sharedDocument(setup.sharedFolder, setup.defaultInfoscreenSongList),
                           BuiltInTemplate::SongList, out.error))
            return out;
        const Screen::TXMLItemType item = Screen::TXMLLumedraType(songList).Item();
        item.setItemID(paths::windowsForm(names.songListId));
        item.setTitle1(title);
    }

    QList<PendingFile> pending;
    std::array<std::optional<MySchriftlezingRec>, 3> readings;
    const QString bibleFile = paths::join(setup.dataFolder, QStringLiteral("HolyBibles\\")) + request.bibleFileName;
    const LastVerseLookup lastVerse = [&](int book, int chapter) -> BibleResult<std::optional<int>> {
        // The version's file name comes from the Bible list; it names a file in HolyBibles only.
        if (!paths::isBareFileName(request.bibleFileName))
            return {{},
                    BibleReadError{BibleReadError::Kind::Missing, QDir::toNativeSeparators(bibleFile),
                                   QStringLiteral("not a file name")}};
        return bibles.lastVerse(bibleFile, book, chapter);
    };
    for (size_t k = 0; k < 3; ++k) {
        const ReadingEntry &entry = request.readings[k];
        if (!readingGiven(entry.passage))
            continue;
        const auto parsed = parseReading({entry.passage, request.bibleName, request.bibleFileName, entry.bookNumber,
                                          entry.bookName},
                                         lastVerse);
        if (parsed.error) {
            out.bibleError = parsed.error;
            out.error = parsed.error->text();
            return out;
        }
        readings[k] = parsed.value;
        LumedraDocument screen;
        if (!loadOrBuiltIn(screen, {}, BuiltInTemplate::Reading, out.error))
            return out;
        const Screen::TXMLItemType item = Screen::TXMLLumedraType(screen).Item();
        item.setItemID(paths::windowsForm(names.readings[k]));
        item.setContents(QStringLiteral("\r \r") + parsed.value.displayText + QStringLiteral("\r\r"));
        QByteArray bytes;
        if (!checkedText(screen, names.readings[k], bytes, out.error))
            return out;
        pending.append({names.readings[k], bytes, {}});
        out.readingFiles[k] = names.readings[k];
    }

    if (request.songListScreen) {
        std::array<std::optional<QString>, 3> shortTexts;
        for (size_t k = 0; k < 3; ++k)
            if (readings[k])
                shortTexts[k] = readings[k]->shortText;
        QString contents;
        for (const QString &line : songListLines(request.songs, shortTexts))
            contents += line + u'\r';
        Screen::TXMLLumedraType(songList).Item().setContents(contents);
        QByteArray bytes;
        if (!checkedText(songList, names.songList, bytes, out.error))
            return out;
        pending.prepend({names.songList, bytes, {}});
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
        const Liturgie::TXMLItemType bible = listItem.Item().add();
        bible.setItemID(readings[k]->passageReference);
        bible.setTitle1(readings[k]->displayText);
        bible.setFolder({});
        bible.setFormatData(documents::bibleEntryFormatData());
    }
    QByteArray listBytes;
    if (!checkedText(list, names.worshipList, listBytes, out.error))
        return out;
    pending.append({names.worshipList, withUtf8Declaration(listBytes), {}});

    if (!putInPlace(pending, out.written, out.error))
        return out;
    out.listFile = names.worshipList;
    if (!UpdateLDWFile(names.worshipList)) {
        out.error = QStringLiteral("%1 cannot be rewritten").arg(QDir::toNativeSeparators(names.worshipList));
        return out;
    }
    out.ok = true;
    return out;
}

bool UpdateLDWFile(const QString &path)
{
    if (!path.toLower().endsWith(QLatin1String(".ldw")) || !files::isFile(path))
        return true;
    QByteArray text;
    if (!files::readAll(path, text))
        return false;
    const QByteArray repaired = withUtf8Declaration(text);
    return repaired == text || files::writeAtomically(path, repaired);
}

} // namespace carrivane
