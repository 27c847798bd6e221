/*
 * Turns a typed passage into chapter and verse numbers, a display text and a reference string.
 * parseReading() takes the numbers from scanPassage(), fills in what was left out, asking the
 * Bible for the last verse when just a chapter was typed, and takes the readable form from
 * cleanPassage().
 */
#include "worship/SchriftLezing.h"

namespace carrivane {

PassageNumbers scanPassage(const QString &passage)
{
    const QString text = passage.trimmed();
    QString numbers[4];
    int marks = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (marks < 4)
                numbers[marks] += c;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            // Letters are dropped without ending a number, so "16a" reads as 16.
            continue;
        } else if (marks == 0) {
            // The first separator ends the chapter even if it is empty, so ":5" gives verse 5
            // without a chapter.
            marks = 1;
        } else if (marks < 4 && !numbers[marks].isEmpty()) {
            // Runs of blanks and literals between two numbers count once.
            ++marks;
        }
    }
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

QString cleanPassage(const QString &passage)
{
    QString text = passage;
    // Three rounds, one for each separator of the mask: "3:16-   :" loses ":" and then "-",
    // leaving "3:16".
    for (int i = 0; i < 3; ++i) {
        text = text.trimmed();
        if (text.endsWith(u':') || text.endsWith(u'-'))
            text.chop(1);
    }
    return text.trimmed();
}

BibleResult<MySchriftlezingRec> parseReading(const ReadingInput &input, const LastVerseLookup &lastVerse)
{
    BibleResult<MySchriftlezingRec> result;
    PassageNumbers n = scanPassage(input.passage);

    if (n.startVerse.isEmpty()) { // a whole chapter
        n.startVerse = QStringLiteral("1");
        n.endChapter = n.startChapter;
        bool bookOk = false, chapterOk = false;
        const int book = input.bookNumber.trimmed().toInt(&bookOk);
        const int chapter = n.startChapter.toInt(&chapterOk);
        n.endVerse.clear();
        // A chapter that is no number has no rows; there is nothing to ask.
        if (bookOk && chapterOk) {
            const auto last = lastVerse(book, chapter);
            if (last.error) {
                result.error = last.error;
                return result;
            }
            if (last.value)
                n.endVerse = QString::number(*last.value);
        }
    }
    // With three numbers the third is a verse: "3:16-18" was scanned as end chapter 18 and becomes
    // 3:16-3:18.
    if (n.endVerse.isEmpty()) {
        n.endVerse = n.endChapter;
        n.endChapter = n.startChapter;
    }

    MySchriftlezingRec &r = result.value;
    r.startChapter = n.startChapter;
    r.startVerse = n.startVerse;
    r.endChapter = n.endChapter;
    r.endVerse = n.endVerse;
    const QString passage = cleanPassage(input.passage);
    r.shortText = input.bookName + u' ' + passage;
    r.displayText = r.shortText + QStringLiteral(" (") + input.bibleName + u')';
    r.bibleName = input.bibleName;
    // For that passage it starts "B03:16-3:18;", and the numbers return as separate fields after
    // the book number.
    r.passageReference = u'B' + (u'0' + r.startChapter).right(2) + u':' + r.startVerse + u'-' + r.endChapter + u':'
                         + r.endVerse + u';' + input.bibleFileName + QStringLiteral(";;") + input.bookNumber + u';'
                         + r.startChapter + u';' + r.startVerse + u';' + r.endChapter + u';' + r.endVerse + u';';
    return result;
}

} // namespace carrivane
