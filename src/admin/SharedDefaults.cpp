/*
 * Creates, reads and rewrites the INI file of team-wide defaults that lies in the shared folder. A
 * new file is built as a list of lines from a fixed template, completed with two values from the
 * local INI. After that the five file names travel in an AdminDefaults: readAdminDefaults fills
 * it, writeAdminDefaults puts it back under the same keys, and applyAdminDefaults copies it into
 * the running state. The pass phrase test and the messages for the user support these steps, and
 * their texts are chosen by language code.
 */
#include "admin/SharedDefaults.h"

#include "core/IniFile.h"
#include "core/IniRules.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

namespace carrivane {

namespace {

// Reading and writing share these names, and they have to agree with the section and keys in the
// template below; otherwise the lines a new file starts with would not be found.
const QString kSettings = QStringLiteral("Settings");
const QString kSettingsToSynchronise = QStringLiteral("DefaultLDSettingsToBeSynchronised");
const QString kTemplate = QStringLiteral("DefaultTemplate");
const QString kSongList = QStringLiteral("DefaultInfoscreenSongList");
const QString kReading = QStringLiteral("DefaultInfoscreenReading");
const QString kWorshipFile = QStringLiteral("DefaultWorshipFile");

// The initial pass phrase and the ScreenMonkey download address are not part of the
// program: they come from the installation's own settings and complete the "Pass=" and
// "SMLink=" lines.
const char *const kDefaultsIniTemplate[] = {
    "; IMPORTANT",
    ";",
    " Follow the instructions below, or take a good note of it",
    ";",
    ";",
    "; This INI file defines the defauts for Lumidra, Infoscreens and Worshiplists.",
    "; The location of this file is in the defined Dropboxfolder, subdir Carrivane",
    ";",
    "; Once you have defined a default settings file, normally  an .ldt file in the admin\\Templates\\SettingsTemplates "
    "folder of LumidraData,",
    "; place a copy of it in the mentioned subdir and define it below",
    ";",
    "[Settings]",
    "; You can pass some of the options (settings) of Lumidra to your contributing members:",
    "; First copy the XML file from C:\\LumedraData\\Admin\\Settings to the dropboxfolder You can rename it eg. "
    "\"DefaultLumidraSettingsToBeSynchronised.xml\"",
    "; Delete all lines, exept the ones ypu like to scyncronize with your teammembers",
    "; list the filename below",
    ";",
    "; DefaultLDSettingsToBeSynchronised=xxxxx.xml; ",
    "DefaultLDSettingsToBeSynchronised=DefaultLumidraSettingsToBeSynchronised.xml",
    ";",
    "; Carivane will take  the defaults settings from here and add it to any file it generates, See the default file in "
    "<Lumidradata>\\Admin\\Templates\\WorshipListsTemplates",
    "; DefaultTemplate=xxxxxxx.ldt ",
    "DefaultTemplate=Default.ldt",
    "; ",
    ";Put an empty, but formatted infoscreen for a songlist projection",
    "; DefaultInfoscreenSongList=xxxxxx.ldi",
    "DefaultInfoscreenSongList=",
    ";",
    "; Put an empty, but formated infoscreen for a reading announcement projection",
    "; DefaultInfoscreenReading=xxxx.ldi",
    "DefaultInfoscreenReading=",
    ";  ",
    "; Put an empty, but formated Worshipfile her as well",
    "; DefaultWorshipFile= xxxxxx.ldw",
    "DefaultWorshipFile=",
    ";",
    "; Put an empty, but formated Worshipfile her as well",
    "; DefaultWorshipFile=xxxxx.ldw",
    "DefaultWorshipFile=",
    ";",
    ";",
    "; Pass= xxxx just a threshold to protect unwanted changing of these settings by one of the users",
    "Pass=",
    ";",
    ";",
    ";",
    ";",
    "; ScreeenMonkey Support",
    ";",
    "; SMCurrentversion : required version of ScreeenMonkey ",
    "SMCurrentversion=3.7.26.1",
    "; SMLink: Link to download of Installfile",
    "SMLink=",
};

} // namespace

// The subfolder is the one AdministratorController::pick opens its file chooser in, so a change
// here has to be made there too.
QString sharedDefaultsPath(const QString &dropboxFolder)
{
    return paths::join(dropboxFolder, QStringLiteral("Carrivane\\CarrivaneDefaults.ini"));
}

QString initialPassPhrase(const IniFile &localIni)
{
    return localIni.readString(QStringLiteral("Installation"), QStringLiteral("InitialAdminPass"),
                               QStringLiteral("Quortavine"));
}

// Sends the phrase through the trip it would make to the file and back: encoded to ANSI and
// decoded, put behind "Pass=", split by the INI line parser, unquoted, and compared with the
// original. A phrase that the parsing or the unquoting alters is therefore refused just like one
// that the encoding alters.
bool passPhraseFitsTheFile(const QString &phrase)
{
    const QString line = QStringLiteral("Pass=") + ansiDecode(ansiEncode(phrase));
    // The parser gets a view of the UTF-16 buffer inside `line`, without a copy. `line` is const
    // and lives to the end of the function, so the view stays valid through the comparison below.
    const ini::Line read = ini::parseLine({reinterpret_cast<const char16_t *>(line.utf16()), std::size_t(line.size())});
    const std::u16string_view value = ini::unquote(read.value);
    // A string view need not end in a null character, so the length is passed along; without it
    // fromUtf16 would read on until it met one.
    return QString::fromUtf16(value.data(), qsizetype(value.size())) == phrase;
}

QString passPhraseRefusedMessage(const QString &languageCode)
{
    // The code is compared exactly, in capitals: "nl" would get the English text, as "UK" does.
    if (languageCode == u"NL")
        return QStringLiteral(
            "Het gedeelde instellingenbestand van het team is niet aangemaakt: het eerste beheerderswachtwoord van "
            "deze installatie (InitialAdminPass) bevat tekens die het bestand niet kan bewaren, zodat het nooit "
            "ingetypt kan worden om de beheerdersinstellingen te openen.\rKies een wachtwoord met letters, cijfers en "
            "tekens van West-Europese talen en start Carrivane opnieuw.");
    if (languageCode == u"DE")
        return QStringLiteral(
            "Die gemeinsame Einstellungsdatei des Teams wurde nicht angelegt: das erste Administrator-Kennwort dieser "
            "Installation (InitialAdminPass) enth\u00E4lt Zeichen, die die Datei nicht speichern kann; es k\u00F6nnte "
            "nie eingegeben werden, um die Administrator-Einstellungen zu \u00F6ffnen.\rBitte ein Kennwort aus "
            "Buchstaben, Ziffern und Zeichen westeurop\u00E4ischer Sprachen w\u00E4hlen und Carrivane neu starten.");
    return QStringLiteral(
        "The team's shared defaults file was not created: the initial administrator pass phrase of this installation "
        "(InitialAdminPass) holds characters the file cannot store, so it could never be typed to open the "
        "administrator settings.\rPlease choose a pass phrase of letters, digits and signs of Western European "
        "languages and start Carrivane again.");
}

QString sharedDefaultsUnreadableMessage(const QString &languageCode, const QString &path)
{
    // Each text has one %1, filled by a single arg call, so a path that itself holds a percent
    // sign and a digit is inserted as it stands.
    if (languageCode == u"NL")
        return QStringLiteral("Het gedeelde instellingenbestand van het team kan niet gelezen worden:\r%1\rCarrivane "
                              "werkt verder zonder de standaardinstellingen van het team. Vraag de beheerder van het "
                              "team het bestand te herstellen of te vervangen.")
            .arg(path);
    if (languageCode == u"DE")
        return QStringLiteral("Die gemeinsame Einstellungsdatei des Teams kann nicht gelesen werden:\r%1\rCarrivane "
                              "arbeitet ohne die Vorgaben des Teams weiter. Bitte den Administrator des Teams bitten, "
                              "die Datei zu reparieren oder zu ersetzen.")
            .arg(path);
    return QStringLiteral("The team's shared defaults file cannot be read:\r%1\rCarrivane goes on without the team's "
                          "defaults. Please ask the team's administrator to repair or replace the file.")
        .arg(path);
}

// Returns the template in its order, one list entry for each line, with the two values from the
// local INI put in. Nothing is written here; writeSharedDefaults takes the list.
QStringList sharedDefaultsLines(const IniFile &localIni)
{
    const QString pass = initialPassPhrase(localIni);
    const QString smLink = localIni.readString(QStringLiteral("Installation"), QStringLiteral("SMLink"));
    QStringList lines;
    for (const char *line : kDefaultsIniTemplate) {
        QString l = QString::fromUtf8(line);
        // The whole line has to match, so the explaining lines that begin with "; Pass=" or ";
        // SMLink:" stay as they are. A template line that already had text behind "Pass=" would
        // not be completed either.
        if (l == QLatin1String("Pass="))
            l += pass;
        else if (l == QLatin1String("SMLink="))
            l += smLink;
        lines.append(l);
    }
    return lines;
}

bool writeSharedDefaults(const QString &path, const QStringList &lines)
{
    // The shared folder is watched by a sync client, and the atomic write keeps a half-written
    // file from being seen there under the final name.
    return files::writeAtomically(path, ansiEncode(joinLinesCrLf(lines)));
}

AdminDefaults readAdminDefaults(const QString &path)
{
    const IniFile ini(path);
    AdminDefaults d;
    // This is the one key with a fallback name, the same name the template gives it.
    // AdministratorController::FormShow puts the result into the dialog and FormClose writes the
    // fields back, so opening and closing the dialog on a file without this key adds the fallback
    // to the file.
    d.settingsToSynchronise = ini.readString(kSettings, kSettingsToSynchronise,
                                             QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml"));
    d.listTemplate = ini.readString(kSettings, kTemplate);
    d.songListInfoscreen = ini.readString(kSettings, kSongList);
    d.readingInfoscreen = ini.readString(kSettings, kReading);
    d.worshipFile = ini.readString(kSettings, kWorshipFile);
    return d;
}

bool writeAdminDefaults(const QString &path, const AdminDefaults &values, QString *error)
{
    IniFile ini(path);
    // From here to commitBatch the changes are gathered, so the five keys reach the file in one
    // write instead of five.
    ini.beginBatch();
    bool ok = true;
    QString refused;
    const auto write = [&](const QString &key, const QString &value) {
        // writeString stands before `ok` so that it runs for all five keys; with the order
        // reversed, the keys after a refused one would be skipped. `ok` only guards the reason: if
        // the second and fourth writes are refused, the reason of the second is kept.
        if (!ini.writeString(kSettings, key, value) && ok) {
            ok = false;
            refused = ini.lastError();
        }
    };
    write(kSettingsToSynchronise, values.settingsToSynchronise);
    write(kTemplate, values.listTemplate);
    write(kSongList, values.songListInfoscreen);
    write(kReading, values.readingInfoscreen);
    write(kWorshipFile, values.worshipFile);
    // The commit is tried even after a refused key. When it fails, its reason replaces the one
    // kept so far, and the result is false in both cases.
    if (!ini.commitBatch()) {
        ok = false;
        refused = ini.lastError();
    }
    // `error` may be null, and it is left untouched when everything succeeded.
    if (!ok && error)
        *error = refused;
    return ok;
}

// Changes the running state and not the file, so a caller that wants both has to call
// writeAdminDefaults as well. The first name is the one UpdateDefaultLDSetttings later looks up in
// the shared folder.
void applyAdminDefaults(const AdminDefaults &values, RunState &state)
{
    state.defaultLDSettingsToBeSynchronised = values.settingsToSynchronise;
    state.defaultTemplate = values.listTemplate;
    state.defaultInfoscreenSongList = values.songListInfoscreen;
    state.defaultInfoscreenReading = values.readingInfoscreen;
    state.defaultWorshipFile = values.worshipFile;
}

} // namespace carrivane
