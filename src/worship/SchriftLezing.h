#pragma once

#include "worship/BibleDatabase.h"

#include <QString>

#include <functional>

namespace carrivane {

// One Bible reading as the worship list needs it.
struct MySchriftlezingRec {
    QString startChapter; // digits, possibly empty
    QString startVerse;   // digits
    QString endChapter;   // digits, possibly empty
    QString endVerse;     // digits, possibly empty
    QString displayText;  // book, passage and Bible name: the reading infoscreen's text
    QString shortText;    // book and passage: the reading's line on the songlist
    QString bibleName;
    QString passageReference; // the Bible entry's ItemID
};

struct ReadingInput {
    QString passage;       // the masked field, blanks in unfilled positions
    QString bibleName;     // NAME of the version
    QString bibleFileName; // FILENAME of the version
    QString bookNumber;
    QString bookName;
};

// The highest verse of a chapter of the chosen Bible (no value when it has no rows).
using LastVerseLookup = std::function<BibleResult<std::optional<int>>(int book, int chapter)>;

// The four numbers of a passage "chapter:verse-chapter:verse" as entered, before a whole
// chapter or a single verse is completed.
struct PassageNumbers {
    QString startChapter, startVerse, endChapter, endVerse;
};
PassageNumbers scanPassage(const QString &passage);

// The passage as shown: trimmed, without a dangling ":" or "-".
QString cleanPassage(const QString &passage);

// Fills the record; the lookup is asked only for a whole chapter. Its error is handed on.
BibleResult<MySchriftlezingRec> parseReading(const ReadingInput &input, const LastVerseLookup &lastVerse);

} // namespace carrivane
