/*
 * Checks the settings rules that need no window: judging member names, wording refusals, cutting
 * the data-structure path, writing the dialog's values to the INI and listing the members of the
 * shared folder. Table cases come in pairs: a slot ending in _data fills the rows, and the slot it
 * is named after runs once per row and fetches the columns by name. File cases work in a TempTree
 * of their own and read back from disk. The slots share no changing state, so they can run alone
 * or in any order.
 */
#include "core/IniFile.h"
#include "settings/MemberNameCheck.h"
#include "settings/MemberNames.h"
#include "settings/SettingsIni.h"
#include "settings/SettingsTexts.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

// Lets the enum be a column of a test table. The macro has to stand outside any namespace, hence
// the qualified name.
Q_DECLARE_METATYPE(carrivane::MemberNameProblem)

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

class TestSettingsLogic : public QObject {
    Q_OBJECT
private slots:
    void memberNameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MemberNameProblem>("problem");
        // A plain literal streamed into a row is stored as a QString, which matches the type of
        // the name column.
        QTest::newRow("plain") << "Anna" << MemberNameProblem::None;
        QTest::newRow("blank inside, accents") << QString::fromUtf8("José de Vries") << MemberNameProblem::None;
        QTest::newRow("dot inside") << "A.B" << MemberNameProblem::None;
        // Begins with the device name CON, but only a whole name part counts as reserved.
        QTest::newRow("device name inside a longer name") << "Connie" << MemberNameProblem::None;
        QTest::newRow("empty") << "" << MemberNameProblem::Empty;
        QTest::newRow("dot") << "." << MemberNameProblem::DotName;
        // Also ends with a dot, so the check for dot names has to come before the one for trailing
        // dots.
        QTest::newRow("dot dot") << ".." << MemberNameProblem::DotName;
        QTest::newRow("backslash") << "..\\Evil" << MemberNameProblem::Separator;
        QTest::newRow("slash") << "Anna/Ben" << MemberNameProblem::Separator;
        QTest::newRow("drive") << "C:" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("star") << "An*na" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("question mark") << "Anna?" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("quote") << "\"Anna\"" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("angle brackets") << "<Anna>" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("bar") << "An|na" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("tab") << "An\tna" << MemberNameProblem::ForbiddenCharacter;
        QTest::newRow("trailing blank") << "Anna " << MemberNameProblem::TrailingBlankOrDot;
        QTest::newRow("trailing dot") << "Anna." << MemberNameProblem::TrailingBlankOrDot;
        // Only one or two dots make a dot name; three fall under the trailing-dot rule.
        QTest::newRow("three dots") << "..." << MemberNameProblem::TrailingBlankOrDot;
        // Not Empty: the name is judged as typed, without trimming it first.
        QTest::newRow("blanks only") << "   " << MemberNameProblem::TrailingBlankOrDot;
        QTest::newRow("device") << "con" << MemberNameProblem::ReservedName;
        // Windows reserves a device name whatever extension follows it.
        QTest::newRow("device with extension") << "NUL.txt" << MemberNameProblem::ReservedName;
        QTest::newRow("port") << "COM1" << MemberNameProblem::ReservedName;
        QTest::newRow("printer port") << "lpt9" << MemberNameProblem::ReservedName;
    }
    void memberNameCheck()
    {
        QFETCH(QString, name);
        QFETCH(MemberNameProblem, problem);
        QCOMPARE(checkMemberName(name), problem);
    }

    // Every refusal names the name and says why, in the language of the interface.
    void refusalTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("why"); // a word of the separator reason
        QTest::newRow("NL") << "NL"
                            << "bevatten";
        QTest::newRow("UK") << "UK"
                            << "contain";
        QTest::newRow("DE") << "DE"
                            << "enthalten";
        QTest::newRow("unknown code speaks English") << "XX"
                                                     << "contain";
    }
    void refusalTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, why);
        const QString text = memberNameRefusal(code, MemberNameProblem::Separator, QStringLiteral("..\\Evil"));
        // The message has to show the refused name in quotes, exactly as it was typed.
        QVERIFY2(text.contains(QStringLiteral("\"..\\Evil\"")), qPrintable(text));
        QVERIFY2(text.contains(why), qPrintable(text));
        // No problem gives no text, so an empty result can be read as acceptance.
        QVERIFY(memberNameRefusal(code, MemberNameProblem::None, QStringLiteral("Anna")).isEmpty());
        // Two problems sharing one text would fall together in the set and leave fewer than 6.
        QSet<QString> distinct;
        for (MemberNameProblem p : {MemberNameProblem::Empty, MemberNameProblem::Separator, MemberNameProblem::DotName,
                                    MemberNameProblem::ForbiddenCharacter, MemberNameProblem::TrailingBlankOrDot,
                                    MemberNameProblem::ReservedName})
            distinct.insert(memberNameRefusal(code, p, QStringLiteral("x")));
        QCOMPARE(distinct.size(), 6);
        // A line break in the name does not break up the message box.
        QVERIFY(
            !memberNameRefusal(code, MemberNameProblem::ForbiddenCharacter, QStringLiteral("a\nb")).contains(u'\n'));
    }

    // What Close stores and the run goes on with. The Dropbox folder itself is never the
    // team's data structure: the self-update would copy the whole Dropbox.
    void dataStructureCut_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("windows path") << "D:\\Dropbox\\Lumidra databases etc\\Admin\\Database\\"
                                      << "D:\\Dropbox\\Lumidra databases etc\\";
        QTest::newRow("linux path") << "/home/a/Dropbox/Lumidra databases etc/Admin/Database/"
                                    << "/home/a/Dropbox/Lumidra databases etc/";
        // The cut is made at the first \Admin\Database, so what follows it, a second one included,
        // is dropped.
        QTest::newRow("first of two") << "D:\\X\\Admin\\Database\\Y\\Admin\\Database"
                                      << "D:\\X\\";
        QTest::newRow("other case") << "D:\\X\\admin\\DATABASE\\"
                                    << "D:\\X\\";
        QTest::newRow("the structure itself") << "D:\\Dropbox\\Lumidra databases etc\\"
                                              << "D:\\Dropbox\\Lumidra databases etc\\";
        // The expected text ends with the separator of the system the test runs on, so on Linux a
        // slash follows the backslash path.
        QTest::newRow("without a trailing separator")
            << "D:\\Dropbox\\Team" << QStringLiteral("D:\\Dropbox\\Team") + QDir::separator();
        QTest::newRow("the Dropbox folder") << "D:\\Dropbox\\"
                                            << "";
        // The comparison with the Dropbox folder has to overlook case, the kind of separator and a
        // missing one at the end.
        QTest::newRow("the Dropbox folder, other case and separator") << "d:/DROPBOX"
                                                                      << "";
        // Cutting gives D:\Dropbox\, which is the Dropbox folder itself. The comparison therefore
        // has to come after the cut; done before it, this path would slip through and be stored.
        QTest::newRow("cut down to the Dropbox folder") << "D:\\Dropbox\\Admin\\Database\\"
                                                        << "";
        QTest::newRow("bare separator") << "\\"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dataStructureCut()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        // The Dropbox folder is the same for all rows, also for those with Linux paths.
        QCOMPARE(dataStructureToStore(field, QStringLiteral("D:\\Dropbox\\")), stored);
    }

    // Keys are written where they stand, whatever their case and blanks in the file; other
    // keys and sections stay.
    void dialogKeysWritten()
    {
        TempTree tree;
        const QString path = tree.write(QStringLiteral("Carrivane.INI"),
                                        "[Settings]\r\nID=Old\r\nDataDir=C:\\Old\\\r\nTaal=NL\r\nDeveloppe"
                                        "r=1\r\n[UpdateInfo]\r\nx=5\r\n");
        IniFile ini(path);
        DialogSettings s;
        s.memberName = QStringLiteral("Anna");
        s.language = QStringLiteral("DE");
        s.dataFolder = QStringLiteral("C:\\LumedraData");
        s.dropboxFolder = QStringLiteral("D:\\Dropbox\\");
        s.dataStructureLocation = QStringLiteral("D:\\Dropbox\\LD\\");
        s.medium = 1;
        s.projectionPC = false;
        s.internet = false;
        QVERIFY(writeDialogSettings(ini, s));

        // A second IniFile on the same path, so the checks see what reached the disk and not what
        // the first object may still hold.
        const IniFile back(path);
        QCOMPARE(back.readString(kSettings, QStringLiteral("ID")), QStringLiteral("Anna"));
        QCOMPARE(back.readString(kSettings, QStringLiteral("DataDir")), QStringLiteral("C:\\LumedraData"));
        QCOMPARE(back.readString(kSettings, QStringLiteral("Taal")), QStringLiteral("DE"));
        QCOMPARE(back.readString(kSettings, QStringLiteral("Dropboxfolder")), QStringLiteral("D:\\Dropbox\\"));
        // The default of -1 differs from the value written, so a missing key cannot pass for
        // medium 1.
        QCOMPARE(back.readInteger(kSettings, QStringLiteral("preferredMedia"), -1), 1);
        // Yes and no are stored as the digits 1 and 0, so false is written out and the key is not
        // left away.
        QCOMPARE(back.readString(kSettings, QStringLiteral("LDPC")), QStringLiteral("0"));
        QCOMPARE(back.readString(kSettings, QStringLiteral("LDDataStructureLocation")),
                 QStringLiteral("D:\\Dropbox\\LD\\"));
        QCOMPARE(back.readString(kSettings, QStringLiteral("Internet")), QStringLiteral("0"));
        // Not one of the dialog's values: this key and the UpdateInfo section have to survive the
        // rewrite unchanged.
        QCOMPARE(back.readString(kSettings, QStringLiteral("Developper")), QStringLiteral("1"));
        QCOMPARE(back.readString(QStringLiteral("UpdateInfo"), QStringLiteral("x")), QStringLiteral("5"));
        // One data-folder line: the old one was replaced, not joined by a second.
        QCOMPARE(QString::fromLatin1(tree.read(QStringLiteral("Carrivane.INI"))).count(QStringLiteral("C:\\")), 1);
    }

    void memberNamesFromSharedFolder()
    {
        TempTree tree;
        // Made out of order and with one name in lower case. Sorting by character code would put
        // clara last; the list expected below has it between Ben and LumidraPC, so case must not
        // count.
        for (const char *m : {"clara", "Anna", "LumidraPC", "Ben"})
            tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + QLatin1String(m));
        // A file beside the member folders, which must not turn up as a member.
        tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), "[Settings]\r\n");
        const QString dropbox = tree.path(QStringLiteral("Dropbox"));
        const QStringList expected{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("clara"),
                                   QStringLiteral("LumidraPC")};
        QCOMPARE(memberNames(dropbox), expected);
        // The Dropbox folder may be given with or without its trailing separator.
        QCOMPARE(memberNames(dropbox + u'/'), expected);
        QVERIFY(memberNames(tree.path(QStringLiteral("Elsewhere"))).isEmpty());
        // No Dropbox folder set means no members, just like a folder that does not exist.
        QVERIFY(memberNames(QString()).isEmpty());

        // Leaves out the member's own name without regard to case: ANNA takes Anna away, 4 - 1 =
        // 3.
        QCOMPARE(otherMemberCount(expected, QStringLiteral("ANNA")), 3);
        // Dirk is not in the list, so nothing is taken away and all 4 count.
        QCOMPARE(otherMemberCount(expected, QStringLiteral("Dirk")), 4);
        // Only Anna's own folder was made above, not the Carrivane folder inside it: the path is
        // worked out without needing to exist. cleanPath evens out doubled or trailing separators
        // before the comparison.
        QCOMPARE_PATHS(QDir::cleanPath(memberTransferFolder(dropbox + u'/', QStringLiteral("Anna"))),
                       tree.path(QStringLiteral("Dropbox/Carrivane/Anna/Carrivane")));
    }
};

// Runs with an application object that needs no display, as nothing here opens a window. The moc
// file has to be included below because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestSettingsLogic)
#include "tst_settingslogic.moc"
