#pragma once

#include "settings/MemberNameCheck.h"

#include <QString>

namespace carrivane {

// The message for a member name that cannot be used, in the interface language ("NL",
// "UK", "DE"; any other code gets the English text, so the user is never shown an empty box).
QString memberNameRefusal(const QString &languageCode, MemberNameProblem problem, const QString &name);

} // namespace carrivane
