#include "app/LanguageTexts.h"

#include "app/Languages.h"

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

} // namespace carrivane
