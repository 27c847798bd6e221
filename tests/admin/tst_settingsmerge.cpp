#include "admin/SettingsMerge.h"
#include "admin/SettingsSync.h"
#include "core/EventLog.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "platform/AnsiCodec.h"

#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PcRig.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "support/XmlCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;
using carrivane::test::xmlProblem;
using carrivane::test::xmlTexts;

namespace {

// A user's settings file as the presentation program keeps it: declaration, CR LF,
// indentation, a comment, an empty element in both forms.
const QByteArray kUser = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<LumedraSettings>\r\n"
                         "  <Config>\r\n"
                         "    <ID>7</ID>\r\n"
                         "    <User>Anna Settings</User>\r\n"
                         "  </Config>\r\n"
                         "  <Options>\r\n"
                         "    <EditMainFontName>Arial</EditMainFontName>\r\n"
                         "    <EditMainFontSize>12</EditMainFontSize>\r\n"
                         "    <!-- kept -->\r\n"
                         "    <GapItemLogoFile></GapItemLogoFile>\r\n"
                         "    <ClockType/>\r\n"
                         "    <JumpToA>1</JumpToA>\r\n"
                         "    <JumpToA>2</JumpToA>\r\n"
                         "  </Options>\r\n"
                         "  <Monitors>\r\n"
                         "    <VideoSize>3</VideoSize>\r\n"
                         "  </Monitors>\r\n"
                         "</LumedraSettings>\r\n";

// Wraps group elements in a shared settings document. It has LF line ends and names no encoding,
// so it counts as UTF-8. kUser has CR LF, so a CR LF in an expected insertion follows the user's
// file, not the shared one.
QByteArray shared(const QByteArray &groups)
{
    return "<?xml version=\"1.0\"?>\n<LumedraSettings>\n" + groups + "</LumedraSettings>\n";
}

// Works on its own copy, so kUser stays as it is. The text to replace must occur exactly once,
// because replace() changes every occurrence: ">12<" finds just the font size, whereas "JumpToA"
// would hit four places. The assertion is active in debug builds only.
QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    Q_ASSERT(text.count(from) == 1);
    return text.replace(from, to);
}

} // namespace

class TestSettingsMerge : public QObject {
    Q_OBJECT
private slots:
    // An empty name is replaced on its own, so the file name keeps its two parts with the hyphen
    // between them.
    void userSettingsPath_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("PC1 and anna") << "PC1"
                                      << "anna"
                                      << "PC1-anna.xml";
        QTest::newRow("no computer name") << ""
                                          << "anna"
                                          << "(Unknown)-anna.xml";
        QTest::newRow("no user name") << "PC1"
                                      << ""
                                      << "PC1-(Unknown).xml";
    }
    void userSettingsPath()
    {
        QFETCH(QString, computer);
        QFETCH(QString, user);
        QFETCH(QString, name);
        // Native separators on both sides let the same rows hold on Windows with backslashes. The
        // data folder is passed with its closing separator.
        const QString data = QDir::toNativeSeparators(QStringLiteral("/pc/LumedraData/"));
        // Inside the class the slot hides the function of the same name, so the call needs the
        // namespace.
        QCOMPARE(carrivane::userSettingsPath(data, computer, user),
                 QDir::toNativeSeparators(QStringLiteral("/pc/LumedraData/admin/settings/") + name));
    }

    // The user file after the merge, byte for byte: only what the shared values change.
    void merge_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("font size 12 becomes 24")
            << QByteArray("  <Options>\n    <EditMainFontSize>24</EditMainFontSize>\n  </Options>\n")
            << replaced(kUser, ">12<", ">24<");
        // The new element takes four spaces and CR LF like its neighbour, although the shared
        // group stands on one line.
        QTest::newRow("a value the group lacks is appended last")
            << QByteArray("<Monitors><LiveCamMute>1</LiveCamMute></Monitors>")
            << replaced(kUser, "<VideoSize>3</VideoSize>\r\n",
                        "<VideoSize>3</VideoSize>\r\n    <LiveCamMute>1</LiveCamMute>\r\n");
        // JumpToA stands twice in kUser, as 1 and 2: the 9 replaces the 2, and the first stays 1.
        QTest::newRow("of two same-named values the last takes it")
            << QByteArray("<Options><JumpToA>9</JumpToA></Options>") << replaced(kUser, ">2<", ">9<");
        // Both empty forms must be filled: the pair of tags gets the text between them, and the
        // self-closing ClockType has to be opened into a pair.
        QTest::newRow("an empty element takes a value")
            << QByteArray("<Options><GapItemLogoFile>logo.jpg</GapItemLogoFile><ClockType>2</ClockType></Options>")
            << replaced(replaced(kUser, "<GapItemLogoFile></GapItemLogoFile>",
                                 "<GapItemLogoFile>logo.jpg</GapItemLogoFile>"),
                        "<ClockType/>", "<ClockType>2</ClockType>");
        // Once parsed, the value holds a bare ampersand and angle brackets; written that way it
        // would break the user's file.
        QTest::newRow("text with references stays escaped")
            << QByteArray("<Options><EditMainFontName>A &amp; B &lt;x&gt;</EditMainFontName></Options>")
            << replaced(kUser, ">Arial<", ">A &amp; B &lt;x&gt;<");
        QTest::newRow("equal values change nothing")
            << QByteArray("<Options><EditMainFontSize>12</EditMainFontSize></Options><Config><ID>7</ID></Config>")
            << kUser;
        // 12 and Arial stay, so a shared file cannot clear a value the user has.
        QTest::newRow("an empty shared value is skipped")
            << QByteArray("<Options><EditMainFontSize></EditMainFontSize><EditMainFontName/></Options>") << kUser;
        QTest::newRow("a group without values is skipped") << QByteArray("<Options/><Monitors>\n</Monitors>") << kUser;
        // Values are appended to groups the user's file already has, but a whole new group is
        // dropped with its values.
        QTest::newRow("a group the user lacks is not created")
            << QByteArray("<Netcast><RemoteLMIP>10.0.0.1</RemoteLMIP></Netcast>") << kUser;
        // The shared font size holds an element here, not text, so the 24 inside it does not count
        // as its value.
        QTest::newRow("deeper nesting is skipped")
            << QByteArray("<Options><EditMainFontSize><Deep>24</Deep></EditMainFontSize></Options>") << kUser;
        QTest::newRow("text directly in a group or the root is skipped")
            << QByteArray("stray<Options>24<X/></Options>") << kUser;
        // XML names are case-sensitive: options is a different group from Options, and kUser has
        // no such group.
        QTest::newRow("group names are exact")
            << QByteArray("<options><EditMainFontSize>24</EditMainFontSize></options>") << kUser;
    }
    void merge()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QByteArray, expected);
        SettingsDocument user;
        SettingsDocument team;
        QString error;
        QVERIFY2(user.loadText(kUser, true, &error), qPrintable(error));
        QVERIFY2(team.loadText(shared(groups), false, &error), qPrintable(error));
        // The first root is read and the second is changed in memory, so text() has to be asked
        // for after this call.
        mergeSettings(team.root(), user.root());
        QCOMPARE(user.text(), expected);
        // The expected bytes are checked as well, so a row cannot pass with a malformed
        // expectation. An empty result means that no problem was found.
        QCOMPARE(xmlProblem(expected), QString());
        QCOMPARE(settingsUser(user.root()), QStringLiteral("Anna Settings"));
    }

    // Where the root ends comes from the parse: what follows it may repeat its end tag.
    void rootEndFromTheParse_data()
    {
        // Each row is appended after kUser. Code that looked for the last end tag in the bytes
        // would land inside the comment or the instruction and cut the file there; the tail has to
        // come back unchanged instead.
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("end tag in a trailing comment") << QByteArray("<!-- copy: </LumedraSettings> -->\r\n");
        QTest::newRow("end tag in a processing instruction") << QByteArray("<?note </LumedraSettings>?>");
        QTest::newRow("comment on the root's line, blanks around") << QByteArray("  <!--</LumedraSettings>-->  \n\n");
        QTest::newRow("nothing but blanks") << QByteArray(" \t\r\n");
    }
    void rootEndFromTheParse()
    {
        QFETCH(QByteArray, after);
        const QByteArray original = kUser + after;
        SettingsDocument user;
        SettingsDocument team;
        QString error;
        QVERIFY2(user.loadText(original, true, &error), qPrintable(error));
        QVERIFY(team.loadText(shared("<Options><EditMainFontSize>24</EditMainFontSize></Options>"), false));
        mergeSettings(team.root(), user.root());
        const QByteArray expected = replaced(kUser, ">12<", ">24<") + after;
        QCOMPARE(user.text(), expected);
        QCOMPARE(xmlProblem(expected), QString());
    }

    // A user file in the ANSI code page stays in it: what the shared values bring is written
    // in its bytes, or as a character reference where it has none, never as "?".
    void singleByteFileKeepsItsEncoding()
    {
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
        const QByteArray original =
            decl
            + "<LumedraSettings>\r\n  <Options>\r\n    <Clock1FontName>Caf\xE9</Clock1FontName>\r\n"
              "    <EditMainFontName>Arial</EditMainFontName>\r\n  </Options>\r\n"
              "</LumedraSettings>\r\n";
        SettingsDocument user;
        SettingsDocument team;
        QString error;
        QVERIFY2(user.loadText(original, true, &error), qPrintable(error));
        // The bytes are UTF-8 for U+0141, U+00F3, d, U+017A, a space and U+20AC. The literal is
        // split before the d because C++ would otherwise read that letter as one more hex digit of
        // the escape.
        QVERIFY(team.loadText(shared("<Options><EditMainFontName>\xC5\x81\xC3\xB3"
                                     "d\xC5\xBA \xE2\x82\xAC"
                                     "</EditMainFontName><New>&#x201C;x&#x201D;</New></Options>"),
                              false));
        mergeSettings(team.root(), user.root());
        // Windows-1252 has a byte for U+00F3 (F3), for U+20AC (80) and for the curly quotes (93
        // and 94). It has none for U+0141 and U+017A, which become decimal references: hex 141 is
        // 321 and hex 17A is 378.
        const QByteArray expected =
            decl
            + "<LumedraSettings>\r\n  <Options>\r\n    <Clock1FontName>Caf\xE9</Clock1FontName>\r\n"
              "    <EditMainFontName>&#321;\xF3"
              "d&#378; \x80</EditMainFontName>\r\n"
              "    <New>\x93x\x94</New>\r\n  </Options>\r\n</LumedraSettings>\r\n";
        QCOMPARE(user.text(), expected);
        QCOMPARE(xmlProblem(expected), QString());
        QCOMPARE(xmlTexts(expected, QStringLiteral("EditMainFontName")), QStringList{QStringLiteral("\u0141\u00F3"
                                                                                                    "d\u017A \u20AC")});
        QCOMPARE(xmlTexts(expected, QStringLiteral("Clock1FontName")), QStringList{QStringLiteral("Caf\u00E9")});

        // A name the code page cannot hold has no reference form: nothing is written.
        TempTree tree;
        const QString path = tree.write(QStringLiteral("PC1-anna.xml"), original);
        SettingsDocument again;
        QVERIFY(again.load(path, true));
        QVERIFY(team.loadText(shared("<Options><\xC5\x81"
                                     "abel>x</\xC5\x81"
                                     "abel></Options>"),
                              false));
        mergeSettings(team.root(), again.root());
        // The merge only changes memory, so the failure surfaces in save(). It has to refuse
        // before it touches the file: the error names the path and the character, and the bytes on
        // disk stay as they were.
        QVERIFY(!again.save(path, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("U+0141")), qPrintable(error));
        QCOMPARE(tree.read(QStringLiteral("PC1-anna.xml")), original);
    }

    // Whatever the merge does not change is written back as read: byte order mark, a
    // declaration in single quotes, comments and a processing instruction around the root,
    // references, attributes, LF line ends.
    void untouchedBytesStay()
    {
        const QByteArray original = "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n"
                                    "<!-- before -->\n<?app x?>\n"
                                    "<LumedraSettings v='a\"b' w=\"c\">\n"
                                    "\t<Options>\n"
                                    "\t\t<Clock1FontName>Caf&#233; &amp; Co</Clock1FontName>\n"
                                    "\t\t<EditMainFontSize>12</EditMainFontSize>\n"
                                    "\t\t<Raw>a > b</Raw>\n"
                                    "\t\t<Cdata><![CDATA[<x>]]></Cdata>\n"
                                    "\t</Options>\n"
                                    "</LumedraSettings>\n<!-- after -->\n";
        SettingsDocument user;
        SettingsDocument team;
        QVERIFY(user.loadText(original, true));
        QVERIFY(team.loadText(shared("<Options><EditMainFontSize>24</EditMainFontSize><New>n</New></Options>"), false));
        const MergeCounts counts = mergeSettings(team.root(), user.root());
        // EditMainFontSize goes from 12 to 24 and counts as written; New is missing from the
        // user's group and counts as appended.
        QCOMPARE(counts.written, 1);
        QCOMPARE(counts.appended, 1);
        QByteArray expected = original;
        expected.replace(">12<", ">24<");
        expected.replace("<Cdata><![CDATA[<x>]]></Cdata>\n", "<Cdata><![CDATA[<x>]]></Cdata>\n\t\t<New>n</New>\n");
        // One difference is expected beside the merged values: the root's single-quoted attribute
        // comes back in double quotes, so the quote inside it has to become a reference. The
        // attribute w, already in double quotes, stays.
        expected.replace("v='a\"b'", "v=\"a&quot;b\"");
        QCOMPARE(user.text(), expected);
    }

    // A file the merge leaves as it is is not written again, whatever the parser would make
    // of its spacing or quotes.
    void unchangedFileIsNotRewritten_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("as the presentation program writes it") << kUser;
        // To a parser, the blanks inside these tags and the single quotes in the next row carry no
        // meaning, so writing the parsed tree out again could lose them.
        QTest::newRow("spacing inside tags") << replaced(kUser, "<EditMainFontSize>12</EditMainFontSize>",
                                                         "<EditMainFontSize  a=\"1\" >12</EditMainFontSize >");
        QTest::newRow("single-quoted attribute") << replaced(kUser, "<Options>", "<Options v='x'>");
        // The UTF-8 declaration is 38 bytes long, so mid(38) cuts it off and the windows-1252 one
        // takes its place. Byte C5 followed by n is a letter and an n in that code page, but not
        // valid UTF-8.
        QTest::newRow("windows-1252") << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                             + replaced(kUser, "Anna", "\xC5nna").mid(38);
    }
    void unchangedFileIsNotRewritten()
    {
        QFETCH(QByteArray, original);
        TempTree tree;
        const QString path = tree.write(QStringLiteral("PC1-anna.xml"), original);
        // A date long past: a rewrite, even with equal bytes, would set a new modification time.
        const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
        tree.touch(QStringLiteral("PC1-anna.xml"), old);
        SettingsDocument user;
        SettingsDocument team;
        QString error;
        QVERIFY2(user.load(path, true, &error), qPrintable(error));
        QVERIFY(team.loadText(shared("<Options><EditMainFontSize>12</EditMainFontSize></Options>"), false));
        const MergeCounts counts = mergeSettings(team.root(), user.root());
        QCOMPARE(counts.unchanged, 1);
        // save() reports success although it leaves the file alone, since the shared 12 equals the
        // user's 12.
        QVERIFY2(user.save(path, &error), qPrintable(error));
        QCOMPARE(QFileInfo(path).lastModified(), old);
        QCOMPARE(tree.read(QStringLiteral("PC1-anna.xml")), original);
    }

    void utf16FileStaysUtf16()
    {
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                            "<LumedraSettings><Options><EditMainFontSize>12</EditMainFontSize>"
                                            "<EditMainFontName>Caf\u00E9</EditMainFontName></Options>"
                                            "</LumedraSettings>");
        // FF FE marks little-endian UTF-16. utf16() gives the units in the machine's own byte
        // order, so the mark fits on a little-endian machine. size() counts 16-bit units, hence
        // the factor 2 for bytes.
        QByteArray bytes("\xFF\xFE", 2);
        bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        SettingsDocument user;
        SettingsDocument team;
        QVERIFY(user.loadText(bytes, true));
        QVERIFY(team.loadText(shared("<Options><EditMainFontSize>24</EditMainFontSize></Options>"), false));
        mergeSettings(team.root(), user.root());
        const QByteArray out = user.text();
        QVERIFY(out.startsWith("\xFF\xFE"));
        // Decoding starts after the two bytes of the mark, and half of the remaining bytes is the
        // number of units. Comparing the whole text also covers the encoding named in the
        // declaration.
        const QString decoded = QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData() + 2),
                                                   (out.size() - 2) / 2);
        QCOMPARE(decoded, QString(text).replace(QStringLiteral(">12<"), QStringLiteral(">24<")));
    }

    void notADocument_data()
    {
        // The rows fail for different reasons: no XML at all, XML that is not well formed,
        // characters that XML 1.0 forbids, bytes that do not fit the encoding, and an encoding the
        // loader does not accept.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("ID=7\r\n");
        QTest::newRow("unclosed") << QByteArray("<LumedraSettings><Options>");
        QTest::newRow("raw &") << shared("<Options><EditMainFontName>A & B</EditMainFontName></Options>");
        QTest::newRow("two roots") << shared("") + "<LumedraSettings/>";
        QTest::newRow("garbage after the root") << shared("") + "x";
        QTest::newRow("reference to U+0001") << shared("<Options><A>a&#1;b</A></Options>");
        QTest::newRow("raw U+0002") << shared("<Options><A>a\x02"
                                              "b</A></Options>");
        // shared() names no encoding, so UTF-8 applies, and there a lone E9 before an angle
        // bracket is invalid.
        QTest::newRow("not UTF-8") << shared("<Options><A>Caf\xE9</A></Options>");
        QTest::newRow("encoding not read here")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><LumedraSettings/>");
    }
    void notADocument()
    {
        QFETCH(QByteArray, bytes);
        SettingsDocument doc;
        QString error;
        // A refused text must leave an error message and an empty document, not the part parsed so
        // far.
        QVERIFY(!doc.loadText(bytes, true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(doc.text().isEmpty());
    }
};

// The merge as the start-up runs it: files found from the run's folders and names, the
// messages, the texts handed to the splash and the caption.
class TestSettingsSync : public QObject {
    Q_OBJECT

    struct Rig : test::PcRig {
        QStringList statuses;
        QStringList users;
        int pauses = 0;
        // -1 means that the hook never ran, 0 that it ran before the first message, and 1 or more
        // that a message had already been shown.
        int messagesBeforeHide = -1;

        // Dropbox is running, the shared file asks for 24 and the user's file has 12, so an
        // undisturbed run changes one value. A case removes, overwrites or renames what it needs
        // before it calls run().
        Rig() : PcRig(QStringLiteral("LumedraData"))
        {
            state = RunState{}; // the cases set up the run state they need
            platform.computer = QStringLiteral("PC1");
            platform.user = QStringLiteral("anna");
            state.dropboxRunning = true;
            state.dropboxFolder = QDir(tree.mkdir(QStringLiteral("Dropbox"))).path() + u'/';
            state.dataFolder = QDir(tree.mkdir(QStringLiteral("LumedraData"))).path() + u'/';
            tree.write(QStringLiteral("Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml"),
                       shared("<Options><EditMainFontSize>24</EditMainFontSize></Options>"));
            tree.write(QStringLiteral("LumedraData/admin/settings/PC1-anna.xml"), kUser);
        }
        SettingsSyncResult run()
        {
            // The hooks write into the rig itself, so a case can check the texts and counters
            // after run() returns.
            SettingsSyncHooks hooks;
            hooks.status = [this](const QString &s) { statuses << s; };
            hooks.beforeMessage = [this] { messagesBeforeHide = int(messages.shown.size()); };
            hooks.done = [this](const QString &u) { users << u; };
            hooks.pause = [this] { ++pauses; };
            return UpdateDefaultLDSetttings(state, Services{platform, messages, clock, log}, hooks);
        }
        QByteArray userFile() const { return tree.read(QStringLiteral("LumedraData/admin/settings/PC1-anna.xml")); }
        QString logText() const { return ansiDecode(tree.read(QStringLiteral("Carrivane.Log"))); }
    };

private slots:
    void mergesAtStart()
    {
        Rig rig;
        QCOMPARE(rig.run(), SettingsSyncResult::Merged);
        QCOMPARE(rig.userFile(), replaced(kUser, ">12<", ">24<"));
        QCOMPARE(xmlProblem(rig.userFile()), QString());
        QCOMPARE(rig.statuses, QStringList{QStringLiteral("Updating Default LumidraSettings....")});
        // The name handed on is the one inside the settings file, not the login name anna that
        // forms the file name.
        QCOMPARE(rig.users, QStringList{QStringLiteral("Anna Settings")});
        QCOMPARE(rig.pauses, 1);
        QVERIFY(rig.messages.shown.isEmpty());
        QCOMPARE(rig.tree.read(QStringLiteral("Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml")),
                 shared("<Options><EditMainFontSize>24</EditMainFontSize></Options>"));
    }

    // The names of files in the shared folder are found without regard to case, as on Windows.
    void sharedFileNamedInTheDefaults()
    {
        Rig rig;
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/team.XML"),
                       shared("<Monitors><VideoSize>5</VideoSize></Monitors>"));
        // The setting says Team.xml while the file is called team.XML. The default shared file
        // exists too, yet the font size is expected to stay 12: the named file takes its place and
        // is not merged in addition to it.
        rig.state.defaultLDSettingsToBeSynchronised = QStringLiteral("Team.xml");
        QCOMPARE(rig.run(), SettingsSyncResult::Merged);
        QCOMPARE(rig.userFile(), replaced(kUser, ">3<", ">5<"));
    }

    void missingFiles_data()
    {
        // An empty sharedName keeps the default name, and an empty removed deletes nothing. The
        // result travels as an int, so run() is cast before the comparison.
        QTest::addColumn<QString>("sharedName");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QString sharedMissing = QStringLiteral(
            "Error finding default Settingsfile with central pushed settings to be synchronised in "
            "Dropbox\r@ Systemadmin: Read ini-file in the dropbox roor of Carrivone");
        const QString userMissing = QStringLiteral(
            "Error finding default Settingsfile in <LumidraData>\\admin\\settings");
        QTest::newRow("shared file missing") << ""
                                             << "Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml"
                                             << int(SettingsSyncResult::SharedFileMissing) << sharedMissing;
        QTest::newRow("shared name reaching outside the shared folder")
            << "../LumedraData/admin/settings/PC1-anna.xml"
            << "" << int(SettingsSyncResult::SharedFileMissing) << sharedMissing;
        QTest::newRow("user file missing")
            << ""
            << "LumedraData/admin/settings/PC1-anna.xml" << int(SettingsSyncResult::UserFileMissing) << userMissing;
    }
    void missingFiles()
    {
        QFETCH(QString, sharedName);
        QFETCH(QString, removed);
        QFETCH(int, result);
        QFETCH(QString, message);
        Rig rig;
        if (!sharedName.isEmpty())
            rig.state.defaultLDSettingsToBeSynchronised = sharedName;
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(rig.tree.path(removed)));
        QCOMPARE(int(rig.run()), result);
        QCOMPARE(rig.messages.texts(), QStringList{message});
        QVERIFY(rig.messages.shown.first().kind == MsgKind::Information);
        // Zero shows that beforeMessage ran, and that it did so before the message was shown.
        QCOMPARE(rig.messagesBeforeHide, 0);
        QVERIFY(rig.statuses.isEmpty() && rig.users.isEmpty() && rig.pauses == 0);
        if (removed.isEmpty())
            QCOMPARE(rig.userFile(), kUser);
    }

    void withoutDropboxNothingHappens()
    {
        Rig rig;
        // The folders and both files are in place; clearing this flag is enough to stop the run.
        rig.state.dropboxRunning = false;
        QCOMPARE(rig.run(), SettingsSyncResult::NoDropbox);
        QVERIFY(rig.messages.shown.isEmpty());
        QCOMPARE(rig.userFile(), kUser);
    }

    // A damaged file is reported in the log and left alone; the start goes on.
    void damagedUserFileIsLeftAlone()
    {
        Rig rig;
        rig.tree.write(QStringLiteral("LumedraData/admin/settings/PC1-anna.xml"), "<LumedraSettings><Options>");
        // A file that exists but cannot be parsed is not treated as missing: the result is
        // NotMerged, the reason goes to the log instead of a message, and the broken bytes stay.
        QCOMPARE(rig.run(), SettingsSyncResult::NotMerged);
        QCOMPARE(rig.userFile(), QByteArray("<LumedraSettings><Options>"));
        QVERIFY(rig.messages.shown.isEmpty());
        QVERIFY(rig.logText().contains(QStringLiteral("Default LumidraSettings not updated: ")));
    }

    // What the shared file carries never makes the user's file one the presentation
    // program cannot read: a shared file that is no document is not merged at all.
    void sharedValuesXmlForbids_data()
    {
        QTest::addColumn<QByteArray>("value");
        // XML 1.0 forbids U+0001 even as a reference, so the whole shared file is refused, not
        // just this value.
        QTest::newRow("reference to U+0001") << QByteArray("2&#1;4");
        // The literal is split so that the 4 is not read as another hex digit of the escape.
        QTest::newRow("raw U+0002") << QByteArray("2\x02"
                                                  "4");
        QTest::newRow("reference to U+FFFF") << QByteArray("&#xFFFF;");
    }
    void sharedValuesXmlForbids()
    {
        QFETCH(QByteArray, value);
        Rig rig;
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml"),
                       shared("<Options><EditMainFontSize>" + value + "</EditMainFontSize></Options>"));
        QCOMPARE(rig.run(), SettingsSyncResult::NotMerged);
        QCOMPARE(rig.userFile(), kUser);
        QCOMPARE(xmlProblem(rig.userFile()), QString());
        QVERIFY(
            rig.logText().contains(QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml: not an XML document")));
    }

#ifdef Q_OS_LINUX
    // A link in the shared folder is not followed, wherever it points. Linux only: Windows
    // makes no symbolic link for a plain user (QFile::link makes a shortcut, an ordinary file).
    void sharedFileThatIsALinkIsNotFollowed()
    {
        Rig rig;
        const QString link = rig.tree.path(
            QStringLiteral("Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml"));
        // QFile::link() does not replace an existing file, so the rig's own has to go first. The
        // target holds valid settings with 24: if the link were followed, the user's 12 would
        // change.
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::link(rig.tree.write(QStringLiteral("elsewhere/settings.xml"),
                                           shared("<Options><EditMainFontSize>24</EditMainFontSize></Options>")),
                            link));
        QCOMPARE(rig.run(), SettingsSyncResult::NotMerged);
        QCOMPARE(rig.userFile(), kUser);
        QVERIFY(rig.messages.shown.isEmpty());
        QVERIFY(rig.logText().contains(
            QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml is a link (not followed)")));
    }
#endif
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestSettingsMerge t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestSettingsSync t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_settingsmerge.moc"
