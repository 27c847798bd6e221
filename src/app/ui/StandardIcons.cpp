/*
 * Keeps icons in a static hash keyed by style name and pixmap number, so a differently named style
 * gets its own entries.
 */
#include "app/ui/StandardIcons.h"

#include <QHash>
#include <QPair>

namespace carrivane {

QIcon standardIcon(const QStyle *style, QStyle::StandardPixmap which)
{
    static QHash<QPair<QString, int>, QIcon> cache;
    const QPair<QString, int> key(style->name(), int(which));
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, style->standardIcon(which));
    return *it;
}

} // namespace carrivane
