/*
 * Checks the readings typed for a service against the chosen Bible, before they go into a list.
 * checkReadings() takes them in order, skips those left blank, and tests version, book, chapter,
 * verses and order, each step relying on the ones before it. The first failure ends the check with
 * a ReadingProblem, whose text() later words it for the user. Bible answers are kept for the
 * length of one call, so the checks here and parseReading() share them through the same lookup.
 */
#include "worship/ReadingCheck.h"

#include "platform/Paths.h"
#include "worship/ByLanguage.h"

#include <QDir>
#include <QHash>

#include <array>

namespace carrivane {

namespace {

// The book box's text while nothing is chosen; it must not be reported as an unknown book.
const QString kBookPlaceholder = QStringLiteral("Bijbelboek");

// One language's texts, in the order of ReadingProblem::Kind with the book's two cases.
// %1 is the reading's number.
struct ProblemTexts {
    const char *noVersion;
    const char *noBook;
    const char *unknownBook; // %2 the book
    const char *noChapter;
    const char *noSuchChapter; // %2 the book, %3 the chapter
    const char *noSuchVerse;   // %2 the book, %3 the chapter, %4 its verses, %5 the verse
    const char *reversed;      // %2 the passage
};

constexpr ProblemTexts kEnglish{
    "No Bible version is chosen for the readings. Choose a Bible version.",
    "Reading %1 has no book. Choose its book from the list.",
    "Reading %1: \"%2\" is not a book of this Bible version. Choose its book from the list.",
    "Reading %1 has no chapter. Enter the passage as chapter:verse-chapter:verse.",
    "Reading %1: %2 has no chapter %3 in this Bible version. Correct the passage.",
    "Reading %1: %2 %3 has %4 verses, so there is no verse %5. Correct the passage.",
    "Reading %1: the passage %2 ends before it begins. Correct the passage.",
};

constexpr ProblemTexts kDutch{
    "Er is geen bijbelversie gekozen voor de schriftlezingen. Kies een bijbelversie.",
    "Schriftlezing %1 heeft geen bijbelboek. Kies het bijbelboek uit de lijst.",
    "Schriftlezing %1: \"%2\" is geen bijbelboek van deze bijbelversie. Kies het bijbelboek uit de lijst.",
    "Schriftlezing %1 heeft geen hoofdstuk. Vul de tekst in als hoofdstuk:vers-hoofdstuk:vers.",
    "Schriftlezing %1: %2 heeft geen hoofdstuk %3 in deze bijbelversie. Verbeter de tekst.",
    "Schriftlezing %1: %2 %3 heeft %4 verzen, dus vers %5 bestaat niet. Verbeter de tekst.",
    "Schriftlezing %1: de tekst %2 eindigt voordat hij begint. Verbeter de tekst.",
};

constexpr ProblemTexts kGerman{
    "Für die Lesungen ist keine Bibelübersetzung gewählt. Wählen Sie eine Bibelübersetzung.",
    "Lesung %1 hat kein Buch. Wählen Sie das Buch aus der Liste.",
    "Lesung %1: \"%2\" ist kein Buch dieser Bibelübersetzung. Wählen Sie das Buch aus der Liste.",
    "Lesung %1 hat kein Kapitel. Geben Sie die Stelle als Kapitel:Vers-Kapitel:Vers ein.",
    "Lesung %1: %2 hat in dieser Bibelübersetzung kein Kapitel %3. Korrigieren Sie die Stelle.",
    "Lesung %1: %2 %3 hat %4 Verse, einen Vers %5 gibt es also nicht. Korrigieren Sie die Stelle.",
    "Lesung %1: die Stelle %2 endet, bevor sie beginnt. Korrigieren Sie die Stelle.",
};

// Gives nothing for an empty text, for other characters than a number and for a number too large
// for an int; blanks around it are allowed.
std::optional<int> number(const QString &digits)
{
    bool ok = false;
    const int n = digits.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

bool readingGiven(const QString &passage)
{
    // One other character is enough, a letter included: "abc" counts as given and is refused later
    // for its missing chapter, instead of being dropped silently.
    for (const QChar c : passage)
        if (c != u' ' && c != u':' && c != u'-' && c != u'_')
            return true;
    return false;
}

QString ReadingProblem::text(const QString &language) const
{
    const ProblemTexts &t = byLanguage(language, kEnglish, kDutch, kGerman);
    const QString k = QString::number(reading);
    switch (kind) {
    case Kind::NoVersion:
        return QString::fromUtf8(t.noVersion);
    case Kind::BibleUnreadable:
        return bible ? bible->text(language) : QString();
    case Kind::NoBook:
        // Passing all values to one arg() call fills the places in a single pass, so a "%1" in a
        // typed book name is not replaced in its turn. The same holds for the cases below.
        return book.isEmpty() ? QString::fromUtf8(t.noBook).arg(k) : QString::fromUtf8(t.unknownBook).arg(k, book);
    case Kind::NoChapter:
        return QString::fromUtf8(t.noChapter).arg(k);
    case Kind::NoSuchChapter:
        return QString::fromUtf8(t.noSuchChapter).arg(k, book, QString::number(chapter));
    case Kind::NoSuchVerse:
        return QString::fromUtf8(t.noSuchVerse)
            .arg(k, book, QString::number(chapter), QString::number(lastVerse), QString::number(verse));
    case Kind::Reversed:
        return QString::fromUtf8(t.reversed).arg(k, passage);
    }
    return {};
}

CheckedReadings checkReadings(const std::array<ReadingEntry, 3> &readings, const QString &dataFolder,
                              const QString &bibleFileName, const QString &bibleName, const BibleDatabase &bibles)
{
    using Kind = ReadingProblem::Kind;
    CheckedReadings out;
    const QString file = paths::join(dataFolder, QStringLiteral("HolyBibles\\")) + bibleFileName;
    std::optional<QList<BibleBook>> books;
    // Each chapter is asked once, also when the parse asks for it again.
    QHash<qint64, std::optional<int>> known;
    const LastVerseLookup lastVerse = [&](int book, int chapter) -> BibleResult<std::optional<int>> {
        // Book in the high half, chapter in the low half: book 1, chapter 3 gives 4294967299. The
        // cast to unsigned keeps a negative chapter from overwriting the book's bits.
        const qint64 key = qint64(book) << 32 | quint32(chapter);
        if (const auto it = known.constFind(key); it != known.cend())
            return {*it, {}};
        const auto r = bibles.lastVerse(file, book, chapter);
        // That a chapter does not exist is an answer too and is kept; a read error is not.
        if (r.ok())
            known.insert(key, r.value);
        return r;
    };

    for (size_t k = 0; k < readings.size(); ++k) {
        const ReadingEntry &entry = readings[k];
        if (!readingGiven(entry.passage))
            continue;
        ReadingProblem p;
        p.reading = int(k) + 1;
        p.passage = cleanPassage(entry.passage);
        // Drops the records of earlier readings as well, so the caller gets either a problem or
        // records, not both.
        const auto refuse = [&](Kind kind) {
            p.kind = kind;
            out.problem = p;
            out.records = {};
            return out;
        };
        const auto unreadable = [&](const BibleReadError &e) {
            p.bible = e;
            return refuse(Kind::BibleUnreadable);
        };

        // Asked inside the loop, so a service without readings needs no Bible version.
        if (bibleFileName.trimmed().isEmpty())
            return refuse(Kind::NoVersion);
        // The version's file name comes from the Bible list; it names a file in HolyBibles only.
        if (!paths::isBareFileName(bibleFileName))
            return unreadable(
                {BibleReadError::Kind::Missing, QDir::toNativeSeparators(file), QStringLiteral("not a file name")});
        // Read at the first reading given and reused for the others, as they share one Bible.
        if (!books) {
            const auto r = bibles.books(file);
            if (!r.ok())
                return unreadable(*r.error);
            books = r.value;
        }

        const BibleBook *book = nullptr;
        for (const BibleBook &b : std::as_const(*books))
            if (b.name == entry.bookName) {
                book = &b;
                break;
            }
        const auto bookNumber = number(entry.bookNumber);
        // Name and number must belong to the same book. A number that cannot be read compares
        // unequal to any book's number, so it is refused here too.
        if (!book || bookNumber != book->number) {
            // A name the box shows without its number (read before the books came) is chosen
            // again; only a name that is no book is named.
            if (!book && entry.bookName.trimmed() != kBookPlaceholder)
                p.book = entry.bookName.trimmed();
            return refuse(Kind::NoBook);
        }
        p.book = book->name;

        const PassageNumbers n = scanPassage(entry.passage);
        const auto startChapter = number(n.startChapter);
        if (!startChapter)
            return refuse(Kind::NoChapter);
        // Asked before the parse, which for a chapter that does not exist would have no last verse
        // to fill in. When the parse asks for the same chapter, the answer comes from `known`.
        const auto lastOfStart = lastVerse(book->number, *startChapter);
        if (!lastOfStart.ok())
            return unreadable(*lastOfStart.error);
        p.chapter = *startChapter;
        if (!lastOfStart.value)
            return refuse(Kind::NoSuchChapter);

        const auto parsed = parseReading({entry.passage, bibleName, bibleFileName, entry.bookNumber, entry.bookName},
                                         lastVerse);
        if (!parsed.ok())
            return unreadable(*parsed.error);
        const MySchriftlezingRec &r = parsed.value;
        // A verse that cannot be read becomes 0, which the range test refuses, since verses count
        // from 1.
        const int startVerse = number(r.startVerse).value_or(0);
        if (startVerse < 1 || startVerse > *lastOfStart.value) {
            p.verse = startVerse;
            p.lastVerse = *lastOfStart.value;
            return refuse(Kind::NoSuchVerse);
        }
        // "3:16" leaves the end verse empty. "3:16-18" arrives with end chapter 3 and end verse
        // 18, and a bare "3" as verse 1 to the chapter's last.
        if (!r.endVerse.isEmpty()) { // else a single verse
            const int endChapter = number(r.endChapter).value_or(0);
            const int endVerse = number(r.endVerse).value_or(0);
            int lastOfEnd = *lastOfStart.value;
            if (endChapter != *startChapter) {
                const auto last = lastVerse(book->number, endChapter);
                if (!last.ok())
                    return unreadable(*last.error);
                // Set before the tests, so the message names the end chapter and not the start
                // chapter.
                p.chapter = endChapter;
                if (!last.value)
                    return refuse(Kind::NoSuchChapter);
                lastOfEnd = *last.value;
            }
            if (endVerse < 1 || endVerse > lastOfEnd) {
                p.chapter = endChapter;
                p.verse = endVerse;
                p.lastVerse = lastOfEnd;
                return refuse(Kind::NoSuchVerse);
            }
            // Comes last, so an end that does not exist is reported as such. In "3:16-3:12" both
            // verses may exist, but 12 is before 16 in the same chapter.
            if (endChapter < *startChapter || (endChapter == *startChapter && endVerse < startVerse))
                return refuse(Kind::Reversed);
        }
        // Stored under the reading's own index: if only the third is given, the first two stay
        // empty.
        out.records[k] = r;
    }
    return out;
}

} // namespace carrivane
