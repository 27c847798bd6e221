#pragma once

#include "support/Jet4Writer.h"

#include <QList>
#include <QString>

namespace carrivane::test {

// Bible databases as the presentation program keeps them: table `bible` with one row per
// verse, and the books listed as rows of the pseudo book 0, chapter 10 (the book's name in
// BIBLETEXT, its number in Verse).
struct FixtureBook {
    QString name;
    int number = 0;
    QList<int> versesPerChapter; // chapter 1 first; 0 leaves a chapter without rows
};

struct FixtureVersion {
    QString description, fileName, name;
};

Jet4Table bibleListTable(const QList<FixtureVersion> &versions);
// The book-list rows come first, in the order given (not sorted), then the verses.
Jet4Table bibleTable(const QList<FixtureBook> &books);

bool writeBibleList(const QString &path, const QList<FixtureVersion> &versions);
bool writeBible(const QString &path, const QList<FixtureBook> &books);

// A few books with non-ASCII names, listed out of number order, and a row of book 0 in
// another chapter that is no book. Chapter 9 of "Hooglied" has no rows.
QList<FixtureBook> smallBibleBooks();
// The small Bible plus "Psalmen" (19) whose chapter 119 has 31,000 verses.
QList<FixtureBook> largeBibleBooks();
constexpr int kLargeChapterVerses = 31000;

} // namespace carrivane::test
