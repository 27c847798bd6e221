#include "admin/PassPhrase.h"

#include "core/IniFile.h"

#include <QByteArray>

namespace carrivane {

QString readPassPhrase(const QString &sharedDefaultsPath)
{
    return IniFile(sharedDefaultsPath).readString(QStringLiteral("Settings"), QStringLiteral("Pass"));
}

bool passPhraseMatches(const QString &stored, const QString &typed)
{
    const QByteArray a = stored.toUtf8();
    const QByteArray b = typed.toUtf8();
    // Runs over the typed length whatever the stored one is, so the time shows neither
    // the first difference nor the stored length.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        diff |= x ^ static_cast<unsigned char>(b[i]);
    }
    return diff == 0;
}

bool developerPc(const IniFile &localIni)
{
    return localIni.readBool(QStringLiteral("Settings"), QStringLiteral("Developper"), false);
}

} // namespace carrivane
