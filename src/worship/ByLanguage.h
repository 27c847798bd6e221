#pragma once

#include <QString>

namespace carrivane {

// The worship texts of the interface language: "NL", "UK" or "DE"; any other gives English.
template <typename Texts>
const Texts &byLanguage(const QString &language, const Texts &english, const Texts &dutch, const Texts &german)
{
    if (language == QLatin1String("NL"))
        return dutch;
    if (language == QLatin1String("DE"))
        return german;
    return english;
}

} // namespace carrivane
