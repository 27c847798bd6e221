#pragma once

#include "core/RunState.h"
#include "worship/BibleDatabase.h"
#include "worship/SchriftLezing.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace carrivane {

// What the new worship list dialog hands over after OK.
struct ReadingEntry {
    QString passage; // the masked field as it reads
    QString bookName;
    QString bookNumber;
};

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

// The field text of a reading nobody filled in.
inline constexpr char16_t kEmptyPassage[] = u"   :  -   :   ";
bool readingGiven(const QString &passage);

// The songlist title: the holiday and the year on a Dutch holiday, else the long date.
QString longDateTitle(const QString &prefix, const QDate &serviceDate, const QLocale &locale);

// The lines of the songlist infoscreen: the songs, padding, "[region 2]" as ninth line and
// the short texts of the readings.
QStringList songListLines(const QStringList &songs, const std::array<std::optional<QString>, 3> &readingShortTexts);

struct WorshipListResult {
    bool ok = false;
    QString error; // names the file or the Bible database
    std::optional<BibleReadError> bibleError;
    QString serviceTime; // the slot as file names carry it
    QString listFile;
    QString songListFile;                // empty when no songlist infoscreen was made
    std::array<QString, 3> readingFiles; // empty for a reading not given
    QStringList written;                 // every file put in place
};

// Builds the worship list, the songlist and the reading infoscreens of one service. The
// documents are made in memory and written beside their targets first; only when every
// one was written are they renamed into place, so a failure leaves the files of a previous
// run as they were. Reads the Bible database only for a whole-chapter reading.
WorshipListResult generateWorshipList(const WorshipListRequest &request, const WorshipListSetup &setup,
                                      const BibleDatabase &bibles);

// Rewrites a worship list whose declaration lacks its encoding so that it names utf-8.
// Only an existing ".ldw" file is handled; false when it was there and could not be
// rewritten.
bool UpdateLDWFile(const QString &path);

} // namespace carrivane
