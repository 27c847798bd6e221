/*
 * Supplies the interface wording of the three languages, one constant table for each, picked by a
 * short code. languageTable is the only way in; the table builders and the text helper are private
 * to this unit. A table carries the general text slots, the texts that belong to single controls
 * on the forms, and the halves of the sentences that are closed around a service time.
 * LanguageTexts keeps only the code for those sentences and comes back through languageTable when
 * one is shown, so the code stored in the slots has to be one that this lookup accepts.
 */
#include "core/Languages.h"

// The interface texts of the three languages. They are the program's own words, typos
// and doubled blanks included: other PCs and stored folder names depend on them.

namespace carrivane {

namespace {

// The literals hold letters beyond ASCII, which take two bytes each in UTF-8: "Über" is five bytes
// and becomes four characters. Reading them as Latin-1 would show two wrong characters in place of
// the "Ü", so the source has to stay saved as UTF-8 and the compiler has to pass the bytes on
// unchanged. The language codes are plain ASCII and use QStringLiteral directly. The rows for the
// controls do not pass through here either; they hand over bare literals with the same kind of
// letters.
QString t(const char *text) { return QString::fromUtf8(text); }

// Builds the Dutch table on the first call and returns that same object afterwards, so callers
// share it and may keep its address while the program runs. Being local to the function, the table
// does not depend on the order in which global objects are initialised, and C++ guarantees that
// two threads calling at once still build it a single time. It is const: code that wants to alter
// a text has to work on its own copy of the slots.
const LanguageTable &dutch()
{
    // The outer braces are filled by position: code, slots, control rows, then three sentence
    // pairs. The slots are set by name, and C++ demands the order in which LanguageTexts declares
    // them, so a new slot goes at the matching place in all three tables. A slot left out still
    // compiles and is then an empty string on screen. The code appears twice, and both places have
    // to agree with the string that languageTable tests, since the slots use theirs to find this
    // table again.
    static const LanguageTable table{
        QStringLiteral("NL"),
        LanguageTexts{
            .code = QStringLiteral("NL"),
            .firstServiceFolder = t("1e dienst"),
            .secondServiceFolder = t("2e dienst"),
            .thirdServiceFolder = t("Middag dienst"),
            .serviceDatesFolder = t("Komende Zondagen"),
            .noDocumentsToView = t("Er zijn geen documenten om in te zien. "),
            .noRemovableDrive = t("Er is geen verwisselbaar opslagmedium!"),
            .noPresentationProgram = t("Op deze PC staat geen Lumidra geïnstalleerd"),
            .copiedTo = t(" is gekopieerd naar: "),
            .removableDriveLabel = t("USB drive: "),
            .drivePrefix = t("Drive "),
            .hourWord = t("uur"),
            .storeWarningUsb = t("Alle bestanden van Lumidra voor deze datum op deze USB stick zullen worden "
                                 "overschreven!"),
            .storeWarningDropbox = t("Alle bestanden van Lumidra voor deze datum op de dropbox zullen worden "
                                     "overschreven!"),
            .existingDataSet = t("Er is al een Lumidra dataset aanwezig, gedateerd:  "),
            .dateHeading = t("Bestanden voor: "),
            .addName = t("Naam toevoegen"),
            .accept = t("Accepteren"),
            .typeYourName = t("Typ uw naam en klik  op \"Accepteren\""),
            .selectName = t("Selecteer uw naam:"),
            .chooseTime = t("Svp Tijdstip kiezen"),
            .cleanUpFirst = t("Werkdirectories eerst opschonen?"),
            .oldMediaFolder = t("Oud"),
            .closePresentationFirst = t("U moet eerst Lumidra afsluiten voordat u met  Carrivale kunt werken"),
            .notStored = t("Deze bestanden konden niet worden gekopieerd:"),
            .notLoaded = t("Deze bestanden konden niet worden verplaatst:"),
            .notRestored = t("Deze bestanden konden niet worden teruggezet:"),
            .notCopied = t("Deze bestanden konden niet naar de Lumidra folders worden gekopieerd:"),
            .copyAnyway = t("Toch doorgaan en kopiëren wat er al is?"),
            .placedEarlier = t(
                " is niet gekopieerd: een bestand met deze naam is al geplaatst sinds Carrivane gestart is"),
            .loadIncomplete = t("De bestanden zijn niet allemaal verplaatst. Lumidra toch starten?"),
            .importTimedOut = t("De Dropbox is na %1 minuten nog niet gesynchroniseerd.\r"
                                "De geïmporteerde bestanden staan in uw Dropbox map maar zijn niet verplaatst;\r"
                                "verplaats ze als de Dropbox bijgewerkt is."),
            .replaceExisting = t("Deze map bevat al een bestand met de naam \"%1\".\r\r"
                                 "Wilt u het bestaande bestand vervangen?"),
            .notEnoughSpace = t("Er is niet genoeg vrije ruimte: %1 nodig, %2 vrij op %3.\r"
                                "Er is niets gewijzigd."),
            .noMedium = t("Er is geen opslagmedium: kies een USB stick, of stel de Dropbox map en uw naam in."),
            .reasonWindowsName = t("naam die Windows niet kan opslaan"),
            .reasonIniKey = t("naam die niet in het overdrachtsbestand past"),
            .reasonGone = t("niet meer op het opslagmedium"),
            .reasonLink = t("een koppeling naar elders"),
            .filesStoredUsb = t("%1 bestanden opgeslagen op de USB stick"),
            .filesStoredDropbox = t("%1 bestanden opgeslagen in de Dropbox"),
            .oneFileStoredUsb = t("1 bestand opgeslagen op de USB stick"),
            .oneFileStoredDropbox = t("1 bestand opgeslagen in de Dropbox"),
        },
        {
            {"Form1", "Label1", TextTarget::Caption,
             "Dit programma kopieert Lumidra bestanden (Mededelingenschermen, Liturgielijsten "
             "en geëxporteerde liederen) van (en naar) verwisselbare media of een Dropbox en "
             "plaatst deze automatisch in de juiste directories."},
            {"Form1", "Label3", TextTarget::Caption, "PC met Lumidra: "},
            {"Form1", "Label5", TextTarget::Caption, "Selecteer de verwisselbare schijf:"},
            {"Form1", "Label2", TextTarget::Caption, "Drive: "},
            {"Form1", "SpeedButton1", TextTarget::Caption, "Kopieer"},
            {"Form1", "SpeedButton2", TextTarget::Caption, "Verplaats"},
            {"Form1", "Options1", TextTarget::Caption, "Opties"},
            {"Form1", "About2", TextTarget::Caption, "Over"},
            {"Form1", "Importfromteammember1", TextTarget::Caption, "Importeren van ander teamlid"},
            {"Form1", "BitBtn1", TextTarget::Caption, "Afsluiten"},
            {"Form1", "RadioGroup1", TextTarget::Caption, "Selecteer:"},
            {"Form1", "RadioGroup2", TextTarget::Caption, "Selecteer:"},
            {"Form1", "RadioGroup1", TextTarget::Items, "Alles\nWeek\nGeen"},
            {"Form1", "RadioGroup2", TextTarget::Items, "Alles\nWeek\nGeen"},
            {"Form1", "Label4", TextTarget::Caption, "Liturgielijsten"},
            {"Form1", "Label6", TextTarget::Caption, "Mededelingenschermen"},
            {"Form1", "Label7", TextTarget::Caption, "Export bestanden"},
            {"Form1", "Label8", TextTarget::Caption, "PowerPoint bestanden"},
            {"Form1", "RestoreBackup", TextTarget::Caption, "Backup\rterugzetten"},
            {"Form1", "StartNewWSL", TextTarget::Caption, "Nieuwe\rliturgielijst\raanmaken"},
            {"Form1", "OpenDoc1", TextTarget::Caption, "Open\rdeze documenten\ren kopieer\rmaterial\rnaar LD"},
            {"Form1", "RadioGroup3", TextTarget::Caption, " Data overdracht via "},
            {"Form1", "RadioGroup3", TextTarget::Items, "USB stick\nDropbox"},
            {"Form1", "InfoCheckListBox", TextTarget::Hint, "Rechtklikken opent het bestand."},
            {"Form1", "MediaCheckListBox", TextTarget::Hint, "Rechtklikken opent het bestand."},
            {"Form1", "PowerpointCheckListBox", TextTarget::Hint, "Rechtklikken opent het bestand."},
            {"Form1", "ExportCheckListBox", TextTarget::Hint, "Rechtklikken opent het bestand."},
            {"Form2", "RadioGroup3", TextTarget::Caption, " Data overdracht via "},
            {"Form2", "RadioGroup3", TextTarget::Items, "USB stick\nDropbox"},
            {"Form2", "RadioGroup1", TextTarget::Caption, " Dit station is: "},
            {"Form2", "RadioGroup1", TextTarget::Items, "Thuis PC\nLumidra Projectie PC"},
            {"Form2", "Label1", TextTarget::Caption, "Taal:"},
            {"Form2", "WSLTemplate", TextTarget::BuddyLabel, "Standaard liturgielijst sjabloon "},
            {"Form2", "BitBtn3", TextTarget::Caption, "Naam toevoegen"},
            {"Form2", "IDEdit1", TextTarget::BuddyLabel, "Selecteer uw naam:"},
            {"Form2", "CheckBox1", TextTarget::Caption, "Permanente internet connectie"},
            {"Form3", "CreateWorshipinfoscreen", TextTarget::Caption, "Maak nieuw psalmbord aan."},
            {"Form3", "Label1", TextTarget::Caption, "Te lezen schriftlezingen:"},
            {"Form7", "RadioGroup1", TextTarget::Caption, "Hoe moet de lijst geïmporterd worden?"},
            {"Form7", "RadioGroup1", TextTarget::Items, "Huidige lijst overschrijven\nSamenvoegen met huidige lijst"},
        },
        {t("Liturgielijst voor de "), t(" dienst is klaargezet")},
        {t("Psalmbord voor de "), t(" dienst is klaargezet")},
        {t("Aankondiging schriftlezing(en) voor de "), t(" dienst is klaargezet")},
    };
    // The three pairs that end the table are the worship list, song list and readings messages, in
    // this order. They have the same shape, so two of them swapped would still compile and
    // announce the wrong thing. In a pair the first string is the text before the service time and
    // the second the text after it, and the blanks next to the gap belong to the strings:
    // "Psalmbord voor de " and " dienst is klaargezet". They are not slots, because LanguageTexts
    // asks for them with the time in hand.
    return table;
}

// The English table is built separately from the other two, at the first lookup of its code; a run
// that never asks for it does not spend time or memory on its strings. It has to fill the same
// slots and list the same controls as the Dutch one, because the lookup hands out one table and
// does not fill gaps from another: a text missing here is not replaced by the Dutch wording.
const LanguageTable &english()
{
    // Texts with %1, %2 or %3 are patterns, and a number means the same in each language: in
    // notEnoughSpace %1 is the space needed, %2 the space free and %3 the folder. A translation
    // may move them about but may not drop or renumber them. filesStored puts the count in place
    // of %1, so 3 gives "3 files stored on the USB stick". A count of 1 takes the oneFile texts,
    // which therefore hold no placeholder; 0 uses the plural pattern and reads "0 files stored on
    // the USB stick".
    static const LanguageTable table{
        QStringLiteral("UK"),
        LanguageTexts{
            .code = QStringLiteral("UK"),
            .firstServiceFolder = t("First Service"),
            .secondServiceFolder = t("Second Service"),
            .thirdServiceFolder = t("Evening Service"),
            .serviceDatesFolder = t("Coming Sundays"),
            .noDocumentsToView = t("No viewable documents present."),
            .noRemovableDrive = t("No removable media present!"),
            .noPresentationProgram = t("No Lumidra installation found on this PC"),
            .copiedTo = t(" is copied to: "),
            .removableDriveLabel = t("USB drive: "),
            .drivePrefix = t("Drive "),
            .hourWord = t("hour"),
            .storeWarningUsb = t("All existing Lumidra related files for this date on this USB stick will be "
                                 "overwritten!"),
            .storeWarningDropbox = t("All existing Lumidra related files for this date on the Dropbox will "
                                     "overwritten!"),
            .existingDataSet = t("An existing Lumidra dataset to transfer exists, dated: "),
            .dateHeading = t("Files for: "),
            .addName = t("Add name"),
            .accept = t("Accept"),
            .typeYourName = t("Typ your name and click \"Accept\""),
            .selectName = t("Select your name:"),
            .chooseTime = t("Please choose the startingtime"),
            .cleanUpFirst = t("Cleun up work directories?"),
            .oldMediaFolder = t("Old"),
            .closePresentationFirst = t("You have to shutdown Lumidra before Carrivane can be activated"),
            .notStored = t("These files could not be stored:"),
            .notLoaded = t("These files could not be loaded:"),
            .notRestored = t("These files could not be restored:"),
            .notCopied = t("These files could not be copied to the Lumidra folders:"),
            .copyAnyway = t("Go on and copy what is there already?"),
            .placedEarlier = t(" was not copied: a file of this name was already placed since Carrivane started"),
            .loadIncomplete = t("Not all files were loaded. Start Lumidra anyway?"),
            .importTimedOut = t("The Dropbox has not finished synchronizing after %1 minutes.\r"
                                "The imported set is in your Dropbox folder but was not loaded;\r"
                                "load it when the Dropbox is up to date."),
            .replaceExisting = t("This folder already contains a file named \"%1\".\r\r"
                                 "Do you want to replace the existing file?"),
            .notEnoughSpace = t("Not enough free space: %1 needed, %2 free on %3.\r"
                                "Nothing has been changed."),
            .noMedium = t("There is no medium to use: choose a USB stick, or set the Dropbox folder and your name."),
            .reasonWindowsName = t("a name Windows cannot store"),
            .reasonIniKey = t("a name the transfer file cannot hold"),
            .reasonGone = t("no longer on the medium"),
            .reasonLink = t("a link to elsewhere"),
            .filesStoredUsb = t("%1 files stored on the USB stick"),
            .filesStoredDropbox = t("%1 files stored in the Dropbox"),
            .oneFileStoredUsb = t("1 file stored on the USB stick"),
            .oneFileStoredDropbox = t("1 file stored in the Dropbox"),
        },
        {
            {"Form1", "Label1", TextTarget::Caption,
             "This program copies Lumidra files (Infoscreens ,Worshiplists and exported "
             "songs) from  (to ) removable media or a Dropbox and restores it automatically "
             "in the approriate directory."},
            {"Form1", "Label3", TextTarget::Caption, "PC with Lumidra: "},
            {"Form1", "Label5", TextTarget::Caption, "Select the removable media to use:"},
            {"Form1", "Label2", TextTarget::Caption, "Drive: "},
            {"Form1", "SpeedButton1", TextTarget::Caption, "Copy"},
            {"Form1", "SpeedButton2", TextTarget::Caption, "Move"},
            {"Form1", "Options1", TextTarget::Caption, "Options"},
            {"Form1", "About2", TextTarget::Caption, "About"},
            {"Form1", "Importfromteammember1", TextTarget::Caption, "Import from other teammember"},
            {"Form1", "BitBtn1", TextTarget::Caption, "Close"},
            {"Form1", "RadioGroup1", TextTarget::Caption, "Select:"},
            {"Form1", "RadioGroup2", TextTarget::Caption, "Select:"},
            {"Form1", "RadioGroup1", TextTarget::Items, "All\nWeek\nNone"},
            {"Form1", "RadioGroup2", TextTarget::Items, "All\nWeek\nNone"},
            {"Form1", "Label4", TextTarget::Caption, "Worshiplists"},
            {"Form1", "Label6", TextTarget::Caption, "Infoscreens"},
            {"Form1", "Label7", TextTarget::Caption, "Export files"},
            {"Form1", "Label8", TextTarget::Caption, "PowerPoint files"},
            {"Form1", "RestoreBackup", TextTarget::Caption, "Restore\rfrom\rBackup"},
            {"Form1", "StartNewWSL", TextTarget::Caption, "Create\rNew\rWorshiplist"},
            {"Form1", "OpenDoc1", TextTarget::Caption, "Open\rthese documents\rand copy\rmaterial\rto LD"},
            {"Form1", "RadioGroup3", TextTarget::Caption, " Datatransfer using "},
            {"Form1", "RadioGroup3", TextTarget::Items, "Romovable media\nDropbox"},
            {"Form1", "InfoCheckListBox", TextTarget::Hint, "A right-Click opens the file."},
            {"Form1", "MediaCheckListBox", TextTarget::Hint, "A right-Click opens the file."},
            {"Form1", "PowerpointCheckListBox", TextTarget::Hint, "A right-Click opens the file."},
            {"Form1", "ExportCheckListBox", TextTarget::Hint, "A right-Click opens the file."},
            {"Form2", "RadioGroup3", TextTarget::Caption, " Datatransfer using "},
            {"Form2", "RadioGroup3", TextTarget::Items, "Removable media\nDropbox"},
            {"Form2", "RadioGroup1", TextTarget::Caption, " This station is: "},
            {"Form2", "RadioGroup1", TextTarget::Items, "Home PC\nLumidra projection PC"},
            {"Form2", "Label1", TextTarget::Caption, "Language: "},
            {"Form2", "WSLTemplate", TextTarget::BuddyLabel, "Default Worshiplist Template"},
            {"Form2", "BitBtn3", TextTarget::Caption, "Add name"},
            {"Form2", "IDEdit1", TextTarget::BuddyLabel, "Select your name:"},
            {"Form2", "CheckBox1", TextTarget::Caption, "Permanent connected to the internet"},
            {"Form3", "CreateWorshipinfoscreen", TextTarget::Caption, "Create new WorshipInfoscreen"},
            {"Form3", "Label1", TextTarget::Caption, "Create announcementscreen of Holy Bible passages"},
            {"Form7", "RadioGroup1", TextTarget::Caption, "Please select the way it should be done:?"},
            {"Form7", "RadioGroup1", TextTarget::Items, "Overwrite current List\nMerge current list"},
        },
        {t("Worshiplist for the "), t(" service is prepared")},
        {t("Songlist for the "), t(" service is prepared")},
        {t("Annoncement for the readings in the "), t(" service is prepared")},
    };
    // A row in the control list is addressed by form, control and target together. The form is
    // needed because names repeat: Label1 exists on Form1, Form2 and Form3 with three different
    // texts. The target is needed because one control can have several texts: RadioGroup1 on Form1
    // has a Caption row for its heading and an Items row for its choices. The names are plain
    // strings which the compiler cannot check, so renaming a control means changing its rows in
    // all three tables.
    return table;
}

// The German table lists the same slots and the same control rows in the same order as the other
// two, so the three can be compared side by side; a new text keeps that up only when it is added
// at the same place in each. Some slots are fragments, not whole sentences: copiedTo begins and
// ends with a blank, and placedEarlier begins with one because it follows a file name. Trimming
// them would run the words together.
const LanguageTable &german()
{
    // Two break characters are in use and they are not interchangeable. \r starts a new line
    // within one text, as in the caption of StartNewWSL, and \r\r in replaceExisting leaves an
    // empty line before the question. \n occurs only in Items rows, where it divides the choices:
    // "Alles\nWoche\nNichts" is three entries. Long texts are split over several literals which
    // the compiler joins with nothing in between, so the blank between two words has to stand
    // inside one of the pieces, here at the end of the earlier one.
    static const LanguageTable table{
        QStringLiteral("DE"),
        LanguageTexts{
            .code = QStringLiteral("DE"),
            .firstServiceFolder = t("Erste Messe"),
            .secondServiceFolder = t("Zweite Messe"),
            .thirdServiceFolder = t("Mittags Messe"),
            .serviceDatesFolder = t("Sonndtage"),
            .noDocumentsToView = t("Keine Datei zum lesen gefunden."),
            .noRemovableDrive = t("Kein USB-Laufwerk gefunden!!"),
            .noPresentationProgram = t("Auf deisem Rechner wurde keine Installation von Lumidra gefunden,"),
            .copiedTo = t(" ist übertragen nach: "),
            .removableDriveLabel = t("USB Laufwerk: "),
            .drivePrefix = t("Laufwerk "),
            .hourWord = t("Uhr"),
            .storeWarningUsb = t("Jede Lumidra Datei auf diesem USB-Stick wird gelöscht!"),
            .storeWarningDropbox = t("Jede Lumidra Datei auf Ihrem Dropbox wird gelöscht!"),
            .existingDataSet = t("Es gibt shon ein Lumidra dateiset zum übersetzen, datiert:  "),
            .dateHeading = t("Datei für: "),
            .addName = t("Namen hinzufügen"),
            .accept = t("Acceptieren"),
            .typeYourName = t("Name eingabe und  \"Acceptieren\" drucken"),
            .selectName = t("Ihre Namen selectieren"),
            .chooseTime = t("Bitte Zeit Wählen"),
            .cleanUpFirst = t("Arbeitsverscheichnis lösschen?"),
            .oldMediaFolder = t("Alt"),
            .closePresentationFirst = t("Das Lumidra Program muss erst abgeschlossen werden."),
            .notStored = t("Diese Dateien konnten nicht kopiert werden:"),
            .notLoaded = t("Diese Dateien konnten nicht verschoben werden:"),
            .notRestored = t("Diese Dateien konnten nicht wiederhergestellt werden:"),
            .notCopied = t("Diese Dateien konnten nicht in die Lumidra-Ordner kopiert werden:"),
            .copyAnyway = t("Trotzdem fortfahren und kopieren, was schon da ist?"),
            .placedEarlier = t(
                " wurde nicht kopiert: eine Datei mit diesem Namen wurde seit dem Start von Carrivane schon abgelegt"),
            .loadIncomplete = t("Nicht alle Dateien wurden verschoben. Lumidra trotzdem starten?"),
            .importTimedOut = t("Die Dropbox ist nach %1 Minuten noch nicht synchronisiert.\r"
                                "Die eingelesenen Dateien sind in Ihrem Dropbox-Ordner, wurden aber nicht verschoben;\r"
                                "verschieben Sie sie, wenn die Dropbox aktuell ist."),
            .replaceExisting = t("Dieser Ordner enthält bereits eine Datei namens \"%1\".\r\r"
                                 "Möchten Sie die vorhandene Datei ersetzen?"),
            .notEnoughSpace = t("Nicht genug freier Speicherplatz: %1 benötigt, %2 frei auf %3.\r"
                                "Es wurde nichts geändert."),
            .noMedium = t("Kein Speichermedium: wählen Sie einen USB-Stick, oder stellen Sie den Dropbox-Ordner und "
                          "Ihren Namen ein."),
            .reasonWindowsName = t("ein Name, den Windows nicht speichern kann"),
            .reasonIniKey = t("ein Name, den die Übertragungsdatei nicht aufnehmen kann"),
            .reasonGone = t("nicht mehr auf dem Speichermedium"),
            .reasonLink = t("ein Verweis auf einen anderen Ort"),
            .filesStoredUsb = t("%1 Dateien auf dem USB-Stick gespeichert"),
            .filesStoredDropbox = t("%1 Dateien in der Dropbox gespeichert"),
            .oneFileStoredUsb = t("1 Datei auf dem USB-Stick gespeichert"),
            .oneFileStoredDropbox = t("1 Datei in der Dropbox gespeichert"),
        },
        {
            {"Form1", "Label1", TextTarget::Caption,
             "Dieses Programm überträgt Lumidra-Dateien zwischen den entsprechenden "
             "Lumidra-Systemordnern und USB-Sticks oder ein Dropbox. Hierbei sind beide "
             "Richtungen möglich."},
            {"Form1", "Label3", TextTarget::Caption, "PC mit Lumidra: "},
            {"Form1", "Label5", TextTarget::Caption, "Wahl Wechselmedium:"},
            {"Form1", "Label2", TextTarget::Caption, "Laufwerk: "},
            {"Form1", "SpeedButton1", TextTarget::Caption, "Kopieren"},
            {"Form1", "SpeedButton2", TextTarget::Caption, "Verschieben"},
            {"Form1", "Options1", TextTarget::Caption, "Optionen"},
            {"Form1", "About2", TextTarget::Caption, "Über"},
            {"Form1", "Importfromteammember1", TextTarget::Caption, "Einlesen Datei von Teammitglied"},
            {"Form1", "BitBtn1", TextTarget::Caption, "Beenden"},
            {"Form1", "RadioGroup1", TextTarget::Caption, "Zeitraum wählen:"},
            {"Form1", "RadioGroup2", TextTarget::Caption, "Zeitraum wählen:"},
            {"Form1", "RadioGroup1", TextTarget::Items, "Alles\nWoche\nNichts"},
            {"Form1", "RadioGroup2", TextTarget::Items, "Alles\nWoche\nNichts"},
            {"Form1", "Label4", TextTarget::Caption, "Anbetungsliste"},
            {"Form1", "Label6", TextTarget::Caption, "Infoscreens"},
            {"Form1", "Label7", TextTarget::Caption, "Datei zum exportieren"},
            {"Form1", "Label8", TextTarget::Caption, "PowerPoint Datei"},
            {"Form1", "RestoreBackup", TextTarget::Caption, "Erneuern\rvom Datei\rSicherung"},
            {"Form1", "StartNewWSL", TextTarget::Caption, "Neue\rAnbetungsliste\rherstellen"},
            {"Form1", "OpenDoc1", TextTarget::Caption, "Open\rdiese Dokumenten\rund kopier\rBenötigtes\rnach LD"},
            {"Form1", "RadioGroup3", TextTarget::Caption, " Dateiübertraging via "},
            {"Form1", "RadioGroup3", TextTarget::Items, "Wechselmedium\nDropbox"},
            {"Form1", "InfoCheckListBox", TextTarget::Hint, "Rechts click öffnet die Datei."},
            {"Form1", "MediaCheckListBox", TextTarget::Hint, "Rechts click öffnet die Datei."},
            {"Form1", "PowerpointCheckListBox", TextTarget::Hint, "Rechts click öffnet die Datei."},
            {"Form1", "ExportCheckListBox", TextTarget::Hint, "Rechts click öffnet die Datei."},
            {"Form2", "RadioGroup3", TextTarget::Caption, " Dateiübertraging via "},
            {"Form2", "RadioGroup3", TextTarget::Items, "Wechselmedium\nDropbox"},
            {"Form2", "RadioGroup1", TextTarget::Caption, " Diese Rechner ist: "},
            {"Form2", "RadioGroup1", TextTarget::Items, "privat Rechner\nLumidra Projections PC"},
            {"Form2", "Label1", TextTarget::Caption, "Sprache:"},
            {"Form2", "WSLTemplate", TextTarget::BuddyLabel, "vorgegeben Anbetungsliste Schablone "},
            {"Form2", "BitBtn3", TextTarget::Caption, "Namen hinzufügen"},
            {"Form2", "IDEdit1", TextTarget::BuddyLabel, "Ihre Namen selectieren"},
            {"Form2", "CheckBox1", TextTarget::Caption, "Immer mit Internet verbunden"},
            {"Form3", "CreateWorshipinfoscreen", TextTarget::Caption, "Neue Liturgieliste herstellen."},
            {"Form3", "Label1", TextTarget::Caption, "Neue Liturgieliste zur Projection herstellen"},
            {"Form7", "RadioGroup1", TextTarget::Caption, "Wie soll ich das machen?"},
            {"Form7", "RadioGroup1", TextTarget::Items, "Liste überschreiben\nListe hinzufügen"},
        },
        {t("Anbetungsliste für die "), t(" Gottesdienst ist vorbereited ")},
        {t("Liste für die Lieder für die "), t(" Gottesdienst ist vorbereited ")},
        {t("Anzeige für die Lesungen für die "), t(" Gottesdienst ist vorbereited ")},
    };
    // The choices of an Items row stand in the same order in all three languages: everything,
    // week, nothing on Form1, and overwrite before merge on Form7. A choice known by its position
    // so keeps its meaning when the language changes, which sorting or regrouping one table would
    // break. Some wording is stored twice and has to be changed together: typeYourName quotes the
    // label in accept, addName equals the caption of BitBtn3 on Form2, and selectName equals the
    // label of IDEdit1.
    return table;
}

} // namespace

// Returns a pointer and not a reference, since there may be no table for the code. It points to a
// static object: the caller does not own it, must not delete it, and gets the same address for the
// same code each time. The first lookup of a language also builds its table, so it takes longer
// than later ones. The prepared messages in LanguageTexts call this each time one is composed,
// which after that first build costs little more than these comparisons.
const LanguageTable *languageTable(const QString &code)
{
    // The comparison is exact, without trimming or folding of case: "nl" or "NL " passes none of
    // the three tests and ends in the null result. A code that comes from elsewhere has to be in
    // this form before the call.
    if (code == u"NL")
        return &dutch();
    // The key for English is "UK"; the usual language code "EN" is not known here and yields null.
    // Changing the key means changing both codes inside english() as well, or the prepared
    // messages would no longer find their table.
    if (code == u"UK")
        return &english();
    // A further language needs its own test in this chain as well as its own table function;
    // without the test its table cannot be reached from outside this unit.
    if (code == u"DE")
        return &german();
    // No default language is chosen for an unknown code. The result has to be tested before it is
    // used, as the three prepared messages do; there an unknown code gives an empty message and
    // not one in some other language.
    return nullptr;
}

} // namespace carrivane
