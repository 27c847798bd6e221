/*
 * Turns a failed read into a message for the user: what is wrong with which file, then what to do
 * about it. Each language has one constant table, and its problem texts are found by the numeric
 * value of the failure kind. text() picks the table, fills in the file name, adds advice that
 * depends on the kind and on whether the file is a Bible or the Bible list, and ends with the
 * detail if there is one.
 */
#include "worship/BibleDatabase.h"

#include "worship/ByLanguage.h"

#include <array>

namespace carrivane {

namespace {

// One language's texts. %1 is the file.
struct ReadTexts {
    // What went wrong, one per kind in the order of BibleReadError::Kind.
    std::array<const char *, 8> problem;
    // What to do about a file that is missing or unreadable, and about one that took too long.
    const char *bibleAdvice;
    const char *listAdvice;
    // A read that timed out may succeed the second time, so these two suggest that before
    // replacing anything.
    const char *bibleRetry;
    const char *listRetry;
};

// Position is the only link to the kinds: one inserted in the middle of the enum needs its text at
// the same place in all three tables, or the later kinds show their neighbour's message. A table
// with too few texts still compiles.
constexpr ReadTexts kEnglish{
    {
        "The database \"%1\" does not exist.",
        "\"%1\" is not an Access database.",
        "The database \"%1\" is incomplete: the file was cut off.",
        "The database \"%1\" is damaged.",
        "The database \"%1\" is not a Bible database of this program.",
        "The Bible reader program of Carrivane is missing or does not start, so \"%1\" cannot be read. "
        "Reinstall Carrivane.",
        "Reading the database \"%1\" took too long.",
        "Reading \"%1\" was stopped: Carrivane is closing.",
    },
    "Choose another Bible version, or replace the file with a sound copy.",
    "Replace the Bible list with a sound copy; until then, make the list without readings.",
    "Try again; if it happens again, choose another Bible version or replace the file with a sound copy.",
    "Try again; if it happens again, replace the Bible list with a sound copy.",
};

constexpr ReadTexts kDutch{
    {
        "De database \"%1\" bestaat niet.",
        "\"%1\" is geen Access-database.",
        "De database \"%1\" is onvolledig: het bestand is afgekapt.",
        "De database \"%1\" is beschadigd.",
        "De database \"%1\" is geen bijbeldatabase van dit programma.",
        "Het bijbelleesprogramma van Carrivane ontbreekt of start niet, dus \"%1\" kan niet gelezen worden. "
        "Installeer Carrivane opnieuw.",
        "Het lezen van de database \"%1\" duurde te lang.",
        "Het lezen van \"%1\" is gestopt: Carrivane wordt afgesloten.",
    },
    "Kies een andere bijbelversie, of vervang het bestand door een goede kopie.",
    "Vervang de bijbellijst door een goede kopie; maak de liturgie tot dan zonder schriftlezingen.",
    "Probeer het opnieuw; gebeurt het weer, kies dan een andere bijbelversie of vervang het bestand door een goede "
    "kopie.",
    "Probeer het opnieuw; gebeurt het weer, vervang dan de bijbellijst door een goede kopie.",
};

// text() decodes each entry as UTF-8, so the umlauts depend on the literals being compiled as
// UTF-8.
constexpr ReadTexts kGerman{
    {
        "Die Datenbank \"%1\" existiert nicht.",
        "\"%1\" ist keine Access-Datenbank.",
        "Die Datenbank \"%1\" ist unvollständig: die Datei wurde abgeschnitten.",
        "Die Datenbank \"%1\" ist beschädigt.",
        "Die Datenbank \"%1\" ist keine Bibeldatenbank dieses Programms.",
        "Das Bibelleseprogramm von Carrivane fehlt oder startet nicht, daher kann \"%1\" nicht gelesen werden. "
        "Installieren Sie Carrivane neu.",
        "Das Lesen der Datenbank \"%1\" hat zu lange gedauert.",
        "Das Lesen von \"%1\" wurde abgebrochen: Carrivane wird beendet.",
    },
    "Wählen Sie eine andere Bibelübersetzung, oder ersetzen Sie die Datei durch eine intakte Kopie.",
    "Ersetzen Sie die Bibelliste durch eine intakte Kopie; erstellen Sie die Liste bis dahin ohne Lesungen.",
    "Versuchen Sie es erneut; geschieht es wieder, wählen Sie eine andere Bibelübersetzung oder ersetzen Sie die "
    "Datei durch eine intakte Kopie.",
    "Versuchen Sie es erneut; geschieht es wieder, ersetzen Sie die Bibelliste durch eine intakte Kopie.",
};

} // namespace

QString BibleReadError::text(const QString &language) const
{
    const ReadTexts &t = byLanguage(language, kEnglish, kDutch, kGerman);
    const auto index = size_t(kind);
    // A value beyond the table has no text; the bare file name is returned instead of reading past
    // the end.
    if (index >= t.problem.size())
        return file;
    // Truncated, for example, has the value 2 and takes the third text, with the file in place of
    // %1.
    QString out = QString::fromUtf8(t.problem[index]).arg(file);
    const bool list = subject == Subject::BibleList;
    switch (kind) {
    // No advice for these: the NoReader text already says to reinstall, and after Stopped the
    // program is closing.
    case Kind::NoReader:
    case Kind::Stopped:
        break;
    case Kind::TimedOut:
        out += u' ' + QString::fromUtf8(list ? t.listRetry : t.bibleRetry);
        break;
    default:
        // The other kinds all concern the file itself, so choosing or fetching another one is the
        // way out.
        out += u' ' + QString::fromUtf8(list ? t.listAdvice : t.bibleAdvice);
    }
    if (!detail.isEmpty())
        out += u'\r' + detail;
    return out;
}

} // namespace carrivane
