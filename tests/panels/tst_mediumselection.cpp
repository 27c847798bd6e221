/*
 * Checks the functions behind the removable-drive side without any window: how a byte count
 * becomes text, which drives are offered, what label, captions and flags a listing carries, what a
 * pick returns and which drive a path lies on. The drive cases fill the table of a FakePlatform,
 * call one function and compare the returned values. Table tests come in pairs: the slot ending in
 * _data declares typed columns and adds rows, then Qt Test runs the slot of the same name once per
 * row. QFETCH finds a column by name and type, so both must stay the same in the two slots.
 */
#include "panels/MediumSelection.h"

#include "support/FakePlatform.h"
#include "support/PathCompare.h"

#include <QtTest>

using namespace carrivane;

namespace {

// Fills in the code and three texts; other fields keep what a new LanguageTexts holds. A code
// other than NL or DE ends in the last branch, which is how "UK" gets the English texts. The label
// and prefix end in a blank because the drive name is put straight behind them.
LanguageTexts textsFor(const QString &code)
{
    LanguageTexts t;
    t.code = code;
    if (code == QLatin1String("NL")) {
        t.noRemovableDrive = QStringLiteral("Er is geen verwisselbaar opslagmedium!");
        t.removableDriveLabel = QStringLiteral("USB drive: ");
        t.drivePrefix = QStringLiteral("Drive ");
    } else if (code == QLatin1String("DE")) {
        t.noRemovableDrive = QStringLiteral("Kein USB-Laufwerk gefunden!!");
        t.removableDriveLabel = QStringLiteral("USB Laufwerk: ");
        t.drivePrefix = QStringLiteral("Laufwerk ");
    } else {
        t.noRemovableDrive = QStringLiteral("No removable media present!");
        t.removableDriveLabel = QStringLiteral("USB drive: ");
        t.drivePrefix = QStringLiteral("Drive ");
    }
    return t;
}

// The three values go in by position: removable, medium present, free bytes. A fixed disk has the
// first one false, a card reader without a card the second. A free value of -1 stands for a size
// that could not be read.
FakePlatform::Drive stick(qint64 free) { return {true, true, free}; }

} // namespace

// The slots share no members; those that need drives build their own FakePlatform, so they may run
// alone or in any order.
class TestMediumSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatDiskSpace_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 Bytes";
        // A unit starts exactly at its power of 1024: 1023 is still written in bytes, 1024 is
        // already 1 KB.
        QTest::newRow("1023") << qint64(1023) << "1023 Bytes";
        QTest::newRow("1024") << qint64(1024) << "1 KB";
        // The remainder is dropped, not rounded: 1048575 / 1024 is just under 1024, so the text
        // says 1023 KB and not 1 MB.
        QTest::newRow("1048575") << qint64(1048575) << "1023 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1 MB";
        QTest::newRow("2^30 - 1") << qint64(1073741823) << "1023 MB";
        QTest::newRow("2^30") << qint64(1073741824) << "1 GB";
        QTest::newRow("5 GiB") << qint64(5368709120) << "5 GB";
        // One byte short of 5 * 2^30, so the whole-number division gives 4. The value needs more
        // than 32 bits; a narrowing to int on the way would spoil it.
        QTest::newRow("beyond 32 bits, truncated") << qint64(5368709119) << "4 GB";
        // 2^41 / 2^30 = 2048: GB is the largest unit, so big sizes get a longer number instead of
        // a new unit.
        QTest::newRow("2 TiB") << (qint64(1) << 41) << "2048 GB";
        // A negative size must fall through to the plain byte text instead of being divided.
        QTest::newRow("unknown") << qint64(-1) << "-1 Bytes";
    }
    void formatDiskSpace()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FormatDiskSpace(bytes), text);
    }

    // The three states of the removable-drive side, in each language.
    void driveStates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("mediumVisible");
        QTest::addColumn<bool>("transfersEnabled");
        QTest::addColumn<QString>("chosenRoot");

        // Must equal the root that driveStates passes in as the earlier choice: with no drive
        // present the listing hands that root back unchanged.
        const QString prev = QStringLiteral("G:\\");
        QTest::newRow("NL none") << "NL" << QStringList{} << "Er is geen verwisselbaar opslagmedium!" << QStringList{}
                                 << false << false << prev;
        QTest::newRow("UK none") << "UK" << QStringList{} << "No removable media present!" << QStringList{} << false
                                 << false << prev;
        QTest::newRow("DE none") << "DE" << QStringList{} << "Kein USB-Laufwerk gefunden!!" << QStringList{} << false
                                 << false << prev;
        // Two blanks stand before "Beschikbaar": the drive entry "E: " already ends in one. That
        // word stays Dutch in the German and English rows too, so it does not come from the
        // language texts.
        QTest::newRow("NL one") << "NL" << QStringList{"E:\\"} << "USB drive: E:  Beschikbaar: 5 GB" << QStringList{}
                                << true << true << "E:\\";
        QTest::newRow("DE one") << "DE" << QStringList{"E:\\"} << "USB Laufwerk: E:  Beschikbaar: 5 GB" << QStringList{}
                                << true << true << "E:\\";
        // With two drives the earlier choice is not kept: the root comes back empty until one is
        // picked, and the label text is empty because the captions take its place.
        QTest::newRow("UK two") << "UK" << QStringList{"E:\\", "F:\\"} << ""
                                << QStringList{"Drive E:  Beschikbaar: 5 GB", "Drive F:  Beschikbaar: 14 GB"} << false
                                << false << "";
        QTest::newRow("DE two") << "DE" << QStringList{"E:\\", "F:\\"} << ""
                                << QStringList{"Laufwerk E:  Beschikbaar: 5 GB", "Laufwerk F:  Beschikbaar: 14 GB"}
                                << false << false << "";
        // The caption shows the mount point without its closing slash, while the chosen root keeps
        // it, so that folder names can be appended to it.
        QTest::newRow("mount point") << "UK" << QStringList{"/media/anna/STICK/"}
                                     << "USB drive: /media/anna/STICK  Beschikbaar: 5 GB" << QStringList{} << true
                                     << true << "/media/anna/STICK/";
    }
    void driveStates()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, roots);
        QFETCH(QString, label);
        QFETCH(QStringList, captions);
        QFETCH(bool, mediumVisible);
        QFETCH(bool, transfersEnabled);
        QFETCH(QString, chosenRoot);

        FakePlatform platform;
        // Present in each row but never counted in roots, so the size check below fails if a fixed
        // disk slips into the list. The cast comes before the shift because 500 << 30 does not fit
        // a 32-bit int.
        platform.drives.insert(QStringLiteral("C:\\"), {false, true, qint64(500) << 30}); // fixed disk
        // Free space by position in roots: the first drive gets 5 GB, the second 14 GB. A row with
        // a third root needs a third value here, or at() runs out of range.
        const QList<qint64> free{5368709120, qint64(14) << 30};
        for (int i = 0; i < roots.size(); ++i)
            platform.drives.insert(roots.at(i), stick(free.at(i)));

        const UsbDriveListing l = listUsbDrives(platform, textsFor(language), QStringLiteral("G:\\"));
        QCOMPARE(l.driveList.size(), roots.size());
        QCOMPARE(l.label, label);
        // No drive and one drive both use the label, for the warning or the drive text; from two
        // drives on the captions and the blinking replace it.
        QCOMPARE(l.labelVisible, roots.size() < 2);
        QCOMPARE(l.choiceCaptions, captions);
        QCOMPARE(l.mediumVisible, mediumVisible);
        QCOMPARE(l.transfersEnabled, transfersEnabled);
        QCOMPARE_PATHS(l.chosenDriveRoot, chosenRoot);
        QCOMPARE(l.blinking, roots.size() > 1);
    }

    void onlyUsableDrivesAreOffered()
    {
        FakePlatform platform;
        // A: and b: are left out although they are marked as usable sticks: those two letters are
        // skipped in upper and lower case alike.
        platform.drives.insert(QStringLiteral("A:\\"), stick(1024));
        platform.drives.insert(QStringLiteral("b:\\"), stick(1024));
        platform.drives.insert(QStringLiteral("D:\\"), {true, false, 0}); // card reader without card
        platform.drives.insert(QStringLiteral("E:\\"), stick(1024));
        platform.drives.insert(QStringLiteral("H:\\"), {false, true, 1024}); // network or fixed
        QCOMPARE(removableDriveEntries(platform), QStringList{QStringLiteral("E: ")});

        // Four entries remain in the table, yet none of them can be offered, so the listing has to
        // report that there is no drive.
        platform.drives.remove(QStringLiteral("E:\\"));
        const UsbDriveListing l = listUsbDrives(platform, textsFor(QStringLiteral("UK")), {});
        QCOMPARE(l.state, UsbDriveListing::State::NoDrive);
    }

    void twelveChoicesAtMost()
    {
        FakePlatform platform;
        // C to P are 14 letters, two more than there are buttons.
        for (char c = 'C'; c <= 'P'; ++c) // 14 sticks
            platform.drives.insert(QStringLiteral("%1:\\").arg(QLatin1Char(c)), stick(2048));
        const UsbDriveListing l = listUsbDrives(platform, textsFor(QStringLiteral("UK")), {});
        QCOMPARE(l.driveList.size(), 14);
        QCOMPARE(l.choiceCaptions.size(), kMaxDriveButtons);
        // The list keeps all 14 drives while the captions stop at twelve. Counting from C, the
        // twelfth letter is N, and 2048 bytes make 2 KB.
        QCOMPARE(l.choiceCaptions.last(), QStringLiteral("Drive N:  Beschikbaar: 2 KB"));
        // Index 12 is the thirteenth entry. It exists in the list but has no button, so the pick
        // is refused.
        QVERIFY(!pickDrive(l.driveList, 12, textsFor(QStringLiteral("UK"))).chosen);
    }

    void unreadableFreeSpace()
    {
        FakePlatform platform;
        // An unreadable size does not disqualify the stick: it is still the single drive offered,
        // and the -1 goes into the label as it is.
        platform.drives.insert(QStringLiteral("E:\\"), stick(-1));
        const UsbDriveListing l = listUsbDrives(platform, textsFor(QStringLiteral("UK")), {});
        QCOMPARE(l.label, QStringLiteral("USB drive: E:  Beschikbaar: -1 Bytes"));
    }

    void pickingADrive_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("label");
        // The root is rebuilt from the entry: "F: " loses its blank and gains a backslash. The
        // label uses the entry as it stands and, unlike the label of a listing, carries no free
        // space.
        QTest::newRow("second") << 1 << true << "F:\\"
                                << "USB drive: F: ";
        QTest::newRow("first") << 0 << true << "E:\\"
                               << "USB drive: E: ";
        // The entry ends in two blanks, one belonging to the folder name and one added to each
        // entry. Just the last may be cut; trimming them all would give a folder that does not
        // exist.
        QTest::newRow("mount point with a blank") << 2 << true << "/media/MY STICK /"
                                                  << "USB drive: /media/MY STICK  ";
        QTest::newRow("none") << -1 << false << ""
                              << "";
        // The list has three entries, so 3 is the first index past it. Like -1 it yields nothing
        // chosen and empty texts.
        QTest::newRow("past the list") << 3 << false << ""
                                       << "";
    }
    void pickingADrive()
    {
        QFETCH(int, index);
        QFETCH(bool, chosen);
        QFETCH(QString, root);
        QFETCH(QString, label);
        const QStringList list{QStringLiteral("E: "), QStringLiteral("F: "), QStringLiteral("/media/MY STICK  ")};
        const DrivePick p = pickDrive(list, index, textsFor(QStringLiteral("UK")));
        QCOMPARE(p.chosen, chosen);
        QCOMPARE_PATHS(p.chosenDriveRoot, root);
        QCOMPARE(p.label, label);
    }

    void driveOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("removable");
        QTest::newRow("letter") << "E:\\Carrivane\\a.ldw"
                                << "E:\\" << true;
        // The backslash is added and the letter keeps the case it was typed in.
        QTest::newRow("letter only") << "e:"
                                     << "e:\\" << true;
        QTest::newRow("fixed letter") << "C:\\Windows"
                                      << "C:\\" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("relative") << "Carrivane\\"
                                  << "" << false;
        QTest::newRow("mount point") << "/media/stick/Carrivane/"
                                     << "/media/stick/" << true;
        // The path lacks the closing slash that the root in the table has, and must still match
        // it.
        QTest::newRow("mount root itself") << "/media/stick"
                                           << "/media/stick/" << true;
        // Matching has to stop at a folder border: "/media/stick2" begins with the letters of
        // "/media/stick" but lies outside it.
        QTest::newRow("name sharing a prefix") << "/media/stick2/x"
                                               << "" << false;
        QTest::newRow("elsewhere") << "/home/anna"
                                   << "" << false;
        // A stick mounted into a folder of a fixed drive (a mount point, also on Windows).
        QTest::newRow("stick mounted into a folder") << "C:\\Sticks\\KINGSTON\\Carrivane\\a.ldw"
                                                     << "C:\\Sticks\\KINGSTON\\" << true;
        QTest::newRow("beside the mounted stick") << "C:\\Sticks\\other"
                                                  << "C:\\" << false;
    }
    void driveOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        QFETCH(bool, removable);
        FakePlatform platform;
        // Free space is zero in all entries: a full drive still counts as available.
        platform.drives.insert(QStringLiteral("C:\\"), {false, true, 0});
        platform.drives.insert(QStringLiteral("E:\\"), stick(0));
        // Entered in lower case as well, since the "letter only" row expects "e:\" back and
        // expects it to be removable.
        platform.drives.insert(QStringLiteral("e:\\"), stick(0));
        platform.drives.insert(QStringLiteral("/media/stick/"), stick(0));
        platform.drives.insert(QStringLiteral("C:\\Sticks\\KINGSTON\\"), stick(0));
        QCOMPARE_PATHS(GetDriveName(platform, path), drive);
        QCOMPARE(IsRemovableDrive(platform, path), removable);
        // A path counts as available exactly when a drive was found for it, so the table needs no
        // column of its own for this.
        QCOMPARE(IsDriveAvailable(platform, path), !drive.isEmpty());
    }

    // The function takes no language texts, so this label reads the same in each language.
    void dropboxLabel() { QCOMPARE(dropboxMediumLabel(QStringLiteral("Anna")), QStringLiteral("Dropboxfolder: Anna")); }
};

// A QCoreApplication is enough here because no widget is made. The .moc file has to be included
// after the class, since a Q_OBJECT class is declared in this source file itself.
QTEST_GUILESS_MAIN(TestMediumSelection)
#include "tst_mediumselection.moc"
