#pragma once

#include "documents/LumedraDocument.h"

#include <QByteArray>

namespace carrivane::documents {

// The documents new material starts from when the worship team has no shared default.
enum class BuiltInTemplate {
    SongList,    // songlist infoscreen
    Reading,     // reading announcement infoscreen
    WorshipList, // worship list with its header and no entries
};

QByteArray builtInTemplateText(BuiltInTemplate which);
DocumentResult loadBuiltInTemplate(LumedraDocument &doc, BuiltInTemplate which);

} // namespace carrivane::documents
