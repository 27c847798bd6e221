/*
 * Checks how the presentation program is found on a PC: which generation is installed, where its
 * executable is and which folder holds its data. Each case lays out folders, files, an INI file or
 * a registry value in a temporary tree, points a FakePlatform at it and calls one function with
 * that platform. The three searches are tested apart and share only setUp, which has to run before
 * the function under test because it decides where the fixed places are.
 */
#include "app/PresentationProgram.h"
#include "core/IniFile.h"
#include "platform/Paths.h"
#include "support/FakePlatform.h"
#include "support/TempTree.h"

#include <QDir>
#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

// The fixed Windows places live below `home/` of the tree ("C:\LumedraData" is home/LumedraData).
class TestPresentationProgram : public QObject {
    Q_OBJECT
    static void setUp(TempTree &tree, FakePlatform &platform)
    {
        // Both folders get a trailing slash, since file names are appended to them directly, as
        // with Carrivane.INI in the executable case.
        platform.fixedRoot = tree.mkdir(QStringLiteral("home")) + u'/';
        platform.programFolderPath = tree.mkdir(QStringLiteral("program")) + u'/';
    }

private slots:
    void generation_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("generation");
        // Generation 4 is also the answer when nothing is installed, so a result of 4 does not
        // prove that a program is present.
        QTest::newRow("nothing installed") << QStringList{} << "Lumedra" << 4;
        QTest::newRow("generation 5 admin folder") << QStringList{"LumidraData/admin"} << "Lumidra" << 5;
        // Upper and lower case do not count, neither in the data folder's name nor in that of its
        // admin folder.
        QTest::newRow("admin folder in other case") << QStringList{"lumidradata/ADMIN"} << "Lumidra" << 5;
        // The data folder alone is not enough; it is the admin folder in it that marks generation
        // 5.
        QTest::newRow("generation 5 folder without admin") << QStringList{"LumidraData/Media"} << "Lumedra" << 4;
        // With both present the newer generation wins.
        QTest::newRow("both generations") << QStringList{"LumedraData/Admin", "LumidraData/admin"} << "Lumidra" << 5;
    }
    void generation()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, name);
        QFETCH(int, generation);
        TempTree tree;
        FakePlatform platform;
        setUp(tree, platform);
        for (const QString &f : folders)
            tree.mkdir(QStringLiteral("home/") + f);
        const PresentationProgram ld = detectPresentationProgram(platform);
        QCOMPARE(ld.name, name);
        QCOMPARE(ld.generation, generation);
        // The image name follows the detected name, for example "Lumidra.exe" for generation 5.
        QCOMPARE(ld.imageName(), name + QStringLiteral(".exe"));
    }

    void executable_data()
    {
        QTest::addColumn<QString>("configured"); // "<home>/" stands for the fixed root
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("stored"); // LDExefile afterwards; "<none>" for no key
        QTest::newRow("none configured, none installed") << "" << QStringList{} << ""
                                                         << "<none>";
        // The standard places have a fixed order, in which the generation 4 place under Program
        // Files (x86) comes before the generation 5 place under Program Files. The path found is
        // also stored as LDExefile.
        QTest::newRow("first standard place wins")
            << "" << QStringList{"Program Files/Lumidra/Lumidra.exe", "Program Files (x86)/Lumedra/Lumedra.exe"}
            << "<home>/Program Files (x86)/Lumedra/Lumedra.exe"
            << "<home>/Program Files (x86)/Lumedra/Lumedra.exe";
        QTest::newRow("generation 5 found")
            << "" << QStringList{"Program Files/Lumidra/Lumidra.exe"} << "<home>/Program Files/Lumidra/Lumidra.exe"
            << "<home>/Program Files/Lumidra/Lumidra.exe";
        // A configured executable that exists is kept, although a standard place holds one too.
        QTest::newRow("configured and present")
            << "<home>/Tools/Lumidra.exe" << QStringList{"Tools/Lumidra.exe", "Program Files/Lumidra/Lumidra.exe"}
            << "<home>/Tools/Lumidra.exe"
            << "<home>/Tools/Lumidra.exe";
        // A removed executable is forgotten, not searched again in this run.
        QTest::newRow("configured but removed")
            << "<home>/Tools/Lumidra.exe" << QStringList{"Program Files/Lumidra/Lumidra.exe"} << ""
            << "";
    }
    void executable()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        QFETCH(QString, stored);
        TempTree tree;
        FakePlatform platform;
        setUp(tree, platform);
        const QString home = tree.path(QStringLiteral("home"));
        for (const QString &f : installed)
            tree.write(QStringLiteral("home/") + f, "MZ");
        const QString iniPath = platform.programFolderPath + QStringLiteral("Carrivane.INI");
        // Without a configured path no INI file is made, so those rows start from a file that does
        // not exist.
        if (!configured.isEmpty())
            tree.write(QStringLiteral("program/Carrivane.INI"),
                       "[Settings]\r\nLDExefile=" + QString(configured).replace(QLatin1String("<home>"), home).toUtf8()
                           + "\r\n");
        IniFile ini(iniPath);
        // Brings paths to one form before comparing, so that a doubled separator makes no
        // difference.
        const auto clean = [](const QString &p) { return p.isEmpty() ? p : QDir::cleanPath(p); };
        QCOMPARE(clean(settleExecutable(ini, platform)),
                 clean(QString(expected).replace(QLatin1String("<home>"), home)));
        // Opened anew on the same path, so the check sees what was saved and does not rely on the
        // object that settleExecutable worked with.
        const IniFile after(iniPath);
        if (stored == u"<none>")
            QVERIFY(!after.hasKey(QStringLiteral("Settings"), QStringLiteral("LDExefile")));
        else
            QCOMPARE(clean(after.readString(QStringLiteral("Settings"), QStringLiteral("LDExefile"),
                                            QStringLiteral("?"))),
                     clean(QString(stored).replace(QLatin1String("<home>"), home)));
    }

    void dataFolderDiscovery_data()
    {
        QTest::addColumn<QString>("registry");      // root_directory; "<none>" for no value
        QTest::addColumn<QStringList>("databases"); // folders (below the tree) holding the database
        QTest::addColumn<QStringList>("folders");   // other folders (below the tree)
        QTest::addColumn<QString>("expected");      // below the tree, with trailing separator; "" for none
        // Both folders hold the database, so this row shows that the registry comes before the
        // fixed places.
        QTest::newRow("registry with database") << "Elsewhere/Data" << QStringList{"Elsewhere/Data", "home/LumedraData"}
                                                << QStringList{} << "Elsewhere/Data/";
        QTest::newRow("registry with trailing separator")
            << "Elsewhere/Data/" << QStringList{"Elsewhere/Data"} << QStringList{} << "Elsewhere/Data/";
        // The registry folder exists but has no database and is passed over. The fixed folder is
        // taken although it has none either: only the registry's folder has to prove itself.
        QTest::newRow("registry without database falls back")
            << "Elsewhere/Data" << QStringList{} << QStringList{"Elsewhere/Data", "home/LumedraData"}
            << "home/LumedraData/";
        QTest::newRow("empty registry value")
            << "" << QStringList{} << QStringList{"home/LumedraData"} << "home/LumedraData/";
        QTest::newRow("no registry, generation 4 folder")
            << "<none>" << QStringList{} << QStringList{"home/LumedraData"} << "home/LumedraData/";
        QTest::newRow("old place when the first is missing")
            << "<none>" << QStringList{} << QStringList{"home/lumedra"} << "home/lumedra/";
        // The folders are created in the opposite order, so the choice comes from the search order
        // and not from which was there first.
        QTest::newRow("first fixed place wins")
            << "<none>" << QStringList{} << QStringList{"home/lumedra", "home/LumedraData"} << "home/LumedraData/";
        QTest::newRow("nothing anywhere") << "<none>" << QStringList{} << QStringList{"home/Documents"} << "";
    }
    void dataFolderDiscovery()
    {
        QFETCH(QString, registry);
        QFETCH(QStringList, databases);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        TempTree tree;
        FakePlatform platform;
        setUp(tree, platform);
        for (const QString &f : databases)
            tree.write(f + QStringLiteral("/Admin/Database/LumedraDb.mdb"), "db");
        for (const QString &f : folders)
            tree.mkdir(f);
        if (registry != u"<none>")
            platform.registry.insert(FakePlatform::registryPath(RegistryRoot::CurrentUser,
                                                                QStringLiteral("Software\\Lumedra\\config"),
                                                                QStringLiteral("root_directory")),
                                     registry.isEmpty() ? QString() : tree.root() + registry);

        const QString found = discoverDataFolder(platform);
        // Finding nothing gives an empty string, and the checks below need a folder, so the case
        // ends here.
        if (expected.isEmpty()) {
            QCOMPARE(found, QString());
            return;
        }
        QCOMPARE(QDir::cleanPath(found), QDir::cleanPath(tree.root() + expected));
        // cleanPath above removes the trailing separator from both sides, so its presence needs
        // this check of its own: adding one must change nothing.
        QCOMPARE(paths::withTrailingSeparator(found), found);
        // No row makes a utils folder, so it can only come from discoverDataFolder, which thus
        // writes to the disk as well as searching it.
        QVERIFY2(QFileInfo(found + QStringLiteral("utils")).isDir(), "utils is created");
    }
};

QTEST_GUILESS_MAIN(TestPresentationProgram)
#include "tst_presentationprogram.moc"
