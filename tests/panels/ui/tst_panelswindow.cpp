/*
 * Drives the main window against temporary folders and a fake platform, then checks its widgets,
 * its state, its log and what it asked the platform to open. Each test function builds its own
 * Fixture, so no window, folder or log carries over. A test first puts files in the tree and
 * drives in platform.drives, then calls DriveList or a refresh, since listing is what reads them.
 * The window stays unshown except where real mouse clicks are tested. Visibility is therefore read
 * with isHidden, as isVisible would be false for any widget of an unshown window.
 */
#include "app/EventLog.h"
#include "app/Languages.h"
#include "app/ui/TForm1.h"
#include "app/ui/widgets/CheckListBox.h"
#include "app/ui/widgets/ListBox.h"
#include "app/ui/widgets/RadioGroup.h"
#include "dropbox/ui/TTILed.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "panels/ui/TForm2.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

// Noon on a fixed day. File ages are set relative to it, so the week selection gives the same
// ticks whenever the tests run.
const QDateTime kNow(QDate(2013, 12, 18), QTime(12, 0, 0));

// A main window over a data folder, two possible sticks and a Dropbox folder, all real
// folders; the platform decides which sticks are plugged in.
struct Fixture {
    // Members are built in this order and destroyed in reverse. The tree and the clock must exist
    // before the log, and the services before the form that is handed them; at the end the form
    // goes before its services.
    TempTree t;
    FakePlatform platform;
    ScriptedMessages messages;
    FixedClock clock{kNow};
    EventLog log{t.path("Carrivane.Log"), clock};
    TForm1 form{Services{platform, messages, clock, log}};
    QString stickE = t.mkdir("sticks/E");
    QString stickF = t.mkdir("sticks/F");

    // Filled in once the form exists, as the state belongs to it. Index 1 in RadioGroup1 is the
    // week selection for the local panels, index 0 in RadioGroup2 ticks everything on the medium,
    // and index 0 in RadioGroup3 agrees with preferredMedium 0, the removable drive.
    Fixture()
    {
        log.ensureExists();
        RunState &s = form.state();
        s.dataFolder = t.mkdir("data");
        s.dropboxFolder = t.mkdir("Dropbox");
        s.memberName = QStringLiteral("Anna");
        s.texts = languageTable(QStringLiteral("NL"))->texts;
        s.preferredMedium = 0;
        form.RadioGroup1->setItemIndex(1);
        form.RadioGroup2->setItemIndex(0);
        form.RadioGroup3->setItemIndex(0);
    }
    // The first flag marks the drive as removable; noDrive passes false there for a fixed disk.
    // The default free space is 5 * 2^30 = 5368709120 bytes, which the caption shows as 5 GB.
    void plugIn(const QString &root, qint64 free = 5368709120) { platform.drives.insert(root, {true, true, free}); }
    QString logText() const { return QString::fromLatin1(t.read("Carrivane.Log")); }
    QString entry(const QString &root) const { return root.chopped(1) + u' '; }
    // A caption as the label shows it: shortened in the middle when it does not fit.
    static QString fitted(const QLabel *l, const QString &text)
    {
        // Uses the label's own font and width, so the expected text is cut where the shown one is,
        // whatever fonts the machine has. Call it after the listing, when the label has its final
        // width.
        return QFontMetrics(l->font()).elidedText(text, Qt::ElideMiddle, l->width());
    }
    // Not the opposite of browserHidden: if one control is left in the wrong state both return
    // false, and the test fails whichever layout it expected.
    bool browserShown() const
    {
        return !form.ZondagListbox->isHidden() && !form.Label9->isHidden() && !form.SpeedButton5->isHidden()
               && !form.SpeedButton6->isHidden() && !form.SpeedButton12->isHidden() && !form.OpenDoc1->isHidden()
               && !form.TILed1->isHidden() && !form.TILed2->isHidden();
    }
    bool browserHidden() const
    {
        return form.ZondagListbox->isHidden() && form.Label9->isHidden() && form.SpeedButton5->isHidden()
               && form.SpeedButton6->isHidden() && form.SpeedButton12->isHidden() && form.OpenDoc1->isHidden()
               && form.TILed1->isHidden() && form.TILed2->isHidden();
    }
    // Goes over all of driveButtons, so a button left showing from an earlier listing with more
    // drives is counted too.
    int shownDriveButtons() const
    {
        int n = 0;
        for (QRadioButton *b : form.driveButtons)
            n += b->isHidden() ? 0 : 1;
        return n;
    }
};

} // namespace

class TestPanelsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The labels are written out here and not read from languageTable, so a changed or swapped
    // table entry makes its row fail.
    void noDrive_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("NL") << "NL" << "Er is geen verwisselbaar opslagmedium!";
        QTest::newRow("UK") << "UK" << "No removable media present!";
        QTest::newRow("DE") << "DE" << "Kein USB-Laufwerk gefunden!!";
    }
    void noDrive()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        Fixture f;
        f.form.state().texts = languageTable(language)->texts;
        f.platform.drives.insert(QStringLiteral("/"), {false, true, 1 << 30}); // a fixed disk only
        f.form.DriveList();
        QCOMPARE(f.form.Label2->text(), label);
        QVERIFY(!f.form.Label2->isHidden());
        QVERIFY(f.form.CheckListBox2->isHidden());
        QVERIFY(f.form.RadioGroup2->isHidden());
        QVERIFY(!f.form.SpeedButton1->isEnabled());
        QVERIFY(!f.form.SpeedButton2->isEnabled());
        // SpeedButton3 lists the drives again, so it has to stay usable when there is none: it can
        // pick up a stick plugged in later.
        QVERIFY(f.form.SpeedButton3->isEnabled());
        QCOMPARE(f.shownDriveButtons(), 0);
        QVERIFY(f.browserHidden());
    }

    // One removable drive leaves nothing to choose: DriveList sets chosenDriveRoot itself and
    // shows and ticks the files in the same call.
    void oneDriveIsChosenAndListed()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/b.ldw");
        f.t.write("sticks/E/Carrivane/A.ldi");
        f.t.write("sticks/E/Carrivane/song.mp3"); // not carried on a stick
        f.t.write("sticks/E/Carrivale/old.ppt");  // left by an older version
        f.form.DriveList();
        // The stick is named by its last folder; the full path is the hint.
        QCOMPARE(f.form.Label2->text(), f.fitted(f.form.Label2, "USB drive: E  Beschikbaar: 5 GB"));
        QCOMPARE(f.form.Label2->toolTip(), QDir::toNativeSeparators(f.stickE));
        QCOMPARE(f.form.state().chosenDriveRoot, f.stickE);
        QVERIFY(!f.form.CheckListBox2->isHidden());
        QVERIFY(!f.form.RadioGroup2->isHidden());
        QVERIFY(f.form.SpeedButton1->isEnabled());
        QVERIFY(f.form.SpeedButton2->isEnabled());
        // Blinking asks for a choice, so with the drive already chosen the timer must be off.
        QVERIFY(!f.form.Timer1->isActive());
        // old.ppt was written to Carrivale and is still listed, so the listing takes in the files
        // of that folder before the folder disappears.
        QCOMPARE(f.form.CheckListBox2->itemTexts(), (QStringList{"A.ldi", "b.ldw", "old.ppt"}));
        QCOMPARE(f.form.CheckListBox2->checkedCount(), 3); // medium selection "all"
        QVERIFY(!f.t.exists("sticks/E/Carrivale"));
    }

    // Follows one window through the whole choice: two drives offered, one picked, the listing
    // repeated, then one drive gone. Each step starts from the state the step before it left.
    void severalDrivesBlinkUntilOneIsPicked()
    {
        Fixture f;
        f.plugIn(f.stickE);
        // The cast is needed: 14 << 30 is 15032385536, which does not fit a 32-bit int. The
        // caption shows it as 14 GB.
        f.plugIn(f.stickF, qint64(14) << 30);
        f.t.write("sticks/F/Carrivane/f.ldw");
        f.form.DriveList();
        QCOMPARE(f.shownDriveButtons(), 2);
        QVERIFY(!f.form.Label5->isHidden());
        // An ellipsis in the caption is dropped before comparing. The name and the free space must
        // still be complete.
        QCOMPARE(f.form.driveButtons[1]->text().remove(QChar(0x2026)), QStringLiteral("Drive F  Beschikbaar: 14 GB"));
        QCOMPARE(f.form.driveButtons[1]->toolTip(), QDir::toNativeSeparators(f.stickF));
        // Until a button is picked there is no target drive, so the list stays hidden,
        // SpeedButton1 and SpeedButton2 are off and chosenDriveRoot is empty.
        QVERIFY(f.form.CheckListBox2->isHidden());
        QVERIFY(f.form.RadioGroup2->isHidden());
        QVERIFY(f.form.Label2->isHidden());
        QVERIFY(!f.form.SpeedButton1->isEnabled());
        QVERIFY(!f.form.SpeedButton2->isEnabled());
        QVERIFY(f.form.Timer1->isActive());
        QVERIFY(f.form.state().chosenDriveRoot.isEmpty());

        // The tick handler is called by hand, so the test does not wait for the timer. Each call
        // flips the bold face: on, off, then on again. Button 2 has no drive and must stay plain.
        f.form.Timer1Timer();
        QVERIFY(f.form.driveButtons[0]->font().bold());
        QVERIFY(f.form.driveButtons[1]->font().bold());
        QVERIFY(!f.form.driveButtons[2]->font().bold());
        f.form.Timer1Timer();
        QVERIFY(!f.form.driveButtons[0]->font().bold());
        // This third tick leaves the captions bold, so the checks after the click show that
        // picking a drive clears them.
        f.form.Timer1Timer();

        f.form.driveButtons[1]->click();
        QVERIFY(!f.form.Timer1->isActive());
        QVERIFY(!f.form.driveButtons[0]->font().bold());
        QVERIFY(!f.form.driveButtons[1]->font().bold());
        QCOMPARE(f.form.Label2->text(), f.fitted(f.form.Label2, "USB drive: F "));
        QCOMPARE(f.form.Label2->toolTip(), QDir::toNativeSeparators(f.stickF));
        QCOMPARE(f.form.state().chosenDriveRoot, f.stickF);
        QVERIFY(!f.form.CheckListBox2->isHidden());
        QVERIFY(f.form.SpeedButton1->isEnabled());
        QVERIFY(f.form.SpeedButton2->isEnabled());
        QCOMPARE(f.form.CheckListBox2->itemTexts(), QStringList{"f.ldw"});
        // Picking a drive also places the caption: its top lies 16 pixels above the top of the
        // list.
        QCOMPARE(f.form.Label2->y(), f.form.CheckListBox2->y() - 16);

        // A new listing offers the choice afresh: nothing ticked, nothing chosen.
        f.form.SpeedButton3Click();
        QVERIFY(!f.form.driveButtons[0]->isChecked() && !f.form.driveButtons[1]->isChecked());
        QVERIFY(f.form.state().chosenDriveRoot.isEmpty());
        QVERIFY(f.form.Timer1->isActive());
        QVERIFY(f.form.CheckListBox2->isHidden());

        // A new listing with one stick left chooses it and stops offering choices.
        f.platform.drives.remove(f.stickF);
        f.form.SpeedButton3Click();
        QCOMPARE(f.shownDriveButtons(), 0);
        QCOMPARE(f.form.state().chosenDriveRoot, f.stickE);
        // The match includes the CR LF, so the line ending of the log is tested along with the
        // text.
        QVERIFY(f.logText().contains(" Refreshed all directories \r\n"));
    }

    // The state keeps all thirteen drives while the window offers twelve. The folders are named a
    // to m, so button 11, counted from 0, stands for 'a' + 11 = l.
    void thirteenDrivesOfferTwelve()
    {
        Fixture f;
        for (int i = 0; i < 13; ++i)
            f.plugIn(f.t.mkdir(QStringLiteral("many/%1").arg(QChar(u'a' + i))));
        f.form.DriveList();
        QCOMPARE(f.form.state().driveList.size(), 13);
        QCOMPARE(f.shownDriveButtons(), 12);
        for (int i = 0; i < 3; ++i)
            f.form.Timer1Timer(); // must not reach past the twelfth button
        f.form.driveButtons[11]->click();
        // Drive roots end in a slash, so the expected path needs one as well.
        QCOMPARE(f.form.state().chosenDriveRoot, f.t.path("many/l/"));
    }

    // The medium side switches layout and listing with the medium, and back.
    void switchingTheMedium()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/usb.ldw");
        // The Dropbox medium is read from Carrivane/<memberName>/Carrivane below dropboxFolder.
        // Anna is the fixture's memberName; change one and these paths must change too.
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/box.ldw");
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/intro.mov");
        // The INI lies beside the carried files but must not turn up as a row in the list.
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/Carrivane.INI", "[Media]\r\nintro.mov=intro.mov\r\n");
        f.form.DriveList();
        QVERIFY(f.browserHidden());
        QCOMPARE(f.form.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        // Kept for comparison: the Dropbox layout has to shorten the list, and going back has to
        // restore exactly this height.
        const int usbHeight = f.form.CheckListBox2->height();

        // The click stands for the user. State, layout and listing must all follow from it,
        // without another call to DriveList.
        f.form.RadioGroup3->click(1);
        QCOMPARE(f.form.state().preferredMedium, 1);
        QCOMPARE(f.form.Label2->text(), QStringLiteral("Dropboxfolder: Anna"));
        QVERIFY(f.browserShown());
        QVERIFY(f.form.CheckListBox2->height() < usbHeight);
        // From top to bottom come the list, the selection group and the browser, which uses the
        // room the shorter list gives up. The group must start below the end of the list.
        QVERIFY(f.form.RadioGroup2->y() > f.form.CheckListBox2->y() + f.form.CheckListBox2->height());
        QVERIFY(f.form.ZondagListbox->y() > f.form.RadioGroup2->y());
        QCOMPARE(f.form.CheckListBox2->itemTexts(), (QStringList{"box.ldw", "intro.mov"}));
        QVERIFY(f.form.SpeedButton1->isEnabled() && f.form.SpeedButton2->isEnabled());

        f.form.RadioGroup3->click(0);
        QCOMPARE(f.form.state().preferredMedium, 0);
        QVERIFY(f.browserHidden());
        QCOMPARE(f.form.CheckListBox2->height(), usbHeight);
        QCOMPARE(f.form.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        QVERIFY(f.form.Label2->text().startsWith("USB drive: "));
    }

    // Whatever the settings dialog does to the medium, the main window keeps its own.
    void settingsDialogFromTheMenu()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/usb.ldw");
        // The dialog is a child of the form but lives on the stack, so it must be declared after
        // the fixture. It is then destroyed first and leaves its parent; the other way round the
        // form would delete it as well.
        TForm2 settings(&f.form);
        Dialogs dialogs;
        dialogs.settings = &settings;
        f.form.setDialogs(dialogs);
        // Neither index is the fixture's value (1 and 0), so finding 2 and 1 afterwards shows that
        // the window put back what it had and not a default.
        f.form.RadioGroup1->setItemIndex(2);
        f.form.RadioGroup2->setItemIndex(1);
        f.form.DriveList();

        QDialog *shown = nullptr;
        // Takes the place of the modal call, so nothing waits for a user. The lambda changes the
        // window as an open dialog could and then reports Accepted.
        f.form.showModal = [&](QDialog *d) {
            shown = d;
            // A language change refills the groups, which clears them; the medium is changed.
            f.form.RadioGroup1->setItems({"Alles", "Woche", "Nichts"});
            f.form.RadioGroup2->setItems({"Alles", "Woche", "Nichts"});
            f.form.RadioGroup3->setItems({"Wechselmedium", "Dropbox"});
            f.form.RadioGroup3->click(1);
            return int(QDialog::Accepted);
        };
        f.form.Options1->trigger();
        QCOMPARE(shown, &settings);
        QCOMPARE(f.form.RadioGroup1->itemIndex(), 2);
        QCOMPARE(f.form.RadioGroup2->itemIndex(), 1);
        // The click inside the dialog had switched to medium 1. The window has to return to medium
        // 0, with the browser hidden and the stick listed again.
        QCOMPARE(f.form.RadioGroup3->itemIndex(), 0);
        QCOMPARE(f.form.state().preferredMedium, 0);
        QVERIFY(f.browserHidden());
        QCOMPARE(f.form.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        QCOMPARE(f.form.Label5->width(), 200);
    }

    // Covers which files each local panel takes and how the selections tick them: 0 for all, 1 for
    // the week, 2 for nothing.
    void panelsAndSelections()
    {
        Fixture f;
        f.t.write("data/Media/song.mp3");
        f.t.write("data/Media/clip.MP4");
        // This extension is not taken by the media panel, while clip.MP4 shows that upper case is
        // accepted.
        f.t.write("data/Media/notes.txt");
        f.t.write("data/Powerpoint/talk.pptx");
        f.t.write("data/Admin/WorshipLists/new.ldw");
        f.t.write("data/Admin/WorshipLists/old.ldw");
        // A folder with the ending of a worship list, which the panel lists like a file.
        f.t.mkdir("data/Admin/WorshipLists/dir.ldw");
        f.t.touch("data/Media/song.mp3", kNow.addDays(-8));
        f.t.touch("data/Media/clip.MP4", kNow.addDays(-1));
        f.t.touch("data/Powerpoint/talk.pptx", kNow.addDays(-2));
        f.t.touch("data/Admin/WorshipLists/new.ldw", kNow.addDays(-1));
        // Seven days is already too old: from 2013-12-18 12:00 this gives 2013-12-11 12:00, and
        // old.ldw stays unticked, while new.ldw at one day is ticked.
        f.t.touch("data/Admin/WorshipLists/old.ldw", kNow.addDays(-7));
        f.form.DriveList();

        QCOMPARE(f.form.MediaCheckListBox->itemTexts(), (QStringList{"clip.MP4", "song.mp3"}));
        QCOMPARE(f.form.PowerpointCheckListBox->itemTexts(), QStringList{"talk.pptx"});
        QCOMPARE(f.form.WorshipChecklistbox->itemTexts(), (QStringList{"dir.ldw", "new.ldw", "old.ldw"}));
        // Week: recent files ticked; the folder keeps whatever tick it had.
        QCOMPARE(f.form.MediaCheckListBox->checkedTexts(), QStringList{"clip.MP4"});
        QCOMPARE(f.form.WorshipChecklistbox->checkedTexts(), QStringList{"new.ldw"});
        // Row 0 is dir.ldw. Its tick is set by hand to show that choosing the week again does not
        // clear it.
        f.form.WorshipChecklistbox->setChecked(0, true);
        f.form.RadioGroup1->click(1);
        QCOMPARE(f.form.WorshipChecklistbox->checkedTexts(), (QStringList{"dir.ldw", "new.ldw"}));

        // Choosing all does reach the folder, hence three ticks in the worship panel.
        f.form.RadioGroup1->click(0);
        QCOMPARE(f.form.MediaCheckListBox->checkedCount(), 2);
        QCOMPARE(f.form.WorshipChecklistbox->checkedCount(), 3);
        f.form.RadioGroup1->click(2);
        QCOMPARE(f.form.MediaCheckListBox->checkedCount(), 0);
        QCOMPARE(f.form.PowerpointCheckListBox->checkedCount(), 0);
    }

    // The stick holds f0 to f4 and its backup f0 to f6, so f5 and f6 exist in the backup alone.
    // RestoreBackup starts hidden, and the listing has to reveal it.
    void restoreButtonAfterListing()
    {
        Fixture f;
        f.plugIn(f.stickE);
        for (int i = 0; i < 5; ++i)
            f.t.write(QStringLiteral("sticks/E/Carrivane/f%1.ldw").arg(i));
        for (int i = 0; i < 7; ++i)
            f.t.write(QStringLiteral("sticks/E/Carrivane/backup/f%1.ldw").arg(i));
        QVERIFY(f.form.RestoreBackup->isHidden());
        f.form.DriveList();
        QVERIFY(!f.form.RestoreBackup->isHidden());
        QVERIFY(!f.form.Panel5->isHidden());
    }

    // A stick pulled out after it was listed: an empty panel and a line in the log.
    void stickPulledOut()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/a.ldw");
        f.t.write("data/Media/a.mp3");
        f.form.DriveList();
        QCOMPARE(f.form.CheckListBox2->count(), 1);
        // The drive stays in platform.drives and just its folder goes, so the window still holds a
        // chosen root that no longer exists.
        QVERIFY(QDir(f.stickE).removeRecursively());
        QVERIFY(QDir(f.form.state().dataFolder).removeRecursively());
        // The refresh works with the roots kept in the state. A missing folder must empty its
        // list, not leave the old rows standing.
        f.form.RefreshFileInfo();
        QCOMPARE(f.form.CheckListBox2->count(), 0);
        QCOMPARE(f.form.MediaCheckListBox->count(), 0);
        QVERIFY(f.logText().contains("Removable drive not available: " + f.stickE));
        QVERIFY(f.logText().contains("Data folder not found: " + f.form.state().dataFolder));
    }

    void rightClickOpens()
    {
        Fixture f;
        f.t.write("data/Media/clip.MP4");
        f.t.write("data/Powerpoint/talk.pptx");
        f.t.write("data/Info/rooster.pdf");
        // Fills the local panels without a drive listing. The handlers below take a row number, so
        // the rows have to be there first.
        f.form.RefreshLocalFileInfo();
        f.form.MediaCheckListBoxMouseDown(0);
        f.form.PowerpointCheckListBoxMouseDown(0);
        f.form.InfoCheckListBoxMouseDown(0);
        QCOMPARE(f.platform.opened, (QStringList{f.t.path("data/Media/clip.MP4"), f.t.path("data/Powerpoint/talk.pptx"),
                                                 f.t.path("data/Info/rooster.pdf")}));

        // A real right click below the last item opens nothing; on the item it opens it.
        f.platform.opened.clear();
        // Real clicks need rows that are laid out, so the window is sized, shown and waited for.
        f.form.resize(900, 800);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QListWidget *list = f.form.MediaCheckListBox->list();
        QWidget *viewport = list->viewport();
        // The single row leaves the bottom of the viewport empty, so a point 5 pixels above the
        // lower edge has no item under it.
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, viewport->height() - 5));
        QVERIFY(f.platform.opened.isEmpty());
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(viewport, Qt::RightButton, {}, first.center());
        QCOMPARE(f.platform.opened, QStringList{f.t.path("data/Media/clip.MP4")});
        QCOMPARE(f.form.MediaCheckListBox->checkedCount(), 0); // a right click does not tick
    }

    void explorerButtons()
    {
        Fixture f;
        f.plugIn(f.stickE);
        // SpeedButton11 opens a folder on the chosen drive, so the listing that chooses it must
        // come before the clicks.
        f.form.DriveList();
        f.form.SpeedButton13->click();
        QVERIFY(QFileInfo(f.t.path("data/Info")).isDir()); // created first
        f.form.SpeedButton7->click();
        f.form.SpeedButton11->click();
        QCOMPARE(f.platform.explored,
                 (QStringList{f.t.path("data/Info"), f.t.path("data/Admin/WorshipLists"), f.stickE + "Carrivane/"}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestPanelsWindow)
#include "tst_panelswindow.moc"
