/*
 * Checks two steps on the INI file: migrateOldIni, which moves a file with the old name into the
 * start folder under the new one, and setAsideDamagedIni, which renames an unreadable file so that
 * a fresh one can be written. Each test lays out files in a temporary folder, makes the call, and
 * compares the returned path, the files left behind and the event log. A fake platform supplies
 * the root of the fixed drive and a fixed clock the time, so paths and log lines can be predicted.
 */
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/IniMigration.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QtTest>

using namespace carrivane;

class TestIniMigration : public QObject {
    Q_OBJECT

private slots:
    void migrate_data();
    void migrate();
    void damagedIniSetAside_data();
    void damagedIniSetAside();
};

// The rows also fix the order of the search: the start folder, then the utils folder under
// LumedraData, then the one under Lumedra, then Lumedra itself.
void TestIniMigration::migrate_data()
{
    // Files are laid out below "start/" (the start folder) and "C/" (what "c:\" maps to);
    // each holds its own relative path.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("movedFrom"); // empty: nothing moves
    QTest::addColumn<bool>("logged");
    // A rename within the start folder is not logged; a move from another folder is.
    QTest::newRow("old name in the start folder")
        << QStringList{"start/Carrivene.INI"} << "start/Carrivene.INI" << false;
    // A file with the new name ends the search, so both old ones stay where they are.
    QTest::newRow("both names in the start folder")
        << QStringList{"start/Carrivene.INI", "start/Carrivane.INI", "C/LumedraData/utils/Carrivene.INI"} << ""
        << false;
    QTest::newRow("new name present") << QStringList{"start/carrivane.ini", "C/LumedraData/utils/Carrivene.INI"} << ""
                                      << false;
    // Names are matched without case, and the path returned is spelled as on disk.
    QTest::newRow("data folder, names in other case")
        << QStringList{"C/lumedradata/Utils/carrivene.ini", "C/Lumedra/Carrivene.INI"}
        << "C/lumedradata/Utils/carrivene.ini" << true;
    QTest::newRow("first place that has one wins")
        << QStringList{"C/Lumedra/utils/Carrivene.INI", "C/Lumedra/Carrivene.INI"} << "C/Lumedra/utils/Carrivene.INI"
        << true;
    QTest::newRow("last place") << QStringList{"C/Lumedra/Carrivene.INI"} << "C/Lumedra/Carrivene.INI" << true;
    QTest::newRow("subfolders are not searched") << QStringList{"C/Lumedra/utils/old/Carrivene.INI"} << "" << false;
    QTest::newRow("nothing anywhere") << QStringList{} << "" << false;
}

void TestIniMigration::migrate()
{
    QFETCH(QStringList, files);
    QFETCH(QString, movedFrom);
    QFETCH(bool, logged);
    test::TempTree t;
    t.mkdir("start");
    // The content of each file is its own path, so the text found under the new name tells which
    // one was moved.
    for (const QString &f : files)
        t.write(f, f.toLatin1());
    FakePlatform platform;
    // Puts the drive root inside the temporary folder, so the search never reaches a real drive.
    platform.fixedRoot = t.mkdir("C");
    const FixedClock clock(QDate(2013, 12, 18), QTime(8, 0, 0));
    EventLog log(t.path("Carrivane.Log"), clock);

    const QString moved = migrateOldIni(t.path("start"), platform, log);

    QCOMPARE_PATHS(moved, movedFrom.isEmpty() ? QString() : t.path(movedFrom));
    // The moved file must be gone from its old place, and the others must be untouched.
    for (const QString &f : files) {
        if (f == movedFrom)
            QVERIFY(!t.exists(f));
        else
            QCOMPARE(t.read(f), f.toLatin1());
    }
    if (!movedFrom.isEmpty()) {
        // Exactly one file may be left in the start folder, with the new name in its exact
        // spelling.
        QCOMPARE(t.files("start"), QStringList{"Carrivane.INI"});
        QCOMPARE(t.read("start/Carrivane.INI"), movedFrom.toLatin1());
    }
    const QByteArray expectedLog = logged ? ("18-12-2013 08:00:00 Moved INI file from " + t.path(movedFrom) + " to "
                                             + t.path("start/Carrivane.INI") + "\r\n")
                                                .toLatin1()
                                          : QByteArray();
    QCOMPARE_PATHS(QString::fromLatin1(t.read("Carrivane.Log")), QString::fromLatin1(expectedLog));
}

void TestIniMigration::damagedIniSetAside_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no INI
    QTest::addColumn<QStringList>("before"); // other files in the folder
    QTest::addColumn<QString>("keptAs");     // empty: nothing set aside
    // The text is complete but followed by NULs. The length is given because a plain C string
    // would stop at the first one.
    const QByteArray damaged("[Settings]\r\nID=Anna\r\n\0\0\0\0", 24);
    QTest::newRow("NUL bytes") << damaged << QStringList{} << "Carrivane.INI.damaged";
    // The name is taken, so the next one gets the number 2 and the earlier file is not
    // overwritten.
    QTest::newRow("an earlier one is kept too")
        << damaged << QStringList{"Carrivane.INI.damaged"} << "Carrivane.INI.damaged2";
    QTest::newRow("sound file") << QByteArray("[Settings]\r\nID=Anna\r\n") << QStringList{} << "";
    QTest::newRow("no file") << QByteArray() << QStringList{} << "";
}

void TestIniMigration::damagedIniSetAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, before);
    QFETCH(QString, keptAs);
    test::TempTree t;
    for (const QString &f : before)
        t.write(f, "earlier");
    if (!content.isEmpty())
        t.write("Carrivane.INI", content);
    const FixedClock clock(QDate(2013, 12, 18), QTime(8, 0, 0));
    EventLog log(t.path("Carrivane.Log"), clock);

    // Returns the path the file was kept under, or an empty string if nothing had to be done.
    QCOMPARE(setAsideDamagedIni(t.path("Carrivane.INI"), log), keptAs.isEmpty() ? QString() : t.path(keptAs));
    if (keptAs.isEmpty()) {
        QCOMPARE(t.read("Carrivane.INI"), content);
        return;
    }
    // Set aside means renamed with every byte kept, so its settings can still be recovered by
    // hand.
    QCOMPARE(t.read(keptAs), content);
    for (const QString &f : before)
        QCOMPARE(t.read(f), QByteArray("earlier"));
    QVERIFY(t.read("Carrivane.Log").contains(t.path(keptAs).toLatin1()));
    // The run writes a fresh file, and the next start leaves it alone.
    IniFile ini(t.path("Carrivane.INI"));
    QVERIFY(ini.writeString("Settings", "ID", "Anna"));
    // The second call finds a sound file and must leave it alone; otherwise the settings just
    // written would be put away at each start.
    QCOMPARE(setAsideDamagedIni(t.path("Carrivane.INI"), log), QString());
    QCOMPARE(IniFile(t.path("Carrivane.INI")).readString("Settings", "ID"), QStringLiteral("Anna"));
}

QTEST_GUILESS_MAIN(TestIniMigration)
#include "tst_inimigration.moc"
