#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

namespace carrivane {

// Before a store: do the ticked worship lists and infoscreens find everything they refer to
// in the set? After a load: is everything the loaded lists refer to on this PC? Files are
// looked up as Windows finds them (without regard to case, "\" or "/" between parts), and
// never outside the data folder.

// One data-folder panel: every item text and which of them are ticked.
struct SetPanel {
    QStringList items;
    QList<bool> ticked; // same length as items
};

// The panels in the order the window fills them: worship lists, infoscreens, PowerPoint,
// media, exported items, documents.
enum class SetPanelKind { Worship, InfoScreens, Powerpoint, Media, Export, Info };
constexpr int kSetPanelCount = 6;
using SetPanels = std::array<SetPanel, kSetPanelCount>;

struct SetProblem {
    enum class Reason {
        NotTicked,  // a file of one of the panels that is not ticked
        NotCarried, // on this PC, but in no panel and not carried with a ticked infoscreen
        NotFound,   // not on this PC
        Outside,    // leads outside the data folder
        Unreadable  // the document itself cannot be read
    };
    QString document;  // file name of the document that needs it
    QString reference; // relative to the data folder ("Images\Scenery\kerk.jpg"), a panel
                       // file by its name; outside the data folder: as written
    Reason reason = Reason::NotFound;
    QString detail; // why an unreadable document could not be read
    int panel = -1; // NotTicked: the panel (SetPanelKind) and its item to tick
    int item = -1;
};

struct SetCheckResult {
    QList<SetProblem> problems; // grouped by document, documents in the order they were read
    int documentsRead = 0;

    // Files are missing: the question is due. References outside the data folder and
    // unreadable documents are only named along with them.
    bool missing() const;
    // The panel items that "tick the missing files" ticks, each once.
    QList<QPair<int, int>> itemsToTick() const;
};

// The ticked lists and infoscreens of the panels, and the panel infoscreens they refer to.
SetCheckResult checkStoreSet(const QString &dataFolder, const SetPanels &panels);
// The documents (file names) of a load that are now in the data folder: the lists with their
// infoscreens, and the infoscreens. Only files not on this PC count as missing.
SetCheckResult checkLoadedSet(const QString &dataFolder, const QStringList &loadedNames);

// Where a background (FormatData code 61: ".\Images\a.jpg", or a path in the data folder)
// leads: its path below the data folder in the Windows form ("Images\a.jpg"), as this check
// counts it carried with its infoscreen; empty when it names nothing or leads outside.
QString backgroundInDataFolder(const QString &value, const QString &dataFolder);

// Ticks the items of itemsToTick() in `panels`.
void tickMissing(const SetCheckResult &result, SetPanels &panels);

// The texts of the question and the report in the interface language ("NL", "UK", "DE").
struct SetCheckTexts {
    QString title;
    QString storeIntro;  // above the list, before a store
    QString loadIntro;   // above the list, after a load
    QString tickAndGoOn; // the three answers before a store
    QString storeAsItIs;
    QString cancel;
    QString ok;
    QString needs; // "%1 needs %2"
    QString notTicked;
    QString notCarried;
    QString notFound;
    QString outside;
    QString unreadable; // "%1 cannot be read"
};
const SetCheckTexts &setCheckTexts(const QString &language);

// One line per problem, e.g. "Welkom.ldi needs Images\Scenery\kerk.jpg (not found on this PC)".
QString problemLine(const SetProblem &problem, const SetCheckTexts &texts);
// The lines grouped by document, a blank line between documents.
QStringList problemLines(const SetCheckResult &result, const SetCheckTexts &texts);

} // namespace carrivane
