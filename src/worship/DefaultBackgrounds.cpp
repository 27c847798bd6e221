/*
 * Looks up the backgrounds in the team's default documents and, when the lookup reports an error,
 * words it twice: in the interface language for the user and in English for the log. The names
 * that did come back are returned beside the error, so a caller can get a partly filled result.
 */
#include "worship/DefaultBackgrounds.h"

#include "core/RunState.h"
#include "documents/DefaultImageNames.h"
#include "worship/ByLanguage.h"

namespace carrivane {

namespace {

struct Texts {
    const char *unreadable;
};
constexpr Texts kEnglish{"A default document of the team cannot be read, so the backgrounds after it are not shown. "
                         "Ask the team's administrator to replace it."};
constexpr Texts kDutch{"Een standaarddocument van het team kan niet gelezen worden, dus de achtergronden daarna worden "
                       "niet getoond. Vraag de beheerder van het team het te vervangen."};
constexpr Texts kGerman{
    "Ein Standarddokument des Teams kann nicht gelesen werden, daher werden die Hintergründe danach "
    "nicht angezeigt. Bitten Sie den Administrator des Teams, es zu ersetzen."};

} // namespace

DefaultBackgrounds readDefaultBackgrounds(const RunState &state)
{
    // With no Dropbox folder defined the lookup gets an empty shared path.
    const QString shared = state.dropboxFolderDefined ? state.sharedFolder() : QString();
    const documents::DefaultImageNames names = documents::ReadDefaultImageNames(shared, state.dataFolder,
                                                                                {state.defaultTemplate,
                                                                                 state.defaultInfoscreenSongList,
                                                                                 state.defaultInfoscreenReading});
    // The values go in by position and are all strings, so a changed field order in
    // DefaultBackgrounds would compile and mix up the backgrounds.
    DefaultBackgrounds out{names.worshipList, names.infoscreen, names.songList, names.readings, {}, {}};
    if (!names.error.isEmpty()) {
        // A code in the loaded texts wins over the language setting.
        const QString language = state.texts.code.isEmpty() ? state.language : state.texts.code;
        out.problem = QString::fromUtf8(byLanguage(language, kEnglish, kDutch, kGerman).unreadable) + u'\r'
                      + names.error;
        out.logLine = QString::fromUtf8(kEnglish.unreadable) + u' ' + names.error;
    }
    return out;
}

} // namespace carrivane
