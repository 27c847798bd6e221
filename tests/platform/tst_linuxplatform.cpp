/*
 * Drives LinuxPlatform through fixtures rather than the real machine: a test builds a small sys
 * tree, proc tree or mount table in a TempTree, points a LinuxPlatformConfig at it and compares
 * the answers. Free space, trash and program starts do touch the real file system, inside the
 * temporary tree or on a small scratch volume. Environment variables and the current folder belong
 * to the whole process, so the tests that change them must put them back before the next test
 * runs. Helpers at the top build the fixtures, and data functions supply the rows of the
 * table-driven tests.
 */
#include "platform/Paths.h"
#include "platform/linux/LinuxPlatform.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QtTest>

#include <optional>

using namespace carrivane;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    // Keeps only the pointer to the name, so the name must outlive the guard; the callers pass
    // string literals. A value of nullopt unsets the variable, which is not the same as setting it
    // to an empty string.
    EnvGuard(const char *name, const std::optional<QByteArray> &value) : m_name(name)
    {
        // Tells an unset variable from an empty one. qgetenv gives an empty array for both, and
        // the destructor has to know whether to restore or to unset.
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// Makes a symbolic link and the folders above it, which QFile::link does not create itself. The
// target need not exist. A failing QVERIFY marks the test as failed but returns from this helper
// only, so the calling test carries on.
void link(const QString &target, const QString &linkPath)
{
    QDir().mkpath(QFileInfo(linkPath).absolutePath());
    QVERIFY(QFile::link(target, linkPath));
}

// A sys tree as the kernel lays it out: /sys/devices/... with /sys/class/block links.
void addBlockDevice(test::TempTree &t, const QString &devicePath, const QString &disk, const char *removable,
                    const QStringList &partitions)
{
    // The bus shows up only in this real path, for instance as "usb2". The entry in
    // sys/class/block is a link, so it has to be followed to learn how the disk is attached.
    const QString diskDir = QStringLiteral("sys/devices/%1/block/%2").arg(devicePath, disk);
    // The removable flag is written for the whole disk only. A partition such as sdb1 has no such
    // file in its own folder, so the answer for it has to come from the folder above.
    t.write(diskDir + "/removable", QByteArray(removable) + "\n");
    link(t.path(diskDir), t.path("sys/class/block/" + disk));
    for (const QString &p : partitions) {
        t.write(diskDir + '/' + p + "/partition", "1\n");
        link(t.path(diskDir + '/' + p), t.path("sys/class/block/" + p));
    }
}

// Builds a 56-byte block: the signature, three 32-bit numbers with the low byte first, then 40
// zero bytes. With ms = (5 << 16) | 2, which is 0x00050002, the bytes written are 02 00 05 00.
QByteArray versionBlock(quint32 strucVersion, quint32 ms, quint32 ls)
{
    QByteArray b("\xBD\x04\xEF\xFE", 4);
    for (quint32 v : {strucVersion, ms, ls})
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    return b + QByteArray(40, '\0');
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test:
// it runs before the slot of the same name and fills the rows that slot fetches, one run per row.
class TestLinuxPlatform : public QObject {
    Q_OBJECT

private slots:
    void removableDrives();
    void removableDrivesOverride();
    void isExeRunning_data();
    void isExeRunning();
    void placesBelowHome();
    void freeBytes();
    void moveToTrash();
    void removableDriveDeletesForGood_data();
    void removableDriveDeletesForGood();
    void volumeReadForThePathItself();
    void fileVersion_data();
    void fileVersion();
    void openingFilesAndPrograms_data();
    void openingFilesAndPrograms();
};

void TestLinuxPlatform::removableDrives()
{
    test::TempTree t;
    addBlockDevice(t, "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", "0", {"sda1", "sda2"});
    addBlockDevice(t, "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "1", {"sdb1"});
    // A card reader without a card: removable, but nothing mounted.
    addBlockDevice(t, "pci0000:00/0000:00:1c.0/host7/target7:0:0/7:0:0:0", "sdc", "1", {});
    // A USB hard disk says it is not removable; the USB bus decides.
    addBlockDevice(t, "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host8/target8:0:0/8:0:0:0", "sdd", "0", {"sdd1"});
    // Removable, but its mount point has gone (medium pulled).
    addBlockDevice(t, "pci0000:00/0000:00:1c.0/host9/target9:0:0/9:0:0:0", "sde", "1", {"sde1"});
    // The paths that mkdir returns are used as prefixes with no slash added, so this code relies
    // on them ending in one.
    const QString stick = t.mkdir("media/STICK");
    const QString usbDisk = t.mkdir("media/USB DISK");
    const QString data = t.mkdir("media/data");
    t.mkdir("media/tmp");
    const QString m = t.path("media");
    // The number of optional fields before the lone dash differs on purpose: none for tmpfs, one
    // for STICK, two for USB DISK. File system type and source can therefore be found only by
    // looking for the dash, not by counting columns. A blank in a mount point is written as \040
    // and has to be decoded, and the last line must be skipped without losing the others.
    t.write("mountinfo", QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                        "25 22 0:5 / /proc rw shared:12 - proc proc rw\n"
                                        "40 22 8:17 / %1/STICK rw,nosuid shared:20 - vfat /dev/sdb1 rw\n"
                                        "41 22 8:49 / %1/USB\\040DISK rw shared:21 master:3 - ext4 /dev/sdd1 rw\n"
                                        "42 22 8:2 / %1/data rw shared:22 - ext4 /dev/sda2 rw\n"
                                        "43 22 8:65 / %1/GONE rw shared:23 - vfat /dev/sde1 rw\n"
                                        "44 22 0:40 / %1/tmp rw - tmpfs tmpfs rw\n"
                                        "broken line\n")
                             .arg(m)
                             .toUtf8());
    LinuxPlatformConfig c;
    c.homeFolder = t.mkdir("home");
    c.mountInfoPath = t.path("mountinfo");
    c.sysRoot = t.path("sys");
    const LinuxPlatform p(c);

    // The comparison includes the order, which here is that of the mount table. sda2 is fixed, sdc
    // has no mount, the folder GONE was never made and tmpfs has no block device, so two roots
    // remain.
    QCOMPARE(p.removableDriveRoots(), (QStringList{stick, usbDisk}));
    QVERIFY(p.isRemovableDrive(stick));
    // This folder does not exist on the stick. Being on a removable drive is decided by the path,
    // not by whether the folder is there.
    QVERIFY(p.isRemovableDrive(stick + "Carrivane/"));
    QVERIFY(p.isRemovableDrive(usbDisk));
    QVERIFY(!p.isRemovableDrive(data));
    QVERIFY(!p.isRemovableDrive(t.path("media/tmp")));
    QVERIFY(!p.isRemovableDrive(QString()));
    QVERIFY(p.isDriveAvailable(stick));
    QVERIFY(!p.isDriveAvailable(t.path("media/GONE/")));
}

void TestLinuxPlatform::removableDrivesOverride()
{
    test::TempTree t;
    const QString a = t.mkdir("sticks/A");
    const QString b = t.mkdir("sticks/B");
    // Must stand before fromEnvironment, which reads the variable. The list holds A without a
    // trailing slash, B with one, an empty entry between the two colons and a folder that does not
    // exist.
    const EnvGuard env("CARRIVANE_REMOVABLE_DRIVES",
                       (t.path("sticks/A") + ":" + b + "::" + t.path("sticks/Missing")).toUtf8());
    LinuxPlatformConfig c = LinuxPlatformConfig::fromEnvironment(t.root());
    // Names a file that is not there, so the drives found below can come from the variable alone.
    c.mountInfoPath = t.path("no-mountinfo");
    const LinuxPlatform p(c);
    // A comes back with a trailing slash although it was given without one. The empty entry and
    // the missing folder are left out of the roots.
    QCOMPARE(p.removableDriveRoots(), (QStringList{a, b}));
    QVERIFY(p.isRemovableDrive(t.path("sticks/A")));
    // A declared drive counts as removable even while it is absent; only isDriveAvailable tells
    // that it is not there. Both answers are needed to recognise a stick that is not plugged in.
    QVERIFY(p.isRemovableDrive(t.path("sticks/Missing")));
    QVERIFY(!p.isDriveAvailable(t.path("sticks/Missing")));
    // The match runs downwards only: a folder that contains declared drives is not itself on one.
    QVERIFY(!p.isRemovableDrive(t.root()));
}

void TestLinuxPlatform::isExeRunning_data()
{
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<bool>("running");
    QTest::newRow("Windows name of the Linux client") << "Dropbox.exe" << true;
    QTest::newRow("other case") << "DROPBOX" << true;
    QTest::newRow("by executable link") << "Lumidra.exe" << true;
    QTest::newRow("by executable link, other case") << "LUMIDRA.EXE" << true;
    // The kernel name "ScreenMonkeyPro" is exactly 15 characters long, so it may stand for a
    // longer name that begins the same way. "dropbox" has only 7, so it is known to be whole and
    // "dropboxd" must not match it.
    QTest::newRow("name cut to 15 characters by the kernel") << "ScreenMonkeyProfessional.exe" << true;
    QTest::newRow("part of a name") << "Drop" << false;
    QTest::newRow("longer name") << "dropboxd" << false;
    // The name appears only under proc/self. Folders whose name is not a process number are not
    // looked at.
    QTest::newRow("not a process folder") << "carrivane" << false;
}

void TestLinuxPlatform::isExeRunning()
{
    QFETCH(QString, imageName);
    QFETCH(bool, running);
    test::TempTree t;
    t.write("proc/1/comm", "systemd\n");
    t.write("proc/200/comm", "dropbox\n");
    t.write("proc/300/comm", "wine64-preloader\n");
    // A program run through Wine shows the loader in comm, so only the exe link reveals its name.
    // The link's target need not exist; the name is taken from the link itself. The other
    // processes have no exe link and must be judged by comm alone.
    link("/opt/Lumidra/Lumidra.exe", t.path("proc/300/exe"));
    t.write("proc/400/comm", "ScreenMonkeyPro\n");
    t.write("proc/self/comm", "carrivane\n");
    LinuxPlatformConfig c;
    c.procRoot = t.path("proc");
    QCOMPARE(LinuxPlatform(c).isExeRunning(imageName), running);
}

void TestLinuxPlatform::placesBelowHome()
{
    test::TempTree t;
    const QString utils = t.mkdir("home/lumedradata/Utils");
    LinuxPlatformConfig c;
    c.homeFolder = t.path("home");
    const LinuxPlatform p(c);
    // The C: drive stands for the home folder. The folder on disk is spelled "lumedradata/Utils",
    // and that spelling is returned whatever the case asked for. The separator is added because
    // the expected path ends in one.
    QCOMPARE(paths::withTrailingSeparator(p.fixedPlace("C:\\LumedraData\\utils")), utils);
    // Nothing matches on disk here, so the given spelling is kept and only the drive and the
    // backslashes are translated.
    QCOMPARE(p.fixedPlace("c:\\Lumedra\\utils"), t.path("home/Lumedra/utils"));
    QCOMPARE(p.dropboxHostDbPath(), t.path("home/.dropbox/host.db"));
    QCOMPARE(p.dropboxInfoJsonPaths(), QStringList{t.path("home/.dropbox/info.json")});
}

void TestLinuxPlatform::freeBytes()
{
    test::TempTree t;
    const LinuxPlatform p{LinuxPlatformConfig{}};
    QVERIFY(p.freeBytes(t.root()) > 0);
    // The answer is -1 for "unknown", distinct from 0 for a full disk. The nearest existing parent
    // is not used instead, although the tree's root does exist.
    QCOMPARE(p.freeBytes(t.path("missing/folder")), -1);
    QCOMPARE(p.freeBytes(QString()), -1);
}

void TestLinuxPlatform::moveToTrash()
{
    // Without ~/.local/share, Qt would make a "files" folder in the current folder.
    test::TempTree t;
    const QString home = t.mkdir("home");
    const EnvGuard envHome("HOME", home.toUtf8());
    // With XDG_DATA_HOME unset, the data folder falls back to .local/share below HOME, which the
    // line above points into the tree. Otherwise the test would fill the real user's trash.
    const EnvGuard envXdg("XDG_DATA_HOME", std::nullopt);
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(t.mkdir("cwd")));
    t.write("Dropbox/2013-12-15/Morning/list.ldw", "x");
    LinuxPlatformConfig c;
    c.homeFolder = home;
    LinuxPlatform p(c);

    // Asks with "dropbox" in lower case and a trailing slash, while the folder is "Dropbox". The
    // path has to be matched to the disk and the slash dropped to get the name 2013-12-15 in the
    // trash.
    const bool trashed = p.moveToTrash(t.path("dropbox/2013-12-15/"));
    // Restored before the first check, because a failing QVERIFY returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(oldCwd);
    QVERIFY(trashed);
    QVERIFY(!t.exists("Dropbox/2013-12-15"));
    QVERIFY(t.exists("home/.local/share/Trash/files/2013-12-15/Morning/list.ldw"));
    QCOMPARE(QDir(t.path("cwd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    // The folder has gone by now, so a second call reports failure rather than success for nothing
    // done.
    QVERIFY(!p.moveToTrash(t.path("Dropbox/2013-12-15")));
}

void TestLinuxPlatform::removableDriveDeletesForGood_data()
{
    QTest::addColumn<bool>("ownVolume"); // a mounted volume of its own, else a folder of this one
    QTest::addColumn<bool>("removable");
    QTest::newRow("stick") << true << true;
    QTest::newRow("second fixed volume") << true << false;
    QTest::newRow("folder declared a drive") << false << true;
}

// Checks that the removable setting, not the kind of volume, decides between deleting and
// trashing. The third row lies on the same volume as the home folder, where trashing would work,
// and still must delete.
void TestLinuxPlatform::removableDriveDeletesForGood()
{
    QFETCH(bool, ownVolume);
    QFETCH(bool, removable);
    test::TempTree t;
    const QString home = t.mkdir("home");
    const EnvGuard envHome("HOME", home.toUtf8());
    const EnvGuard envXdg("XDG_DATA_HOME", std::nullopt);
    std::optional<test::ScratchVolume> volume;
    QString drive = t.mkdir("stick");
    if (ownVolume) {
        volume.emplace(4 * 1024 * 1024);
        // QSKIP ends only the current row, so the row that needs no volume of its own still runs.
        if (!volume->isValid())
            QSKIP("cannot mount a second volume here (needs root or the right to mount)");
        drive = volume->root();
    }
    QDir().mkpath(drive + "Carrivane/backup");
    QFile f(drive + "Carrivane/backup/song.mp3");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'x'));
    f.close();
    LinuxPlatformConfig c;
    c.homeFolder = home;
    c.mountInfoPath = t.path("no-mountinfo");
    // The override is on for both outcomes, so the mount table has no say. For the fixed volume it
    // names a folder elsewhere, which leaves this drive not removable.
    c.hasRemovableOverride = true;
    c.removableOverride = removable ? drive : t.path("elsewhere");
    LinuxPlatform p(c);

    QCOMPARE(p.isRemovableDrive(drive + "Carrivane/backup"), removable);
    QVERIFY(p.moveToTrash(drive + "Carrivane/backup/"));
    QVERIFY(!QFileInfo::exists(drive + "Carrivane/backup"));
    // Hidden entries are included because a trash folder on a volume has a name that starts with a
    // dot and would otherwise be missed.
    const QStringList onDrive = QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const bool inHomeTrash = QFileInfo::exists(home + ".local/share/Trash/files/backup/song.mp3");
    if (removable) {
        // Gone for good: nothing kept on the stick, nothing in the home trash.
        QCOMPARE(onDrive, QStringList{"Carrivane"});
        QVERIFY(!inHomeTrash);
        // Shows that the space really came back. The volume has 4194304 bytes and the limit is
        // 65536 below that; a file of 100000 bytes still kept anywhere on it would push the free
        // space under the limit.
        if (volume)
            QVERIFY(p.freeBytes(drive) > 4 * 1024 * 1024 - 64 * 1024);
    } else {
        // Any other volume keeps its trash, as a Windows fixed disk keeps its recycle bin.
        QVERIFY(inHomeTrash || onDrive.size() == 2);
    }
}

void TestLinuxPlatform::volumeReadForThePathItself()
{
    test::TempTree t;
    LinuxPlatformConfig c;
    // A chroot's mount table does not list its root.
    c.mountInfoPath = t.write("mountinfo", "25 1 0:5 / /proc rw - proc proc rw\n");
    const LinuxPlatform p(c);
    // No line of the table covers this path, yet the folder exists. The volume has to be asked
    // through the path rather than looked up in the table.
    QVERIFY(p.isDriveAvailable(t.root()));
    QVERIFY(p.freeBytes(t.root()) > 0);
    QVERIFY(!p.isDriveAvailable(t.path("missing")));

    test::ScratchVolume volume(2 * 1024 * 1024);
    if (!volume.isValid())
        QSKIP("cannot mount a second volume here (needs root or the right to mount)");
    // Taken before the file is written, as the last check needs the difference: 2097152 bytes free
    // at first, 1048576 after a file of 1 MiB.
    const qint64 before = p.freeBytes(volume.root());
    QFile f(volume.root() + "big.mp4");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1024 * 1024, 'x'));
    // Closing flushes Qt's buffer; until then part of the data might not be counted as used.
    f.close();
    QCOMPARE(before, 2 * 1024 * 1024);
    // The path names a file, not a folder, and still gives the free space of the volume that holds
    // it.
    QCOMPARE(p.freeBytes(volume.root() + "big.mp4"), before - 1024 * 1024);
}

void TestLinuxPlatform::fileVersion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("version");
    // The filler puts the block at offset 302, which is not a multiple of four, so a search in
    // steps of four bytes from the start would miss it.
    const QByteArray header = QByteArray("MZ") + QByteArray(300, '\x11');
    QTest::newRow("version block") << header + versionBlock(0x00010000, (5 << 16) | 2, (0 << 16) | 1840)
                                   << "5.2.0.1840";
    QTest::newRow("stray signature before the block")
        << header + versionBlock(0x12345678, 1, 1) + versionBlock(0x00010000, (1 << 16) | 2, (3 << 16) | 4)
        << "1.2.3.4";
    QTest::newRow("no block") << header << "";
    // The length is given because the literal contains zero bytes, at which a plain conversion
    // would stop. The data ends before the version numbers, so the result is empty and nothing is
    // read past the end.
    QTest::newRow("cut off block") << header + QByteArray("\xBD\x04\xEF\xFE\0\0\1\0", 8) << "";
}

void TestLinuxPlatform::fileVersion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, version);
    test::TempTree t;
    const LinuxPlatform p{LinuxPlatformConfig{}};
    QCOMPARE(p.fileVersion(t.write("SM/ScreenMonkey.exe", bytes)), version);
    QCOMPARE(p.fileVersion(t.path("SM/missing.exe")), QString());
}

void TestLinuxPlatform::openingFilesAndPrograms_data()
{
    QTest::addColumn<bool>("start");   // startProgram, else shellOpen
    QTest::addColumn<QString>("name"); // below the fixture folder; empty: a web address
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("outcome"); // "ran", "xdg-open" or "refused"
    // Whatever lies in a data or shared folder goes to the desktop's opener, never runs.
    QTest::newRow("open: a program in a shared folder")
        << false << "Dropbox/Carrivane/Jan/setup.exe" << true << "xdg-open";
    QTest::newRow("open: a script without suffix in the data folder")
        << false << "LumedraData/info/rooster" << true << "xdg-open";
    QTest::newRow("open: a document with the execute bit, as on a stick")
        << false << "media/Sermon.pptx" << true << "xdg-open";
    QTest::newRow("open: show file") << false << "media/show.smx" << false << "xdg-open";
    QTest::newRow("open: web address") << false << "" << false << "xdg-open";
    // Starting the presentation program runs it.
    QTest::newRow("start: program") << true << "Program Files/Lumidra/Lumidra.exe" << true << "ran";
    QTest::newRow("start: program without suffix") << true << "bin/lumidra" << true << "ran";
    QTest::newRow("start: not executable, left to the desktop")
        << true << "Program Files/Lumidra/Lumidra.exe" << false << "xdg-open";
    QTest::newRow("start: missing") << true << "Program Files/Lumidra/Missing.exe" << false << "refused";
}

void TestLinuxPlatform::openingFilesAndPrograms()
{
    QFETCH(bool, start);
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(QString, outcome);
    // The tree is made anew for each row, so no marker file from an earlier row can be mistaken
    // for a result.
    test::TempTree t;
    // Stand-ins that note what ran: the file itself, and xdg-open.
    const QByteArray script = "#!/bin/sh\necho ran > \"$0.ran\"\n";
    const QString xdg = t.write("bin/xdg-open", "#!/bin/sh\necho \"$@\" > \"$0.args\"\n");
    QFile::setPermissions(xdg, QFile::permissions(xdg) | QFileDevice::ExeOwner);
    const EnvGuard env("PATH", QFile::encodeName(t.path("bin")) + ":/usr/bin:/bin");
    QString target = name.isEmpty() ? QStringLiteral("https://example.org/rooster") : t.write(name, script);
    // The file was written first and is removed again, so its folder exists and only the program
    // itself is missing.
    if (outcome == QLatin1String("refused")) {
        QFile::remove(target);
        target = t.path(name);
    }
    if (executable)
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);

    LinuxPlatform p{LinuxPlatformConfig{}};
    // Asked in another case, as a Windows path may be written.
    const QString asked = name.isEmpty() ? target : t.root() + name.toUpper();
    QCOMPARE(start ? p.startProgram(asked) : p.shellOpen(asked), outcome != QLatin1String("refused"));
    if (outcome == QLatin1String("ran")) {
        // The program runs in its own process and may finish after the call returns, so the marker
        // is waited for.
        QTRY_VERIFY(QFileInfo::exists(target + ".ran"));
    } else if (outcome == QLatin1String("xdg-open")) {
        QTRY_VERIFY(QFileInfo::exists(xdg + ".args"));
        // The opener must get the spelling found on disk, not the upper-case one asked for. The
        // shell creates the file before echo writes to it, so the content is waited for as well.
        QTRY_COMPARE(QString::fromUtf8(t.read("bin/xdg-open.args")).trimmed(), target);
    }
    QTest::qWait(200); // whatever was started has had time to show itself
    // Checks both markers in every row, so a file that was handed to the opener and also run would
    // fail, as would a refused start that reached the opener.
    QCOMPARE(QFileInfo::exists(target + ".ran"), outcome == QLatin1String("ran"));
    QCOMPARE(QFileInfo::exists(xdg + ".args"), outcome == QLatin1String("xdg-open"));
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLinuxPlatform)
#include "tst_linuxplatform.moc"
