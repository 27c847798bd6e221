#pragma once

// Everything an INI file gives to a reader that asks for the names it lists.

#include "FuzzSupport.h"

#include "core/IniFile.h"
#include "core/IniRules.h"

#include <QMap>
#include <QPair>

namespace carrivane::fuzz {

using Values = QMap<QPair<QString, QString>, QString>; // (section, key) in match form

inline QString matchForm(const QString &name)
{
    const std::u16string m = ini::matchForm({reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size())});
    return QString(reinterpret_cast<const QChar *>(m.data()), qsizetype(m.size()));
}

// Everything the file gives to a reader that asks for the names it lists.
inline Values everything(const IniFile &ini)
{
    Values out;
    for (const QString &section : ini.sections()) {
        FUZZ_CHECK(ini.hasSection(section), section);
        for (const QString &key : ini.sectionKeys(section)) {
            FUZZ_CHECK(ini.hasKey(section, key), section + u'/' + key);
            out.insert({matchForm(section), matchForm(key)}, ini.readString(section, key, QStringLiteral("\x01")));
        }
    }
    return out;
}

} // namespace carrivane::fuzz
