/*
 * Checks how the program finds the user's Dropbox folder and whether the Dropbox client is
 * running. Data goes from Base64 text, through the readers of host.db and info.json, to
 * discoverDropboxFolder, which decides between the two sources; the tests build up in roughly that
 * order. Expected folders are written with a slash at the end and compared after withSeparator has
 * turned it into this system's separator. Tests that need a platform or files make their own, so
 * no state passes from one to the next.
 */
#include "dropbox/DropboxDiscovery.h"
#include "platform/AnsiCodec.h"
#include "platform/Paths.h"
#include "support/FakePlatform.h"
#include "support/TempTree.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include "platform/linux/LinuxPlatform.h"
#endif

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

QByteArray b64(const QByteArray &bytes) { return bytes.toBase64(); }

// A folder as the program hands it on: this system's separator at its end.
QString withSeparator(const QString &folder)
{
    // The last character is cut off whatever it is, so the folder must already end in a separator:
    // "/z/" becomes "/z" and gets this system's separator back, but "/z" would lose its z. An
    // empty folder stays empty, because it means that none was found.
    return folder.isEmpty() ? folder : paths::withTrailingSeparator(folder.chopped(1));
}

} // namespace

// Qt Test runs a slot once for each row made by the slot of the same name ending in _data, so the
// two must agree on column names and types.
class TestDropboxDiscovery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void base64Text_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("plain") << QString::fromLatin1(b64("C:\\Users\\anna\\Dropbox")) << "C:\\Users\\anna\\Dropbox";
        QTest::newRow("one fill") << QString::fromLatin1(b64("ab")) << "ab";
        // QzpcRHJv gives "C:\Dro", cGJv gives "pbo" and eA== gives "x". The line break and the
        // blank must not count towards the groups of four, or everything after them would shift.
        QTest::newRow("line breaks and blanks skipped") << QStringLiteral("QzpcRHJv\r\ncGJv eA==") << "C:\\Dropbox";
        // The same text with strangers inside the groups. Both - and _ are among them, so the
        // URL-safe alphabet must not be accepted as data.
        QTest::newRow("characters outside the alphabet skipped")
            << QStringLiteral("Qz*pc-RH_Jv!cGJveA==") << "C:\\Dropbox";
        QTest::newRow("utf-8 name survives") << QString::fromLatin1(b64("/home/jürgen/Dropbox (Gemeente)j"))
                                             << QString::fromUtf8("/home/jürgen/Dropbox (Gemeente)j");
        // In a single-byte code page such as 1252 the é is the one byte E9, which is not valid
        // UTF-8 at the end of a text. The decoder therefore has to fall back to the ANSI reading
        // here, while the row above must stay UTF-8.
        QTest::newRow("ansi name survives") << QString::fromLatin1(b64(ansiEncode(QStringLiteral("C:\\Users\\José"))))
                                            << QStringLiteral("C:\\Users\\José");
        QTest::newRow("empty") << QString() << QString();
    }
    void base64Text()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, decoded);
        QCOMPARE(Base64DecodeText(encoded), decoded);
    }

    // Binary data must come back byte for byte (the 1252 code page has holes at 0x81 etc.).
    void base64BytesAreExact()
    {
        // 256 bytes are 85 groups of three and one byte over, so the encoded text also ends in two
        // fill characters, followed here by a line break.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(Base64DecodeBytes(QString::fromLatin1(all.toBase64(QByteArray::Base64Encoding)) + "\r\n"), all);
    }

    void definedFlag_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("defined");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("only separator") << "\\" << false;
        QTest::newRow("drive root, three characters") << "C:\\" << false;
        QTest::newRow("four characters get their separator") << "C:\\D" << true;
        QTest::newRow("ordinary folder") << "/home/anna/Dropbox" << true;
    }
    void definedFlag()
    {
        QFETCH(QString, configured);
        QFETCH(bool, defined);
        // The separator is added before the question is asked, so the flag judges the finished
        // folder and not the text as configured: "C:\D" counts with its separator, as five
        // characters.
        QCOMPARE(dropboxFolderDefined(paths::withTrailingSeparator(configured)), defined);
    }

    void runningFromProcessList()
    {
        FakePlatform p;
        QVERIFY(!dropboxRunningAtStart(p));
        // The client stands second and in capitals: the whole list has to be searched, and without
        // regard to case.
        p.runningProcesses = {QStringLiteral("explorer.exe"), QStringLiteral("DROPBOX.EXE")};
        QVERIFY(dropboxRunningAtStart(p));
    }

#ifdef Q_OS_LINUX
    // Linux only, as the Linux client runs as "dropbox" while the program asks for "Dropbox.exe".
    void linuxClientProcessCounts()
    {
        TempTree proc;
        proc.write(QStringLiteral("1/comm"), "systemd\n");
        LinuxPlatformConfig c;
        c.procRoot = proc.root();
        LinuxPlatform platform(c);
        QVERIFY(!dropboxRunningAtStart(platform));
        // The platform object already exists when this process appears, so the process list has to
        // be read afresh at each question. The name in comm ends in a line break that must not
        // spoil the match.
        proc.write(QStringLiteral("4242/comm"), "dropbox\n");
        QVERIFY(dropboxRunningAtStart(platform));
    }
#endif

    void hostDbLastLine_data()
    {
        QTest::addColumn<QByteArray>("hostDb");
        QTest::addColumn<QString>("folder");
        const QByteArray folder = "/home/anna/Dropbox";
        QTest::newRow("two lines") << QByteArray("6f3a1b2c9d\n" + b64(folder) + "\n") << "/home/anna/Dropbox/";
        QTest::newRow("crlf, no final break") << QByteArray("6f3a1b2c9d\r\n" + b64(folder)) << "/home/anna/Dropbox/";
        // A single line is also the last one, so it is taken as the folder and not as the line
        // that precedes it in the other rows.
        QTest::newRow("one line") << QByteArray(b64(folder)) << "/home/anna/Dropbox/";
        QTest::newRow("accents") << QByteArray("x\n" + b64("/home/zoë/Dropbox"))
                                 << QString::fromUtf8("/home/zoë/Dropbox/");
        QTest::newRow("empty file") << QByteArray() << QString();
        // The characters of !!! are all outside the alphabet and leave nothing. The good line
        // above it must not be used instead.
        QTest::newRow("last line decodes to nothing") << QByteArray(b64(folder) + "\n!!!\n") << QString();
    }
    void hostDbLastLine()
    {
        QFETCH(QByteArray, hostDb);
        QFETCH(QString, folder);
        QCOMPARE(folderFromHostDb(hostDb), withSeparator(folder));
    }

    void infoJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("folder");
        // Business stands first in the text, so personal wins by name and not by place. The raw
        // string needs its j delimiter because the JSON holds a bracket followed by a quote, which
        // would end a plain one.
        QTest::newRow("personal wins over business") << QByteArray(
            R"j({"business": {"path": "/home/anna/Dropbox (Kerk)"}, "personal": {"path": "/home/anna/Dropbox"}})j")
                                                     << "/home/anna/Dropbox/";
        QTest::newRow("business only") << QByteArray(R"j({"business": {"path": "/srv/Dropbox (Kerk)", "host": 1}})j")
                                       << "/srv/Dropbox (Kerk)/";
        // QJsonObject sorts its keys and would offer alpha first. Expecting /z/ means that the
        // order in the text itself has to be followed.
        QTest::newRow("first account in the file")
            << QByteArray(R"j({"zeta": {"path": "/z"}, "alpha": {"path": "/a"}})j") << "/z/";
        QTest::newRow("non-ascii, escaped") << QByteArray("{\"personal\": {\"path\": \"/home/j\\u00fcrgen/Dropbox\"}}")
                                            << QString::fromUtf8("/home/jürgen/Dropbox/");
        QTest::newRow("account without path") << QByteArray(R"j({"personal": {"host": 5}})j") << QString();
        QTest::newRow("not json") << QByteArray("personal=/home/anna") << QString();
        QTest::newRow("array") << QByteArray(R"j([{"path": "/x"}])j") << QString();
    }
    void infoJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, folder);
        QCOMPARE(folderFromInfoJson(json), withSeparator(folder));
    }

    void discoveryPrefersHostDbAndFallsBackToInfoJson()
    {
        TempTree t;
        FakePlatform p;
        p.hostDbPath = t.path(QStringLiteral("AppData/dropbox/host.db"));
        p.infoJsonPaths = {t.path(QStringLiteral("AppData/Dropbox/info.json")),
                           t.path(QStringLiteral("LocalAppData/Dropbox/info.json"))};
        QCOMPARE(discoverDropboxFolder(p), QString()); // neither file

        // Only the second of the two info.json paths gets a file, so a missing first one must be
        // passed over.
        t.write(QStringLiteral("LocalAppData/Dropbox/info.json"), R"j({"personal": {"path": "/from/json"}})j");
        QCOMPARE(discoverDropboxFolder(p), withSeparator(QStringLiteral("/from/json/")));

        // info.json is still there, so this shows that host.db goes first when both name a folder.
        t.write(QStringLiteral("AppData/dropbox/host.db"), "abc\n" + b64("/from/hostdb") + "\n");
        QCOMPARE(discoverDropboxFolder(p), withSeparator(QStringLiteral("/from/hostdb/")));

        // A host.db that names no folder does not hide a current client's info.json.
        t.write(QStringLiteral("AppData/dropbox/host.db"), "\n");
        QCOMPARE(discoverDropboxFolder(p), withSeparator(QStringLiteral("/from/json/")));
    }
};

// Starts a QCoreApplication only, so the tests need no display. The moc file has to be included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDropboxDiscovery)
#include "tst_dropboxdiscovery.moc"
