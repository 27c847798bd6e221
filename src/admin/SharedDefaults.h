#pragma once

#include <QString>
#include <QStringList>

namespace carrivane {

class IniFile;
struct RunState;

// The file the team's administrator keeps in the shared folder.
QString sharedDefaultsPath(const QString &dropboxFolder);

// The shared defaults file a team starts from: the lines, with this installation's initial
// pass phrase and ScreenMonkey link (local INI, section "Installation") filled in.
QStringList sharedDefaultsLines(const IniFile &localIni);

// This installation's initial pass phrase (local INI [Installation] InitialAdminPass, by
// default "Quortavine").
QString initialPassPhrase(const IniFile &localIni);
// Whether the pass phrase reads back from the file as it is: one stored in a closest form
// ("Lukasz" for "Łukasz") could never be typed to open the administrator settings.
bool passPhraseFitsTheFile(const QString &phrase);
// The messages for a pass phrase refused for that, and for a shared defaults file that
// cannot be read, in the interface language ("NL", "UK", "DE"; English otherwise).
QString passPhraseRefusedMessage(const QString &languageCode);
QString sharedDefaultsUnreadableMessage(const QString &languageCode, const QString &path);

// Writes the lines as the file is kept (ANSI, CR LF) into an existing folder. False when it
// could not be written.
bool writeSharedDefaults(const QString &path, const QStringList &lines);

// The five file names the administrator dialog edits.
struct AdminDefaults {
    QString settingsToSynchronise; // DefaultLDSettingsToBeSynchronised
    QString listTemplate;          // DefaultTemplate
    QString songListInfoscreen;    // DefaultInfoscreenSongList
    QString readingInfoscreen;     // DefaultInfoscreenReading
    QString worshipFile;           // DefaultWorshipFile

    bool operator==(const AdminDefaults &) const = default;
};

AdminDefaults readAdminDefaults(const QString &path);
// One atomic write of the five keys; every other line of the file stays. False, with the
// reason in `error`, when the file could not be written.
bool writeAdminDefaults(const QString &path, const AdminDefaults &values, QString *error = nullptr);
// The run takes the names at once.
void applyAdminDefaults(const AdminDefaults &values, RunState &state);

} // namespace carrivane
