#pragma once

#include <QString>

namespace carrivane {

// Why a typed member name cannot name the member's folder in the shared folder.
enum class MemberNameProblem {
    None,
    Empty,
    Separator,          // "\" or "/": the folder would land elsewhere
    DotName,            // "." or "..": the shared folder itself or its parent
    ForbiddenCharacter, // : * ? " < > | or a control character
    TrailingBlankOrDot, // Windows drops them, so the folder would get another name
    ReservedName,       // CON, NUL, COM1 ...: device names on Windows
};

// Checks a name before it becomes a folder. The name is taken as typed: blanks are not
// trimmed away, so a name the folder would not carry is refused instead of changed.
MemberNameProblem checkMemberName(const QString &name);

} // namespace carrivane
