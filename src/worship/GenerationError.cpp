/*
 * Turns a failed generation into the message for the user. text() puts a headline with the service
 * time first, then the files that could not be restored, if there are any, and ends with what
 * reason() gives. reason() picks the sentence for the error's kind, or lets the reading problem
 * word itself, and adds the technical detail. Both choose their texts by the same language code,
 * so headline and reason match. Parts are separated by a carriage return.
 */
#include "worship/WorshipListGeneration.h"

#include "worship/ByLanguage.h"

#include <array>

namespace carrivane {

namespace {

// One language's texts. %1 in the headlines is the service time, in the reasons the file.
struct FailureTexts {
    const char *notMade;
    const char *notPutBack;
    // One per kind in the order of GenerationError::Kind; the reading's own text stands
    // in for Kind::Reading.
    std::array<const char *, 7> reason;
};

// The reasons are found by position, so their order must follow GenerationError::Kind in all three
// languages. The empty second text holds the place of the kind whose words come from the reading
// problem; taking it out would shift each later reason to the wrong kind.
constexpr FailureTexts kEnglish{
    "The worship list for the %1 service was not made; no file was changed.",
    "The worship list for the %1 service was not made, and these files of an earlier list could not be put back "
    "as they were:",
    {
        "\"%1\" is not a date. Enter the service date as yyyy-mm-dd.",
        "",
        "The team's default document \"%1\" cannot be read. Ask the team's administrator to replace it.",
        "The folder \"%1\" does not exist. Check the presentation program's data folder in the settings.",
        "\"%1\" cannot be written. Check that the disk has room and that the folder may be written to.",
        "\"%1\" cannot be replaced: it may be open in the presentation program, or write-protected. Close it there "
        "and try again.",
        "\"%1\" would not be a document the presentation program can read, so it was not written. Ask the team's "
        "administrator to check the team's default documents.",
    },
};

constexpr FailureTexts kDutch{
    "De liturgielijst voor de %1 dienst is niet gemaakt; er is geen bestand gewijzigd.",
    "De liturgielijst voor de %1 dienst is niet gemaakt, en deze bestanden van een eerdere liturgielijst konden niet "
    "teruggezet worden zoals ze waren:",
    {
        "\"%1\" is geen datum. Vul de datum van de dienst in als jjjj-mm-dd.",
        "",
        "Het standaarddocument van het team \"%1\" kan niet gelezen worden. Vraag de beheerder van het team het te "
        "vervangen.",
        "De map \"%1\" bestaat niet. Controleer de datamap van het presentatieprogramma in de instellingen.",
        "\"%1\" kan niet geschreven worden. Controleer of de schijf ruimte heeft en of er in de map geschreven mag "
        "worden.",
        "\"%1\" kan niet vervangen worden: het is misschien geopend in het presentatieprogramma, of beveiligd tegen "
        "schrijven. Sluit het daar en probeer het opnieuw.",
        "\"%1\" zou geen document worden dat het presentatieprogramma kan lezen, dus het is niet geschreven. Vraag de "
        "beheerder van het team de standaarddocumenten van het team na te kijken.",
    },
};

constexpr FailureTexts kGerman{
    "Die Anbetungsliste für den %1 Gottesdienst wurde nicht erstellt; keine Datei wurde geändert.",
    "Die Anbetungsliste für den %1 Gottesdienst wurde nicht erstellt, und diese Dateien einer früheren Liste "
    "konnten nicht wiederhergestellt werden:",
    {
        "\"%1\" ist kein Datum. Geben Sie das Datum des Gottesdienstes als JJJJ-MM-TT ein.",
        "",
        "Das Standarddokument des Teams \"%1\" kann nicht gelesen werden. Bitten Sie den Administrator des Teams, es "
        "zu ersetzen.",
        "Der Ordner \"%1\" existiert nicht. Prüfen Sie den Datenordner des Präsentationsprogramms in den "
        "Einstellungen.",
        "\"%1\" kann nicht geschrieben werden. Prüfen Sie, ob der Datenträger Platz hat und ob in den Ordner "
        "geschrieben werden darf.",
        "\"%1\" kann nicht ersetzt werden: vielleicht ist es im Präsentationsprogramm geöffnet oder schreibgeschützt. "
        "Schließen Sie es dort und versuchen Sie es erneut.",
        "\"%1\" wäre kein Dokument, das das Präsentationsprogramm lesen kann, daher wurde es nicht geschrieben. "
        "Bitten Sie den Administrator des Teams, die Standarddokumente des Teams zu prüfen.",
    },
};

} // namespace

QString GenerationError::text(const QString &language, const QString &serviceTime) const
{
    const FailureTexts &t = byLanguage(language, kEnglish, kDutch, kGerman);
    // The list of files decides the headline: "no file was changed" may be said only when nothing
    // is left unrestored. The time is filled in before the paths are added, so a "%1" inside a
    // file name stays as it is.
    QString out = QString::fromUtf8(notPutBack.isEmpty() ? t.notMade : t.notPutBack).arg(serviceTime);
    if (!notPutBack.isEmpty())
        out += u'\r' + notPutBack.join(u'\r');
    return out + u'\r' + reason(language);
}

QString GenerationError::reason(const QString &language) const
{
    const FailureTexts &t = byLanguage(language, kEnglish, kDutch, kGerman);
    // The enum's value serves as index into the reasons. A kind added without a text in the array
    // falls outside its seven entries and is caught by the size test below, which leaves just the
    // detail to show.
    const auto index = size_t(kind);
    QString out;
    // Must be tested before the index, because this kind has an entry in the array too, an empty
    // one. Without a stored reading problem the reason stays empty.
    if (kind == Kind::Reading)
        out = reading ? reading->text(language) : QString();
    else if (index < t.reason.size())
        out = QString::fromUtf8(t.reason[index]).arg(file);
    // Added for every kind, also after a reading's own text; it is shown as it was stored, not
    // translated.
    if (!detail.isEmpty())
        out += u'\r' + detail;
    return out;
}

} // namespace carrivane
