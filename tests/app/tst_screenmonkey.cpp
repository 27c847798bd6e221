/*
 * Checks how the program finds Screen Monkey, decides whether it needs an update and opens its
 * download page. The path under test runs from a registered command line to the executable, from
 * there to a version text, and from that text and a required version to a yes or no. A fake
 * platform supplies the registry and file versions and records what is opened, so no real
 * installation is touched. The download link is read from a defaults file written for each row.
 */
#include "app/ScreenMonkey.h"
#include "core/EventLog.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/TempTree.h"

#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {
// These three places are searched in a fixed order. firstRegistryPlaceWins pins the second before
// the third, so a change of that order shows up there.
const QString kKey1 = QStringLiteral("HKLM\\SOFTWARE\\Classes\\Screen Monkey Show\\shell\\open\\command\\");
const QString kKey2 = QStringLiteral("HKLM\\SOFTWARE\\Classes\\ScreenMonkey.smx\\shell\\openSMX\\command\\");
const QString kKey3 = QStringLiteral("HKLM\\SOFTWARE\\Classes\\Applications\\ScreenMonkey.exe\\shell\\open\\command\\");
} // namespace

class TestScreenMonkey : public QObject {
    Q_OBJECT
private slots:
    void executableOfCommandLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("executable");
        const QString exe = QStringLiteral("C:\\Program Files (x86)\\Screen Monkey\\ScreenMonkey.exe");
        // The path holds blanks, so only the closing quote can mark its end; the %1 after it,
        // quoted or not, must not leak into the result.
        QTest::newRow("%1 unquoted") << "\"" + exe + "\" %1" << exe;
        QTest::newRow("%1 quoted") << "\"" + exe + "\" \"%1\"" << exe;
        // Without quotes the path ends before the blank and the %1.
        QTest::newRow("path unquoted") << "C:\\SM\\ScreenMonkey.exe %1"
                                       << "C:\\SM\\ScreenMonkey.exe";
        QTest::newRow("empty") << ""
                               << "";
        // An opening quote without a partner and without text behind it gives an empty result, the
        // same as no command at all.
        QTest::newRow("lone quote") << "\""
                                    << "";
        QTest::newRow("no executable") << "%1"
                                       << "";
    }
    void executableOfCommandLine()
    {
        QFETCH(QString, command);
        QFETCH(QString, executable);
        QCOMPARE(screenMonkeyExecutable(command), executable);
    }

    void needsUpdate_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("required");
        QTest::addColumn<bool>("needed");
        // The prefix "Version: " belongs to the installed text only, so it has to be taken off
        // before the parts are compared with the bare required version.
        QTest::newRow("older installed") << "Version: 2.9.9.9"
                                         << "3.0.0.0" << true;
        QTest::newRow("equal") << "Version: 2.1.0.5"
                               << "2.1.0.5" << false;
        // The second parts decide: as text "9" sorts after "10", so 2.9 counts as the newer one
        // and no update is asked for. A numeric comparison would turn this row around.
        QTest::newRow("parts compare as text") << "Version: 2.9.0.0"
                                               << "2.10.0.0" << false;
        QTest::newRow("newer installed") << "Version: 3.7.26.2"
                                         << "3.7.26.1" << false;
        // The third parts decide: as text "26" sorts before "3", so the installed version counts
        // as older although 26 is the larger number.
        QTest::newRow("later part decides") << "Version: 3.7.26.1"
                                            << "3.7.3.1" << true;
        // An empty required version means there is nothing to compare with, so an installed copy
        // of whatever version is left as it is.
        QTest::newRow("no required version (no Dropbox)") << "Version: 2.9.9.9"
                                                          << "" << false;
        QTest::newRow("not installed") << "Not installed."
                                       << "3.7.26.1" << true;
        // A missing program needs installing even when no version is required, so this case is
        // decided before the empty required version is.
        QTest::newRow("not installed, nothing required") << "Not installed."
                                                         << "" << true;
        QTest::newRow("not determined") << ""
                                        << "3.7.26.1" << true;
        // When the shared parts are equal, the longer required version counts as newer; the next
        // row shows that a shorter one does not.
        QTest::newRow("required has a part more") << "Version: 3.7.26.1"
                                                  << "3.7.26.1.4" << true;
        QTest::newRow("required has a part less") << "Version: 3.7.26.1"
                                                  << "3.7.26" << false;
        // An executable was found but has no version to compare. That differs from the empty text
        // above, which does ask for an update.
        QTest::newRow("installed without version block") << "Version: "
                                                         << "3.7.26.1" << false;
    }
    void needsUpdate()
    {
        QFETCH(QString, installed);
        QFETCH(QString, required);
        QFETCH(bool, needed);
        QCOMPARE(screenMonkeyNeedsUpdate(installed, required), needed);
    }

    // The registry places in their order; the executable must exist.
    void installedVersion_data()
    {
        QTest::addColumn<QStringList>("keys"); // registry keys that name the executable
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing registered") << QStringList{} << true << "3.7.26.1"
                                            << "Not installed.";
        QTest::newRow("show command") << QStringList{kKey1} << true << "3.7.26.1"
                                      << "Version: 3.7.26.1";
        QTest::newRow("smx command") << QStringList{kKey2} << true << "3.7.26.1"
                                     << "Version: 3.7.26.1";
        QTest::newRow("application command") << QStringList{kKey3} << true << "3.7.26.1"
                                             << "Version: 3.7.26.1";
        // The key still names the executable but the file is gone, so a leftover registration
        // alone does not count as installed.
        QTest::newRow("executable removed") << QStringList{kKey1} << false << "3.7.26.1"
                                            << "Not installed.";
        // An empty version keeps the prefix and its blank; needsUpdate has a row for exactly this
        // text.
        QTest::newRow("no version block") << QStringList{kKey3} << true << ""
                                          << "Version: ";
    }
    void installedVersion()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, exists);
        QFETCH(QString, version);
        QFETCH(QString, text);
        TempTree tree;
        FakePlatform platform;
        const QString exe = tree.path(QStringLiteral("Screen Monkey/ScreenMonkey.exe"));
        if (exists)
            tree.write(QStringLiteral("Screen Monkey/ScreenMonkey.exe"), "MZ");
        // The version is entered even when the file is not written. The "executable removed" row
        // can therefore only pass if the file's existence is checked, and not just its version.
        platform.fileVersions.insert(exe, version);
        for (const QString &k : keys)
            platform.registry.insert(k, "\"" + exe + "\" \"%1\"");
        QCOMPARE(installedScreenMonkeyVersion(platform), text);
    }

    // The first place that names a command wins, even when a later one names another copy.
    void firstRegistryPlaceWins()
    {
        TempTree tree;
        FakePlatform platform;
        const QString older = tree.write(QStringLiteral("old/ScreenMonkey.exe"), "MZ");
        const QString newer = tree.write(QStringLiteral("new/ScreenMonkey.exe"), "MZ");
        platform.fileVersions = {{older, "2.0.0.0"}, {newer, "3.0.0.0"}};
        // The older copy is entered first but under the later place, so neither the order of
        // insertion nor the higher key number can explain the result.
        platform.registry.insert(kKey3, "\"" + older + "\" %1");
        platform.registry.insert(kKey2, "\"" + newer + "\" %1");
        QCOMPARE(installedScreenMonkeyVersion(platform), QStringLiteral("Version: 3.0.0.0"));
    }

    // The address comes from a shared file: only a web address reaches the shell.
    void downloadLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org/ScreenMonkeySetup.exe" << true;
        // The scheme is matched without regard to case, and the check on platform.opened wants the
        // address handed over with its spelling unchanged.
        QTest::newRow("http") << "HTTP://example.org/sm" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("program path") << "C:\\Windows\\System32\\cmd.exe" << false;
        QTest::newRow("file address") << "file:///C:/Windows/System32/cmd.exe" << false;
        QTest::newRow("share") << "\\\\server\\share\\setup.exe" << false;
    }
    void downloadLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        TempTree tree;
        FakePlatform platform;
        FixedClock clock(QDate(2013, 12, 18));
        EventLog log(tree.path(QStringLiteral("Carrivane.Log")), clock);
        log.ensureExists();
        const QString defaults = tree.write(QStringLiteral("Carrivane/CarrivaneDefaults.ini"),
                                            "[Settings]\r\nSMLink=" + link.toLatin1() + "\r\n");
        QCOMPARE(openScreenMonkeyDownload(platform, defaults, log), opened);
        // The recorded list must be exactly this one link or empty, so a refused address leaves no
        // trace on the platform.
        QCOMPARE(platform.opened, opened ? QStringList{link} : QStringList{});
        // An empty link is refused without a log line, as there is no address to complain about;
        // the line is for links that are present but not web addresses.
        QCOMPARE(tree.read(QStringLiteral("Carrivane.Log")).contains("SMLink is not a web address"),
                 !opened && !link.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScreenMonkey)
#include "tst_screenmonkey.moc"
