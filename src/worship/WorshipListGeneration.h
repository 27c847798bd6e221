#pragma once

#include "core/RunState.h"
#include "worship/BibleDatabase.h"
#include "worship/ReadingCheck.h"
#include "worship/SchriftLezing.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace carrivane {

// What the new worship list dialog hands over after OK.
struct WorshipListRequest {
    QString serviceDate; // yyyy-mm-dd
    QString timeSlot;    // the chosen slot's text
    QStringList songs;   // blank lines already removed
    bool songListScreen = true;
    std::array<ReadingEntry, 3> readings;
    QString bibleFileName; // FILENAME of the chosen version
    QString bibleName;     // NAME of the chosen version
};

// Where the documents go and what they start from.
struct WorshipListSetup {
    QString dataFolder;
    QString sharedFolder;
    QString defaultTemplate; // names in the shared folder, from the shared defaults
    QString defaultInfoscreenSongList;
    QString defaultWorshipFile;
    QString language; // "NL", "UK", "DE"
    std::array<Holiday, 13> holidays{};
    QLocale locale = QLocale::system(); // the long date of the songlist title
};

// The songlist title: the holiday and the year on a Dutch holiday, else the long date.
QString longDateTitle(const QString &prefix, const QDate &serviceDate, const QLocale &locale);

// The lines of the songlist infoscreen: the songs, padding, "[region 2]" as ninth line and
// the short texts of the readings.
QStringList songListLines(const QStringList &songs, const std::array<std::optional<QString>, 3> &readingShortTexts);

// Why no list was made. The text says so, names the file and says what to do.
struct GenerationError {
    enum class Kind {
        NoServiceDate,  // `file` holds the text given as date
        Reading,        // `reading` says which and why
        SharedDocument, // a shared default document cannot be read
        FolderMissing,
        CannotWrite,
        CannotReplace, // the earlier file is in use, read-only or not a file
        NotXml,        // what would be written is no document a standard reader takes
    };
    Kind kind = Kind::CannotWrite;
    QString file;   // native separators
    QString detail; // in English
    std::optional<ReadingProblem> reading;
    QStringList notPutBack; // files of the earlier run that could not be put back as they were

    QString text(const QString &language, const QString &serviceTime) const;
    // What is wrong and what to do, without the headline: for the dialog, before anything
    // was tried.
    QString reason(const QString &language) const;
};

struct WorshipListResult {
    bool ok = false;
    std::optional<GenerationError> failure;
    QString error;       // the failure's text in English, for the log
    QString serviceTime; // the slot as file names carry it
    QString listFile;
    QString songListFile;                // empty when no songlist infoscreen was made
    std::array<QString, 3> readingFiles; // empty for a reading not given
    QStringList written;                 // every file put in place
};

// Builds the worship list, the songlist and the reading infoscreens of one service. The
// readings are checked against the Bible first; the documents are made in memory and
// written beside their targets; only when every one was written are they renamed into
// place, the list last, and when one cannot be the ones already placed are put back: a
// failure leaves the files of a previous run as they were.
WorshipListResult generateWorshipList(const WorshipListRequest &request, const WorshipListSetup &setup,
                                      const BibleDatabase &bibles);

// Rewrites a worship list whose declaration lacks its encoding so that it names utf-8.
// Only an existing ".ldw" file is handled; false when it was there and could not be
// rewritten.
bool UpdateLDWFile(const QString &path);

namespace testing {
// Called before each generated file is renamed over its target; false makes that rename
// fail as a file held open by another program would. An empty function puts it back.
void setBeforePlacing(std::function<bool(const QString &target)> hook);
} // namespace testing

} // namespace carrivane
