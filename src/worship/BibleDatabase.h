#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace carrivane {

// One row of the Bible list: a version as the user picks it.
struct BibleVersion {
    QString description; // DESCRIPTION, shown to the user
    QString fileName;    // FILENAME of its Bible database
    QString name;        // NAME, the short name
    friend bool operator==(const BibleVersion &, const BibleVersion &) = default;
};

struct BibleBook {
    QString name; // BIBLETEXT
    int number = 0;
    friend bool operator==(const BibleBook &, const BibleBook &) = default;
};

struct BibleReadError {
    enum class Kind {
        Missing,       // no such file
        NotAccess,     // not an Access database
        Truncated,     // fewer rows than its table declares
        Damaged,       // unreadable, or the reader crashed on it
        WrongContents, // an Access file without the expected table or columns
        NoReader,      // the reader program is missing or cannot start
        TimedOut,
        Stopped, // the program is closing
    };
    // What the file is to the user: the advice differs (another version can be chosen
    // instead of a damaged Bible, not instead of the list).
    enum class Subject { Bible, BibleList };
    Kind kind = Kind::Damaged;
    QString file;   // as given, with native separators
    QString detail; // what was found, in English
    Subject subject = Subject::Bible;

    // A message for the user and the log: what is wrong, naming the file, and what to do;
    // the detail follows on a line of its own. The language is "NL", "UK" or "DE"; any
    // other gives English.
    QString text(const QString &language = QStringLiteral("UK")) const;
};

template <typename T>
struct BibleResult {
    T value{};
    std::optional<BibleReadError> error;
    bool ok() const { return !error; }
};

// Reads the Bible list and the Bible databases. Every call opens, reads and closes the file;
// a failure is returned, never thrown, and leaves the caller free to go on.
class BibleDatabase {
public:
    virtual ~BibleDatabase() = default;

    // DESCRIPTION, FILENAME and NAME of table Biblefolder, in table order.
    virtual BibleResult<QList<BibleVersion>> bibleList(const QString &listFile) const = 0;
    // The books of a Bible (its rows of book 0, chapter 10), ordered by number.
    virtual BibleResult<QList<BibleBook>> books(const QString &bibleFile) const = 0;
    // The highest verse of a chapter; no value when the chapter has no rows.
    virtual BibleResult<std::optional<int>> lastVerse(const QString &bibleFile, int book, int chapter) const = 0;

    // Ends the questions still out at once and refuses new ones (Kind::Stopped): the
    // program is closing. Safe from any thread.
    virtual void stop() {}
};

} // namespace carrivane
