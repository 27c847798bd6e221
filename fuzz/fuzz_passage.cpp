// Bible passages as a volunteer types them into the reading fields.
// Property: the four numbers are digits only, taken from the passage in order; the start
// verse is never empty; the last verse is asked for (with the book's and chapter's numbers)
// only for a whole chapter, and its error is handed on; the passage reference carries the
// numbers, the Bible's file name and the book number in their places; the shown passage is
// the typed one, trimmed, less a dangling ":" or "-".
#include "FuzzSupport.h"

#include "worship/SchriftLezing.h"

using namespace carrivane;

namespace {

bool digitsOnly(const QString &s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString digitsOf(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: lines with the passage, the Bible's file name, the book number, the book's name,
// the Bible's name and the last verse the database gives ("error", "none" or a number).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Fields in(data, size);
    ReadingInput input;
    input.passage = fuzz::textOf(in.next());
    input.bibleFileName = fuzz::textOf(in.next());
    input.bookNumber = fuzz::textOf(in.next());
    input.bookName = fuzz::textOf(in.next());
    input.bibleName = fuzz::textOf(in.next());
    const QString answer = fuzz::textOf(in.next());

    const PassageNumbers scanned = scanPassage(input.passage);
    const QString numbers = scanned.startChapter + scanned.startVerse + scanned.endChapter + scanned.endVerse;
    FUZZ_CHECK(digitsOnly(numbers) && digitsOf(input.passage).startsWith(numbers),
               QStringLiteral("numbers %1 of \"%2\"").arg(numbers, input.passage));

    int asked = 0;
    const LastVerseLookup lookup = [&](int book, int chapter) {
        ++asked;
        FUZZ_CHECK(QString::number(book) == QString::number(input.bookNumber.trimmed().toInt())
                       && QString::number(chapter) == QString::number(scanned.startChapter.toInt()),
                   QStringLiteral("asked for %1 %2").arg(book).arg(chapter));
        BibleResult<std::optional<int>> r;
        if (answer == u"error")
            r.error = BibleReadError{BibleReadError::Kind::Damaged, QStringLiteral("bible.mdb"), QStringLiteral("x")};
        else if (answer != u"none")
            r.value = answer.toInt();
        return r;
    };
    const BibleResult<MySchriftlezingRec> result = parseReading(input, lookup);
    FUZZ_CHECK(asked <= 1 && (asked == 0 || scanned.startVerse.isEmpty()), QStringLiteral("asked %1 times").arg(asked));
    if (result.error) {
        FUZZ_CHECK(asked == 1 && answer == u"error", QStringLiteral("an error nobody gave"));
        return 0;
    }
    const MySchriftlezingRec &r = result.value;
    FUZZ_CHECK(digitsOnly(r.startChapter) && digitsOnly(r.startVerse) && digitsOnly(r.endChapter)
                   && (digitsOnly(r.endVerse) || (asked == 1 && r.endVerse == QString::number(answer.toInt()))),
               r.passageReference);
    FUZZ_CHECK(!r.startVerse.isEmpty(), input.passage);

    const QString cleaned = cleanPassage(input.passage);
    FUZZ_CHECK(cleaned == cleaned.trimmed() && input.passage.trimmed().startsWith(cleaned), cleaned);
    FUZZ_CHECK(r.shortText == input.bookName + u' ' + cleaned, r.shortText);
    FUZZ_CHECK(r.displayText == r.shortText + QStringLiteral(" (") + input.bibleName + u')', r.displayText);
    FUZZ_CHECK(r.bibleName == input.bibleName, r.bibleName);

    if (!input.bibleFileName.contains(u';') && !input.bookNumber.contains(u';')) {
        const QStringList f = r.passageReference.split(u';');
        const QString head = u'B' + (u'0' + r.startChapter).right(2) + u':' + r.startVerse + u'-' + r.endChapter + u':'
                             + r.endVerse;
        FUZZ_CHECK(f.size() == 9 && f[0] == head && f[1] == input.bibleFileName && f[2].isEmpty()
                       && f[3] == input.bookNumber && f[4] == r.startChapter && f[5] == r.startVerse
                       && f[6] == r.endChapter && f[7] == r.endVerse && f[8].isEmpty(),
                   r.passageReference);
    }
    return 0;
}
