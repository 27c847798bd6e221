#pragma once

#include <QString>
#include <QStringList>

namespace carrivane {

class Platform;

// The Dropbox status lines of the splash screen and the About box. A failed query shows
// "Pipe Error" and puts its reason in `logLines`, so start-up and the About box go on.
struct DropboxStatusLines {
    QString transferLabel; // DropboxStatusLabelLDT / the About box's transfer line
    QString datesLabel;    // DropboxStatusLabelData / the About box's service-dates line
    QStringList logLines;  // in the order to write them
};

// The splash screen's lines. The caller checks `Internet` and that the splash is shown;
// with Dropbox not running nothing is asked. `dropboxFolder` carries its trailing
// separator; `serviceDatesFolder` is the language's folder name.
DropboxStatusLines splashDropboxStatusLines(Platform &platform, const QString &dropboxFolder,
                                            const QString &serviceDatesFolder, bool dropboxRunning);

// The About box's lines; asked every time the box is shown.
DropboxStatusLines aboutDropboxStatusLines(Platform &platform, const QString &dropboxFolder,
                                           const QString &serviceDatesFolder);

} // namespace carrivane
