/*
 * Finds the background pictures of new material by reading up to three shared documents in turn:
 * template, song list, reading. Each goes through backgroundOf, which takes the format data from
 * the list header or the item and looks up the picture there. A document that fails to load ends
 * the sequence, so the pictures found before it are kept.
 */
#include "documents/DefaultImageNames.h"

#include "documents/DefaultTemplate.h"
#include "documents/Infoscreen.h"
#include "documents/LDFormatData.h"
#include "documents/LumedraDocument.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

namespace carrivane::documents {

namespace {

enum class Source { ListHeader, Item };

// The background of one shared document; false when the document is not XML.
bool backgroundOf(const QString &sharedFolder, const QString &dataFolder, const QString &name, Source source,
                  QString &picture, QString &error)
{
    picture.clear();
    // A skipped name counts as success with an empty picture, so the documents after it are still
    // read.
    if (name.isEmpty() || !paths::isBareFileName(name))
        return true;
    const QString path = paths::join(sharedFolder, name);
    // A link in the team's folder could lead anywhere: not followed, as the generation refuses it.
    if (files::info(path).isSymLink() || !files::isFile(path))
        return true;
    LumedraDocument doc;
    const DocumentResult r = doc.load(path);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    const QString formatData = source == Source::ListHeader
                                   ? DefaultTemplate::TXMLLumedraType(doc).ListItem().ListHeader().FormatData()
                                   : infoscreen::TXMLLumedraType(doc).Item().FormatData();
    const QString value = FormatData::parse(formatData).lookup(61);
    // Written as ".\Images\Scenery\a.jpg"; the "." part is the data folder itself.
    QString relative = value;
    // Only the check uses the shortened form: ".\Images\a.jpg" is tested as "Images\a.jpg", while
    // the join below gets the value as written.
    if (relative.startsWith(QLatin1String(".\\")) || relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    if (!value.isEmpty() && !paths::isSafeRelativePath(relative))
        return true;
    picture = paths::join(dataFolder, value);
    return true;
}

} // namespace

DefaultImageNames ReadDefaultImageNames(const QString &sharedFolder, const QString &dataFolder,
                                        const SharedDefaultDocuments &names)
{
    DefaultImageNames out;
    if (!backgroundOf(sharedFolder, dataFolder, names.templateName, Source::ListHeader, out.worshipList, out.error))
        return out;
    // Infoscreens share the template's picture; set before the song list is read, it survives a
    // failure there.
    out.infoscreen = out.worshipList;
    if (!backgroundOf(sharedFolder, dataFolder, names.songListName, Source::Item, out.songList, out.error))
        return out;
    // The last read, so its result changes nothing; a failure is already in out.error.
    backgroundOf(sharedFolder, dataFolder, names.readingName, Source::Item, out.readings, out.error);
    return out;
}

} // namespace carrivane::documents
