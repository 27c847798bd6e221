/*
 * Looks up language tables by their code and compares them with one another and with literal
 * texts. A table is used here in two halves: a list of controls, addressed by window, control and
 * target, and a struct of text slots that also composes messages around a time. UK serves as the
 * reference that NL and DE are measured against; rows from the _data slots then pin down which
 * codes load and what exact strings come back. The helpers in the unnamed namespace turn a table
 * into plain strings, so that a loop or a data row can use them.
 */
#include "core/Languages.h"

#include <QSet>
#include <QTest>

using namespace carrivane;

namespace {

// Lists the slots by hand, so a slot added to LanguageTexts is tested for being empty only after
// it is added here too. The code member is left out because it is compared separately.
QStringList slotValues(const LanguageTexts &t)
{
    return {t.firstServiceFolder,
            t.secondServiceFolder,
            t.thirdServiceFolder,
            t.serviceDatesFolder,
            t.noDocumentsToView,
            t.noRemovableDrive,
            t.noPresentationProgram,
            t.copiedTo,
            t.removableDriveLabel,
            t.drivePrefix,
            t.hourWord,
            t.storeWarningUsb,
            t.storeWarningDropbox,
            t.existingDataSet,
            t.dateHeading,
            t.addName,
            t.accept,
            t.typeYourName,
            t.selectName,
            t.chooseTime,
            t.cleanUpFirst,
            t.oldMediaFolder,
            t.closePresentationFirst};
}

// Window, control and target must match together: RadioGroup3 exists in Form1 and in Form2, and in
// Form1 it has both a caption and items. The first match wins. A miss returns a visible marker
// instead of an empty string, so a failing row shows that the entry is absent and not merely
// blank.
QString controlText(const LanguageTable &table, const char *window, const char *control, TextTarget target)
{
    for (const ControlText &c : table.controls)
        if (qstrcmp(c.window, window) == 0 && qstrcmp(c.control, control) == 0 && c.target == target)
            return c.value();
    return QStringLiteral("<missing>");
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    // Every language must fill the same controls in the same way, or a switch would leave
    // texts of the previous language behind.
    void languagesCoverTheSameControlsAndSlots()
    {
        // UK is the yardstick, so it is checked for null before the loop uses it.
        const LanguageTable *uk = languageTable(QStringLiteral("UK"));
        QVERIFY(uk);
        for (const char *code : {"NL", "DE"}) {
            const LanguageTable *other = languageTable(QString::fromLatin1(code));
            QVERIFY(other);
            // The code is stored twice, in the table and in its texts, and both must agree with
            // the key used for the lookup.
            QCOMPARE(other->code, QString::fromLatin1(code));
            QCOMPARE(other->texts.code, QString::fromLatin1(code));
            // A failed QCOMPARE leaves the function, so past this line an index valid for one list
            // is valid for the other.
            QCOMPARE(other->controls.size(), uk->controls.size());
            for (size_t i = 0; i < uk->controls.size(); ++i) {
                const ControlText &a = uk->controls[i];
                const ControlText &b = other->controls[i];
                // The lists are compared position by position: the same controls in another order
                // fail as well.
                QCOMPARE(QString::fromLatin1(b.window), QString::fromLatin1(a.window));
                QCOMPARE(QString::fromLatin1(b.control), QString::fromLatin1(a.control));
                QVERIFY(b.target == a.target);
                // The words of a list differ by language, so its length is what can be compared.
                if (a.target == TextTarget::Items)
                    QCOMPARE(b.items().size(), a.items().size());
            }
            for (const QString &v : slotValues(other->texts))
                QVERIFY2(!v.isEmpty(), code);
        }
        for (const QString &v : slotValues(uk->texts))
            QVERIFY(!v.isEmpty());
    }

    void onlyTheThreeCodesLoad_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("NL") << "NL" << true;
        QTest::newRow("UK") << "UK" << true;
        QTest::newRow("DE") << "DE" << true;
        // The lookup is exact: neither case nor a trailing blank is forgiven, as this row and the
        // last one show.
        QTest::newRow("lower case") << "uk" << false;
        QTest::newRow("EN") << "EN" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank after") << "NL " << false;
    }
    void onlyTheThreeCodesLoad()
    {
        QFETCH(QString, code);
        QFETCH(bool, known);
        QCOMPARE(languageTable(code) != nullptr, known);
    }

    // Texts whose blanks, quotes, line breaks and typos are easy to lose.
    void textsAreExact_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // The tables are dereferenced while the rows are built, so the three codes have to load
        // before this slot can work.
        const LanguageTable &nl = *languageTable(QStringLiteral("NL"));
        const LanguageTable &uk = *languageTable(QStringLiteral("UK"));
        const LanguageTable &de = *languageTable(QStringLiteral("DE"));
        // The expected text keeps the two blanks after "from", the blank before the comma and the
        // spelling of the table; correcting one side alone fails the row.
        QTest::newRow("UK Label1 double blank") << controlText(uk, "Form1", "Label1", TextTarget::Caption)
                                                << "This program copies Lumidra files (Infoscreens ,Worshiplists and "
                                                   "exported songs) from  (to ) removable media or a Dropbox and "
                                                   "restores it automatically in the approriate directory.";
        // Captions break their lines with a carriage return, while the item rows below separate
        // entries with a line feed.
        QTest::newRow("NL OpenDoc1 breaks") << controlText(nl, "Form1", "OpenDoc1", TextTarget::Caption)
                                            << "Open\rdeze documenten\ren kopieer\rmaterial\rnaar LD";
        QTest::newRow("DE RestoreBackup")
            << controlText(de, "Form1", "RestoreBackup", TextTarget::Caption) << "Erneuern\rvom Datei\rSicherung";
        // The same control name has a differently spelled text in Form1 than in Form2 of the next
        // row, so a lookup that ignored the window would fail one of the two.
        QTest::newRow("UK RadioGroup3 typo")
            << controlText(uk, "Form1", "RadioGroup3", TextTarget::Items) << "Romovable media\nDropbox";
        QTest::newRow("UK settings RadioGroup3")
            << controlText(uk, "Form2", "RadioGroup3", TextTarget::Items) << "Removable media\nDropbox";
        QTest::newRow("DE RadioGroup3 caption") << controlText(de, "Form1", "RadioGroup3", TextTarget::Caption)
                                                << QString::fromUtf8(" Dateiübertraging via ");
        QTest::newRow("NL settings name label")
            << controlText(nl, "Form2", "IDEdit1", TextTarget::BuddyLabel) << "Selecteer uw naam:";
        QTest::newRow("DE add-name button")
            << controlText(de, "Form2", "BitBtn3", TextTarget::Caption) << QString::fromUtf8("Namen hinzufügen");
        QTest::newRow("NL import items") << controlText(nl, "Form7", "RadioGroup1", TextTarget::Items)
                                         << "Huidige lijst overschrijven\nSamenvoegen met huidige lijst";
        QTest::newRow("DE hint") << controlText(de, "Form1", "ExportCheckListBox", TextTarget::Hint)
                                 << QString::fromUtf8("Rechts click öffnet die Datei.");
        QTest::newRow("NL type name") << nl.texts.typeYourName << "Typ uw naam en klik  op \"Accepteren\"";
        QTest::newRow("DE type name") << de.texts.typeYourName << "Name eingabe und  \"Acceptieren\" drucken";
        QTest::newRow("DE existing set") << de.texts.existingDataSet
                                         << QString::fromUtf8("Es gibt shon ein Lumidra dateiset zum übersetzen, "
                                                              "datiert:  ");
        QTest::newRow("NL no documents") << nl.texts.noDocumentsToView << "Er zijn geen documenten om in te zien. ";
        QTest::newRow("UK close first") << uk.texts.closePresentationFirst
                                        << "You have to shutdown Lumidra before Carrivane can be activated";
        QTest::newRow("NL close first") << nl.texts.closePresentationFirst
                                        << "U moet eerst Lumidra afsluiten voordat u met  Carrivale kunt werken";
        QTest::newRow("DE no installation")
            << de.texts.noPresentationProgram << "Auf deisem Rechner wurde keine Installation von Lumidra gefunden,";
        QTest::newRow("service folders") << (nl.texts.serviceDatesFolder + u'|' + uk.texts.serviceDatesFolder + u'|'
                                             + de.texts.serviceDatesFolder)
                                         << "Komende Zondagen|Coming Sundays|Sonndtage";
        QTest::newRow("UK clean up typo") << uk.texts.cleanUpFirst << "Cleun up work directories?";
    }
    void textsAreExact()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void preparedMessagesAreComposedAroundTheTime_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("worship");
        QTest::addColumn<QString>("songs");
        QTest::addColumn<QString>("readings");
        QTest::newRow("NL") << "NL"
                            << "Liturgielijst voor de 09.00 uur dienst is klaargezet"
                            << "Psalmbord voor de 09.00 uur dienst is klaargezet"
                            << "Aankondiging schriftlezing(en) voor de 09.00 uur dienst is klaargezet";
        QTest::newRow("UK") << "UK"
                            << "Worshiplist for the 09.00 uur service is prepared"
                            << "Songlist for the 09.00 uur service is prepared"
                            << "Annoncement for the readings in the 09.00 uur service is prepared";
        QTest::newRow("DE") << "DE"
                            << QString::fromUtf8("Anbetungsliste für die 09.00 uur Gottesdienst ist vorbereited ")
                            << QString::fromUtf8("Liste für die Lieder für die 09.00 uur Gottesdienst ist vorbereited ")
                            << QString::fromUtf8("Anzeige für die Lesungen für die 09.00 uur Gottesdienst ist "
                                                 "vorbereited ");
    }
    void preparedMessagesAreComposedAroundTheTime()
    {
        QFETCH(QString, code);
        QFETCH(QString, worship);
        QFETCH(QString, songs);
        QFETCH(QString, readings);
        const LanguageTexts &t = languageTable(code)->texts;
        // The word after the digits is part of the argument and is not translated: UK yields
        // "Worshiplist for the 09.00 uur service is prepared".
        const QString time = QStringLiteral("09.00 uur");
        QCOMPARE(t.worshipListPrepared(time), worship);
        QCOMPARE(t.songListPrepared(time), songs);
        QCOMPARE(t.readingsPrepared(time), readings);
    }

    void noLanguageLoadedGivesEmptyMessages()
    {
        // With no table behind it the struct has to give an empty message, not a fragment that
        // holds just the time.
        const LanguageTexts none;
        QVERIFY(none.worshipListPrepared(QStringLiteral("09.00")).isEmpty());
        QVERIFY(none.readingsPrepared(QStringLiteral("09.00")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
