/*
 * Checks the path helpers with tables of input and expected result. Only the resolve test builds
 * folders on disk, since that helper matches names against what exists; the others pass plain
 * strings. Both kinds of separator are covered, because paths may be written the Windows way.
 */
#include "platform/Paths.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QtTest>

using namespace carrivane;

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void safeRelativePath_data();
    void safeRelativePath();
    void bareFileName_data();
    void bareFileName();
    void join();
};

void TestPaths::resolve_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "Admin/WorshipLists"
                           << "Admin/WorshipLists";
    // "Admin" and "admin" both exist. Although "Admin" lists first, a name that fits exactly is
    // taken before any match without case.
    QTest::newRow("exact match wins over another case") << "admin"
                                                        << "admin";
    // "Admin" and "admin" both match; "Admin" lists first.
    QTest::newRow("first match without case") << "ADMIN/worshiplists/"
                                              << "Admin/WorshipLists/";
    QTest::newRow("file") << "data/SONG.XML"
                          << "Data/Song.xml";
    QTest::newRow("backslashes") << "data\\song.xml"
                                 << "Data/Song.xml";
    // "DATA" is found as "Data". From the first missing part on there is nothing to match, so
    // New/Sub/ stays as given, with its trailing slash.
    QTest::newRow("missing parts keep their case") << "DATA/New/Sub/"
                                                   << "Data/New/Sub/";
}

void TestPaths::resolve()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    test::TempTree t;
    t.mkdir("Admin/WorshipLists");
    // Needs a file system that tells upper from lower case; elsewhere this would be the same
    // folder as Admin.
    t.mkdir("admin");
    t.write("Data/Song.xml", "x");
    QCOMPARE_PATHS(paths::resolve(t.root() + given), t.root() + expected);
}

void TestPaths::safeRelativePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("safe");
    QTest::newRow("name") << "a.jpg" << true;
    QTest::newRow("backslashes") << "Images\\Scenery\\a.jpg" << true;
    QTest::newRow("slashes") << "Images/Scenery/a.jpg" << true;
    QTest::newRow("trailing separator") << "Images\\" << true;
    // A final dot is allowed as long as the part holds other characters too. Parts made only of
    // dots and blanks are refused, as the last rows show.
    QTest::newRow("name ending in a dot") << "Images\\a." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only separators") << "\\\\" << false;
    QTest::newRow("parent") << "..\\x.jpg" << false;
    // Going down one level does not pay for two levels up, and a ".." part is refused wherever it
    // stands.
    QTest::newRow("parent inside") << "a/../../x.jpg" << false;
    QTest::newRow("current folder part") << "a/./b" << false;
    QTest::newRow("rooted") << "/etc/passwd" << false;
    QTest::newRow("rooted backslash") << "\\Windows\\x" << false;
    // This row and the next two share one mark, the colon: it can name a drive, a folder relative
    // to a drive, or a stream of a file.
    QTest::newRow("drive") << "C:\\x.jpg" << false;
    QTest::newRow("drive relative") << "c:x.jpg" << false;
    QTest::newRow("stream") << "a.jpg:evil" << false;
    // Joined from pieces because a plain literal would end at the zero character and test just
    // "a".
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    // Windows drops trailing dots and blanks: these name the folder itself or its parent.
    QTest::newRow("three dots") << "a/.../b" << false;
    QTest::newRow("dots and blanks") << "a\\. .\\b" << false;
    QTest::newRow("parent with a blank") << ".. \\x" << false;
}

void TestPaths::safeRelativePath()
{
    QFETCH(QString, relative);
    QFETCH(bool, safe);
    QCOMPARE(paths::isSafeRelativePath(relative), safe);
}

// Stricter than a safe relative path: a bare name may hold no separator at all, so "a/b" fails
// here though it is a fine relative path. A leading dot is allowed when a real name follows.
void TestPaths::bareFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");
    QTest::newRow("name") << "Song 1.xml" << true;
    QTest::newRow("hidden name") << ".hidden" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("three dots") << "..." << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "..\\b" << false;
    QTest::newRow("drive") << "C:b" << false;
}

void TestPaths::bareFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QCOMPARE(paths::isBareFileName(name), bare);
}

void TestPaths::join()
{
    // One separator stands at the joint whether the first part ends in a slash, as here, or the
    // second begins with one, as in the next line. Backslashes become slashes, and a trailing
    // separator is kept.
    QCOMPARE_PATHS(paths::join("/d/", "Admin\\WorshipLists\\"), QStringLiteral("/d/Admin/WorshipLists/"));
    QCOMPARE_PATHS(paths::join("/d", "\\Admin"), QStringLiteral("/d/Admin"));
    // A setting made up only of blanks and separators counts as not filled in.
    QVERIFY(!paths::isConfiguredFolder(" \\ "));
    QVERIFY(paths::isConfiguredFolder("/d/"));
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
