/*
 * Tests a typed name against one rule after another and returns the first problem found, so the
 * order decides which one is reported.
 */
#include "settings/MemberNameCheck.h"

#include "platform/Paths.h"

#include <QStringList>

namespace carrivane {

namespace {

// Windows maps these names (also with an extension, "nul.txt") to devices.
bool isDeviceName(const QString &name)
{
    // Only the part before the first dot counts, without blanks: "nul .tar.gz" gives "NUL".
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    if (fixed.contains(base))
        return true;
    // "COM1" to "COM9" match; "COM0" and "COM10" do not.
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && base.at(3) >= u'1' && base.at(3) <= u'9';
}

} // namespace

MemberNameProblem checkMemberName(const QString &name)
{
    if (name.isEmpty())
        return MemberNameProblem::Empty;
    // Must precede the trailing-dot test, which would also catch both names.
    if (name == u"." || name == u"..")
        return MemberNameProblem::DotName;
    if (name.contains(u'\\') || name.contains(u'/'))
        return MemberNameProblem::Separator;
    if (!paths::isWindowsFileName(name))
        return MemberNameProblem::ForbiddenCharacter;
    if (name.endsWith(u' ') || name.endsWith(u'.'))
        return MemberNameProblem::TrailingBlankOrDot;
    if (isDeviceName(name))
        return MemberNameProblem::ReservedName;
    return MemberNameProblem::None;
}

} // namespace carrivane
