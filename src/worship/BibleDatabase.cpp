#include "worship/BibleDatabase.h"

#include <array>

namespace carrivane {

namespace {

// One text per kind, in the order of BibleReadError::Kind; %1 the file, %2 the detail.
using KindTexts = std::array<const char *, 7>;

constexpr KindTexts kEnglish{
    "The database \"%1\" does not exist.",
    "\"%1\" is not an Access database (%2).",
    "The database \"%1\" is incomplete: %2.",
    "The database \"%1\" is damaged: %2.",
    "The database \"%1\" is not a Bible database of this program: %2.",
    "The database \"%1\" cannot be read: %2.",
    "Reading the database \"%1\" took too long: %2.",
};

constexpr KindTexts kDutch{
    "De database \"%1\" bestaat niet.",
    "\"%1\" is geen Access-database (%2).",
    "De database \"%1\" is onvolledig: %2.",
    "De database \"%1\" is beschadigd: %2.",
    "De database \"%1\" is geen bijbeldatabase van dit programma: %2.",
    "De database \"%1\" kan niet gelezen worden: %2.",
    "Het lezen van de database \"%1\" duurde te lang: %2.",
};

constexpr KindTexts kGerman{
    "Die Datenbank \"%1\" existiert nicht.",
    "\"%1\" ist keine Access-Datenbank (%2).",
    "Die Datenbank \"%1\" ist unvollständig: %2.",
    "Die Datenbank \"%1\" ist beschädigt: %2.",
    "Die Datenbank \"%1\" ist keine Bibeldatenbank dieses Programms: %2.",
    "Die Datenbank \"%1\" kann nicht gelesen werden: %2.",
    "Das Lesen der Datenbank \"%1\" hat zu lange gedauert: %2.",
};

} // namespace

QString BibleReadError::text(const QString &language) const
{
    const KindTexts &texts = language == QLatin1String("NL")   ? kDutch
                             : language == QLatin1String("DE") ? kGerman
                                                               : kEnglish;
    const auto index = size_t(kind);
    if (index >= texts.size())
        return file;
    const QString pattern = QString::fromUtf8(texts[index]);
    return pattern.contains(QLatin1String("%2")) ? pattern.arg(file, detail) : pattern.arg(file);
}

} // namespace carrivane
