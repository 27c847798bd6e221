#pragma once

#include <QString>

namespace carrivane::documents {

// File names of the shared default documents, as the shared defaults file gives them.
struct SharedDefaultDocuments {
    QString templateName; // DefaultTemplate (.ldt)
    QString songListName; // DefaultInfoscreenSongList (.ldi)
    QString readingName;  // DefaultInfoscreenReading (.ldi)
};

// Full paths of the background pictures new material will get; empty when unknown.
struct DefaultImageNames {
    QString worshipList;
    QString infoscreen;
    QString songList;
    QString readings;
    QString error; // a shared document that is not a document; the names after it stay empty
};

// Reads background code 61 from the shared default documents in `sharedFolder` and
// places it in `dataFolder`. Names that are not plain file names, documents that are links,
// and pictures that would lie outside the data folder, are not followed.
DefaultImageNames ReadDefaultImageNames(const QString &sharedFolder, const QString &dataFolder,
                                        const SharedDefaultDocuments &names);

} // namespace carrivane::documents
