#pragma once

// Whether a path the program composed from a folder and a name from outside stays inside
// that folder, read as Linux reads it and as Windows would.

#include "platform/Paths.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace carrivane::fuzz {

// Windows drops trailing dots and blanks from each part, takes "x:" as a drive or a stream,
// and reads a part of dots alone (after that) as the folder itself or a parent.
inline bool insideOnWindows(const QString &relative)
{
    if (relative.contains(u':'))
        return false;
    int depth = 0;
    QString norm = relative;
    norm.replace(u'\\', u'/');
    if (norm.startsWith(u'/'))
        return false;
    for (const QString &part : norm.split(u'/')) {
        QString p = part;
        while (!p.isEmpty() && (p.back() == u'.' || p.back() == u' '))
            p.chop(1);
        if (!p.isEmpty())
            ++depth;
        else if (part.size() > 1) // "..", "...", ". ." and the like: taken as a parent
            --depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// `joined` is what the program made of `folder` and a name: it must lie below the folder.
inline bool staysInside(const QString &folder, const QString &joined)
{
    const QString base = QDir::cleanPath(folder) + u'/';
    if (!joined.startsWith(base))
        return false;
    const QString below = joined.mid(base.size());
    if (below.isEmpty() || !QDir::cleanPath(joined).startsWith(base))
        return false;
    const QStringList parts = below.split(u'/');
    if (parts.contains(QStringLiteral("..")))
        return false;
    return insideOnWindows(below);
}

} // namespace carrivane::fuzz
