/*
 * Builds the warning for a refused member name from a fixed table of sentence pieces per language.
 * memberNameRefusal picks the table by language code and the reason by problem, then joins lead,
 * reason and tail.
 */
#include "settings/SettingsTexts.h"

namespace carrivane {

namespace {

// The tables below fill these fields by position, so a field added or moved here must be added or
// moved in all three.
struct RefusalTexts {
    const char *lead; // %1 is the name
    const char *empty;
    const char *separator;
    const char *dotName;
    const char *forbidden;
    const char *trailing;
    const char *reserved;
    const char *tail;
};

const RefusalTexts kDutch{
    "De naam \"%1\" kan niet gebruikt worden: ",
    "typ eerst een naam.",
    "een naam mag geen \\ of / bevatten.",
    "\".\" en \"..\" zijn geen namen.",
    "een naam mag geen van deze tekens bevatten: : * ? \" < > |",
    "een naam mag niet eindigen op een spatie of een punt.",
    "Windows gebruikt deze naam zelf.",
    "\rKies een andere naam.",
};

const RefusalTexts kEnglish{
    "The name \"%1\" cannot be used: ",
    "please type a name first.",
    "a name may not contain \\ or /.",
    "\".\" and \"..\" are not names.",
    "a name may not contain any of these characters: : * ? \" < > |",
    "a name may not end with a blank or a dot.",
    "Windows uses this name itself.",
    "\rPlease choose another name.",
};

// The pieces are decoded with fromUtf8, so the umlaut needs this source to be stored and compiled
// as UTF-8.
const RefusalTexts kGerman{
    "Der Name \"%1\" kann nicht verwendet werden: ",
    "bitte zuerst einen Namen eingeben.",
    "ein Name darf kein \\ oder / enthalten.",
    "\".\" und \"..\" sind keine Namen.",
    "ein Name darf keines dieser Zeichen enthalten: : * ? \" < > |",
    "ein Name darf nicht mit einem Leerzeichen oder einem Punkt enden.",
    "Windows verwendet diesen Namen selbst.",
    "\rBitte einen anderen Namen wählen.",
};

const RefusalTexts &textsFor(const QString &code)
{
    // The comparison is exact: "nl" in small letters gets the English texts.
    if (code == u"NL")
        return kDutch;
    if (code == u"DE")
        return kGerman;
    return kEnglish;
}

} // namespace

QString memberNameRefusal(const QString &languageCode, MemberNameProblem problem, const QString &name)
{
    const RefusalTexts &t = textsFor(languageCode);
    // A problem without a case below would leave this null; fromUtf8 makes an empty string of
    // that, and the message would give no reason.
    const char *reason = nullptr;
    switch (problem) {
    case MemberNameProblem::None:
        // An accepted name has no message: the result is empty.
        return {};
    case MemberNameProblem::Empty:
        reason = t.empty;
        break;
    case MemberNameProblem::Separator:
        reason = t.separator;
        break;
    case MemberNameProblem::DotName:
        reason = t.dotName;
        break;
    case MemberNameProblem::ForbiddenCharacter:
        reason = t.forbidden;
        break;
    case MemberNameProblem::TrailingBlankOrDot:
        reason = t.trailing;
        break;
    case MemberNameProblem::ReservedName:
        reason = t.reserved;
        break;
    }
    // A name with line breaks or tabs would break up the message itself.
    QString shown = name;
    // Only the copy changes: a name typed as "A", tab, "B" is shown as "A?B".
    for (QChar &c : shown)
        if (c.unicode() < 0x20)
            c = u'?';
    // The name goes into the lead alone, before the pieces are joined, so a "%1" inside the name
    // is not filled in again.
    return QString::fromUtf8(t.lead).arg(shown) + QString::fromUtf8(reason) + QString::fromUtf8(t.tail);
}

} // namespace carrivane
