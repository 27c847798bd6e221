#pragma once

#include "worship/BibleDatabase.h"
#include "worship/SchriftLezing.h"

#include <QString>

#include <array>
#include <optional>

namespace carrivane {

// One reading as the new worship list dialog hands it over.
struct ReadingEntry {
    QString passage; // the masked field as it reads
    QString bookName;
    QString bookNumber;
};

// The passage field's text when nobody typed in it.
inline constexpr char16_t kEmptyPassage[] = u"   :   -   :   ";
// Whether anything was typed in a passage field (blanks and the mask's ":" and "-" aside).
bool readingGiven(const QString &passage);

// Why the readings cannot become part of a list; the text says what to choose or correct.
struct ReadingProblem {
    enum class Kind {
        NoVersion,       // no Bible version chosen
        BibleUnreadable, // `bible` says why
        NoBook,          // nothing chosen, the placeholder, or not a book of the version (`book`)
        NoChapter,       // the passage holds no chapter
        NoSuchChapter,   // `chapter` is not in the Bible
        NoSuchVerse,     // `verse` is not in `chapter`, which has `lastVerse` verses
        Reversed,        // the passage ends before it begins
    };
    Kind kind = Kind::NoVersion;
    int reading = 0; // 1..3
    QString book;    // as the box shows it
    QString passage; // as shown in the list
    int chapter = 0, verse = 0, lastVerse = 0;
    std::optional<BibleReadError> bible;

    QString text(const QString &language = QStringLiteral("UK")) const;
};

struct CheckedReadings {
    std::array<std::optional<MySchriftlezingRec>, 3> records; // for the readings given
    std::optional<ReadingProblem> problem;                    // the first one found
};

// Checks every reading given against the chosen Bible (its file in HolyBibles of
// `dataFolder`): a version, a book of that Bible by name and number, a chapter and verses
// the Bible has, in order. Asks the Bible only when a reading is given.
CheckedReadings checkReadings(const std::array<ReadingEntry, 3> &readings, const QString &dataFolder,
                              const QString &bibleFileName, const QString &bibleName, const BibleDatabase &bibles);

} // namespace carrivane
