/*
 * Maps each kind of template to a resource path and hands the bytes behind it to a document, with
 * the same path as the name for loadText.
 */
#include "documents/BuiltInTemplates.h"

#include <QFile>

// Resources of a static library are registered by hand, outside any namespace.
static void registerTemplates() { Q_INIT_RESOURCE(templates); }

namespace carrivane::documents {

static QString resourcePath(BuiltInTemplate which)
{
    switch (which) {
    case BuiltInTemplate::SongList:
        return QStringLiteral(":/documents/songlist.ldi");
    case BuiltInTemplate::Reading:
        return QStringLiteral(":/documents/reading.ldi");
    case BuiltInTemplate::WorshipList:
        return QStringLiteral(":/documents/worshiplist.ldw");
    }
    return {};
}

QByteArray builtInTemplateText(BuiltInTemplate which)
{
    // Runs once, on the first call, and must come before the file is opened: until then the
    // ":/documents" paths do not exist.
    static const bool registered = (registerTemplates(), true);
    Q_UNUSED(registered);
    QFile f(resourcePath(which));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DocumentResult loadBuiltInTemplate(LumedraDocument &doc, BuiltInTemplate which)
{
    return doc.loadText(builtInTemplateText(which), resourcePath(which));
}

} // namespace carrivane::documents
