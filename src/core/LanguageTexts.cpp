#include "core/LanguageTexts.h"

#include "core/Languages.h"

namespace carrivane {

// Composed when shown, because the service time is only known then; without a loaded
// language the message is empty, as every other slot is.
QString LanguageTexts::worshipListPrepared(const QString &time) const
{
    const LanguageTable *table = languageTable(code);
    return table ? table->worshipListPrepared.compose(time) : QString();
}

QString LanguageTexts::songListPrepared(const QString &time) const
{
    const LanguageTable *table = languageTable(code);
    return table ? table->songListPrepared.compose(time) : QString();
}

QString LanguageTexts::readingsPrepared(const QString &time) const
{
    const LanguageTable *table = languageTable(code);
    return table ? table->readingsPrepared.compose(time) : QString();
}

QString LanguageTexts::filesStored(int count, bool dropbox) const
{
    if (count == 1)
        return dropbox ? oneFileStoredDropbox : oneFileStoredUsb;
    return QString(dropbox ? filesStoredDropbox : filesStoredUsb).replace(QLatin1String("%1"), QString::number(count));
}

} // namespace carrivane
