/*
 * Checks the team's shared defaults file: its fixed 53-line template, the bytes written to disk,
 * the five default names and the administrators' pass phrase. sharedDefaultsLines turns an
 * installation's INI file into the template's lines, writeSharedDefaults puts them on disk, and
 * the readers and writers of the names and the phrase then work on that file. kExpected is the
 * reference for the template. Several cases patch a copy of it, or of the generated lines, by
 * index, so the position of a line is part of what is tested.
 */
#include "admin/PassPhrase.h"
#include "admin/SharedDefaults.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"

#include "support/TempTree.h"
#include "support/Windows1252.h"

#include <QStringDecoder>
#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

const QString kSettings = QStringLiteral("Settings");

// The template as the team's administrators know it, line by line.
const char *const kExpected[] = {
    "; IMPORTANT",
    ";",
    " Follow the instructions below, or take a good note of it",
    ";",
    ";",
    "; This INI file defines the defauts for Lumidra, Infoscreens and Worshiplists.",
    "; The location of this file is in the defined Dropboxfolder, subdir Carrivane",
    ";",
    "; Once you have defined a default settings file, normally  an .ldt file in the "
    "admin\\Templates\\SettingsTemplates folder of LumidraData,",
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
    "; Carivane will take  the defaults settings from here and add it to any file it generates, See the default "
    "file in <Lumidradata>\\Admin\\Templates\\WorshipListsTemplates",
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
    "Pass=Quortavine",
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

// QTest runs the private slots as test cases. A slot whose name ends in _data runs before its
// namesake and supplies its rows; QFETCH looks a column up by name and type, so both must agree
// with addColumn.
class TestSharedDefaults : public QObject {
    Q_OBJECT
private slots:
    void templateLines_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("line");
        int n = 0;
        for (const char *line : kExpected) {
            ++n;
            QTest::addRow("line %d", n) << n << QString::fromLatin1(line);
        }
    }
    void templateLines()
    {
        QFETCH(int, number);
        QFETCH(QString, line);
        TempTree tree;
        // The tree is new and holds no Carrivane.INI, so no installation values replace the
        // template's own.
        const QStringList lines = sharedDefaultsLines(IniFile(tree.path(QStringLiteral("Carrivane.INI"))));
        // A failed QCOMPARE leaves the function, which keeps the index below within the list.
        QCOMPARE(lines.size(), 53);
        QCOMPARE(lines.at(number - 1), line);
    }

    // ANSI with CR LF after every line, the installation's own pass phrase and link in
    // lines 43 and 53.
    void writtenFileBytes()
    {
        TempTree tree;
        // The literal is cut after \xE9 because a hex escape takes in all hex digits that follow:
        // the c and e of "ce" would become part of it. The values stand under [Installation] here,
        // the phrase as InitialAdminPass, and come out under [Settings] in the shared file.
        const QString local = tree.write(QStringLiteral("Carrivane.INI"),
                                         "[Installation]\r\nInitialAdminPass=Gr\xE9"
                                         "ce 1\r\nSMLink=https://example.org/sm.exe\r\n");
        const QString path = tree.path(QStringLiteral("CarrivaneDefaults.ini"));
        QVERIFY(writeSharedDefaults(path, sharedDefaultsLines(IniFile(local))));
        const QByteArray bytes = tree.read(QStringLiteral("CarrivaneDefaults.ini"));
        // A plain Windows-1252 reader sees the template's lines.
        QStringList expected;
        for (const char *line : kExpected)
            expected.append(QString::fromLatin1(line));
        expected[42] = QStringLiteral("Pass=Gr\u00E9ce 1");
        expected[52] = QStringLiteral("SMLink=https://example.org/sm.exe");
        // Every line ends in CR LF, also the last, so splitting gives 53 lines and one empty
        // string after them.
        QCOMPARE(test::decodeWindows1252(bytes).split(QStringLiteral("\r\n")), expected + QStringList{QString()});
        // The two equal counts together show that no LF stands without its CR.
        QCOMPARE(bytes.count("\r\n"), 53);
        QCOMPARE(bytes.count('\n'), 53);
        QVERIFY(bytes.endsWith("\r\nSMLink=https://example.org/sm.exe\r\n"));
        QVERIFY(bytes.contains("\r\nPass=Gr\xE9"
                               "ce 1\r\n"));
        QVERIFY(bytes.startsWith("; IMPORTANT\r\n;\r\n Follow"));
        // The application's own reader must give back the accented letter as well, so writer and
        // reader agree on the code page.
        QCOMPARE(readPassPhrase(path), QStringLiteral("Gr\u00E9ce 1"));
    }

    // The dialog's write replaces the first of the two DefaultWorshipFile lines and leaves
    // every other line as it was.
    void adminDefaultsWrittenIntoTheTemplate()
    {
        TempTree tree;
        const QString path = tree.path(QStringLiteral("CarrivaneDefaults.ini"));
        // none.ini does not exist, which gives the plain template.
        const QStringList before = sharedDefaultsLines(IniFile(tree.path(QStringLiteral("none.ini"))));
        QVERIFY(writeSharedDefaults(path, before));
        // Five different values, so that one written under another's key is noticed. The accented
        // letter takes the second writer through the code page too.
        const AdminDefaults d{QStringLiteral("Sync.xml"), QStringLiteral("Team.ldt"), QStringLiteral("Songs.ldi"),
                              QStringLiteral("Reading.ldi"), QStringLiteral("Kerstnacht No\u00EBl.ldw")};
        QVERIFY(writeAdminDefaults(path, d));
        // The template holds DefaultWorshipFile twice, so reading back the same value also shows
        // that the reader takes the line the writer changed.
        QCOMPARE(readAdminDefaults(path), d);

        QStringList expected = before;
        expected[18] = QStringLiteral("DefaultLDSettingsToBeSynchronised=Sync.xml");
        expected[22] = QStringLiteral("DefaultTemplate=Team.ldt");
        expected[26] = QStringLiteral("DefaultInfoscreenSongList=Songs.ldi");
        expected[30] = QStringLiteral("DefaultInfoscreenReading=Reading.ldi");
        // Index 34 is the first DefaultWorshipFile line. The second, at index 38, stays empty in
        // the expected list.
        expected[34] = QStringLiteral("DefaultWorshipFile=Kerstnacht No\u00EBl.ldw");
        const QByteArray bytes = tree.read(QStringLiteral("CarrivaneDefaults.ini"));
        QVERIFY(bytes.contains("\r\nDefaultWorshipFile=Kerstnacht No\xEBl.ldw\r\n"));
        // mid(0, 53) drops the empty string after the last CR LF.
        QCOMPARE(test::decodeWindows1252(bytes).split(QStringLiteral("\r\n")).mid(0, 53), expected);
    }

    void adminDefaultsOfAFileWithoutThem()
    {
        TempTree tree;
        const QString path = tree.write(QStringLiteral("CarrivaneDefaults.ini"), "[Settings]\r\nPass=x\r\n");
        // With none of the five keys in the file, the settings name falls back to the template's
        // value, while the other four come back empty instead of taking a default such as
        // Default.ldt.
        const AdminDefaults d = readAdminDefaults(path);
        QCOMPARE(d.settingsToSynchronise, QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml"));
        QVERIFY(d.listTemplate.isEmpty() && d.songListInfoscreen.isEmpty() && d.readingInfoscreen.isEmpty()
                && d.worshipFile.isEmpty());

        RunState state;
        // Each name has its own value, so two swapped assignments to the run state would fail
        // below.
        applyAdminDefaults(AdminDefaults{QStringLiteral("S.xml"), QStringLiteral("T.ldt"), QStringLiteral("L.ldi"),
                                         QStringLiteral("R.ldi"), QStringLiteral("W.ldw")},
                           state);
        QCOMPARE(state.defaultLDSettingsToBeSynchronised, QStringLiteral("S.xml"));
        QCOMPARE(state.defaultTemplate, QStringLiteral("T.ldt"));
        QCOMPARE(state.defaultInfoscreenSongList, QStringLiteral("L.ldi"));
        QCOMPARE(state.defaultInfoscreenReading, QStringLiteral("R.ldi"));
        QCOMPARE(state.defaultWorshipFile, QStringLiteral("W.ldw"));
    }

    void aFailedWriteIsReported()
    {
        TempTree tree;
        const QString path = tree.write(QStringLiteral("team/CarrivaneDefaults.ini"), "[Settings]\r\nPass=x\r\n");
        // The folder is protected after the file has been made in it, so the write fails on a file
        // that exists and can be read.
        QVERIFY(tree.writeProtect(QStringLiteral("team")));
        QString error;
        QVERIFY(!writeAdminDefaults(path, AdminDefaults{QStringLiteral("a.xml"), {}, {}, {}, {}}, &error));
        // The error text must name the full path, so that whoever reads it knows which file is
        // meant.
        QVERIFY(error.contains(path));
        // A failed write leaves the old content whole, neither cut short nor half replaced.
        QCOMPARE(tree.read(QStringLiteral("team/CarrivaneDefaults.ini")), QByteArray("[Settings]\r\nPass=x\r\n"));
    }

    // A pass phrase is kept only if the file gives it back as typed; one the code page
    // turns into its closest form could never open the administrator dialog.
    void passPhraseThatTheFileKeeps_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << "Quortavine" << true;
        // The euro sign and the S with caron are in Windows-1252 but not in Latin-1, so a Latin-1
        // conversion would fail this row.
        QTest::newRow("Windows-1252 letters") << QStringLiteral("Gr\u00E2ce \u20AC5 \u0160") << true;
        QTest::newRow("empty") << "" << true;
        // Only the first = of a line separates key from value, so "Pass=a=b" gives back "a=b".
        QTest::newRow("= inside") << "a=b" << true;
        QTest::newRow("letter outside the code page") << QStringLiteral("\u0141ukasz") << false;
        QTest::newRow("Greek") << QStringLiteral("\u03A9mega") << false;
        // The last character lies above U+FFFF and takes two QChars in the string; neither half
        // has a place in the code page.
        QTest::newRow("outside 16 bits") << QStringLiteral("Psalm\U0001F54A") << false;
        // This row and the next hold only characters the code page knows. They are lost in reading
        // the value back, not in the conversion.
        QTest::newRow("blank at the end") << "Psalm 23 " << false;
        QTest::newRow("in quotes") << "'Psalm'" << false;
    }
    // Holds the prediction of passPhraseFitsTheFile against a real write and read. Both
    // comparisons use the same flag, so the predicate may be neither stricter nor laxer than the
    // file itself.
    void passPhraseThatTheFileKeeps()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, fits);
        QCOMPARE(passPhraseFitsTheFile(phrase), fits);
        // What the file gives back, written with it.
        TempTree tree;
        QStringList lines = sharedDefaultsLines(IniFile(tree.path(QStringLiteral("none.ini"))));
        // The phrase goes straight into the Pass line, also when the predicate refuses it, so that
        // the file can show what becomes of it.
        lines[42] = QStringLiteral("Pass=") + phrase;
        const QString path = tree.path(QStringLiteral("CarrivaneDefaults.ini"));
        QVERIFY(writeSharedDefaults(path, lines));
        QCOMPARE(readPassPhrase(path) == phrase, fits);
    }

    // The comparison is exact: letter case, accents, length and blanks at the end all count.
    void passPhraseComparison_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Quortavine"
                              << "Quortavine" << true;
        QTest::newRow("letter case counts") << "Quortavine"
                                            << "quortavine" << false;
        QTest::newRow("typed a prefix") << "Quortavine"
                                        << "Quorta" << false;
        // The typed text is not trimmed; the blank at the end alone makes it differ.
        QTest::newRow("typed more") << "Quortavine"
                                    << "Quortavine " << false;
        // An empty stored phrase matches an empty entry and nothing else, as the row "typed
        // against empty" shows from the other side.
        QTest::newRow("empty for empty") << ""
                                         << "" << true;
        QTest::newRow("empty typed") << "Quortavine"
                                     << "" << false;
        QTest::newRow("typed against empty") << ""
                                             << "x" << false;
        QTest::newRow("accented") << "Gr\u00E9ce"
                                  << "Gr\u00E9ce" << true;
        QTest::newRow("accent differs") << "Gr\u00E9ce"
                                        << "Grece" << false;
    }
    void passPhraseComparison()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(passPhraseMatches(stored, typed), matches);
    }
};

// These cases use no widgets, so an application object without a GUI is enough. The .moc include
// belongs with it, because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSharedDefaults)
#include "tst_shareddefaults.moc"
