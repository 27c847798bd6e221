/*
 * Runs the controllers of the medium side and the file panels on real widgets, real folders and a
 * fake platform, and checks what a user would see. DriveList asks the platform for sticks, stores
 * the drive list and chosen root in the shared state, sets label, buttons and timer, and has the
 * panels list the chosen medium. Clicks on radio groups and drive buttons reach the controllers
 * through signals connected in the Fixture; other steps are called directly. Each case builds its
 * own Fixture, so folders, state and log start afresh.
 */
#include "core/EventLog.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "panels/ui/MediumController.h"
#include "panels/ui/PanelsController.h"
#include "panels/ui/ServiceDateController.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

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

// The clock is set to this moment and the file times are counted from it, so that ages come out in
// whole days on whatever day the test runs.
const QDateTime kNow(QDate(2013, 12, 18), QTime(12, 0, 0));

// The medium side and the file panels with just the controls their controllers drive,
// over a data folder, two possible sticks and a Dropbox folder, all real folders; the
// platform decides which sticks are plugged in.
struct Fixture : test::PcRig {
    TempTree &t = tree; // the short name the cases use
    // Parent of the widgets below and their owner: they are plain pointers, deleted along with it.
    // It has to be declared before them because members are built in order of declaration. Being
    // destroyed in reverse order, the controllers go before the widgets they point to.
    QWidget window;
    QLabel *Label2 = new QLabel(&window), *Label5 = new QLabel(&window), *Label9 = new QLabel(&window);
    CheckListBox *WorshipChecklistbox = box(), *InfoScreensCheckListBox = box(), *PowerpointCheckListBox = box(),
                 *MediaCheckListBox = box(), *ExportCheckListBox = box(), *InfoCheckListBox = box(),
                 *CheckListBox2 = box();
    std::array<QRadioButton *, 12> driveButtons = radioButtons();
    // The index carries the meaning: 0 all, 1 week, 2 none in the first two groups; 0 removable
    // drive, 1 Dropbox in the third, the same numbers as in state.preferredMedium.
    RadioGroup *RadioGroup1 = group({"all", "week", "none"}), *RadioGroup2 = group({"All", "week", "None"}),
               *RadioGroup3 = group({"Removable drive", "Dropbox"});
    QPushButton *SpeedButton1 = new QPushButton(&window), *SpeedButton2 = new QPushButton(&window),
                *SpeedButton3 = new QPushButton(&window), *SpeedButton5 = new QPushButton(&window),
                *SpeedButton6 = new QPushButton(&window), *RestoreBackup = new QPushButton(&window);
    QFrame *Panel4 = new QFrame(&window), *Panel5 = new QFrame(&window);
    QListWidget *ZondagListbox = new QListWidget(&window);
    QWidget *otherDropboxParts = new QWidget(&window); // Explorer button, LEDs, open button
    // The cases check whether it is running and call Timer1Timer themselves, so no case has to
    // wait for a tick.
    QTimer *Timer1 = new QTimer(&window);
    // The order of these three matters: panels is given dates, and medium is given panels. They
    // work on one and the same state, which is how a drive chosen by medium reaches the lists of
    // panels.
    ServiceDateController dates{{ZondagListbox, Label9, SpeedButton5, SpeedButton6}, services(), state};
    PanelsController panels{{{WorshipChecklistbox, InfoScreensCheckListBox, PowerpointCheckListBox, MediaCheckListBox,
                              ExportCheckListBox, InfoCheckListBox},
                             CheckListBox2,
                             RadioGroup1,
                             RadioGroup2,
                             RestoreBackup,
                             Panel5},
                            services(),
                            state,
                            dates};
    MediumController medium{mediumControls(), services(), state, panels};
    // The folder exists from the start, but the platform knows nothing of it until plugIn is
    // called. The path ends in a slash, so subfolder names can be appended to it directly.
    QString stickE = t.mkdir("sticks/E");
    QString stickF = t.mkdir("sticks/F");

    // A bare data folder; no stick chosen yet.
    Fixture() : PcRig(test::PcLayout{.dataFolder = QStringLiteral("data"), .workFolders = false})
    {
        clock.set(kNow);
        log.ensureExists();
        // With no root to begin with, a root found later can only have come from the listing or a
        // click.
        state.chosenDriveRoot.clear();
        state.texts = languageTable(QStringLiteral("NL"))->texts;
        // There is no layout here to give the label a size. The width decides where a long caption
        // is shortened, so it has to be fixed.
        Label2->resize(163, 16);
        Timer1->setInterval(1000);
        RestoreBackup->hide();
        Panel5->hide();
        // Week for the local files, all for the medium, and the removable drive as the medium. The
        // choices are set before the signals are connected, so no controller runs while the
        // fixture is still being built.
        RadioGroup1->setItemIndex(1);
        RadioGroup2->setItemIndex(0);
        RadioGroup3->setItemIndex(0);
        QObject::connect(RadioGroup1, &RadioGroup::clicked, &panels, &PanelsController::RadioGroup1Click);
        QObject::connect(RadioGroup2, &RadioGroup::clicked, &panels, &PanelsController::RadioGroup2Click);
        QObject::connect(RadioGroup3, &RadioGroup::clicked, &medium, &MediumController::RadioGroup3Click);
        // All twelve buttons share one slot, which has to find out for itself which of them was
        // chosen.
        for (QRadioButton *b : driveButtons)
            QObject::connect(b, &QRadioButton::clicked, &medium, &MediumController::RadioButton1Click);
    }
    // The three controllers are given the same rig objects, so a drive plugged in or a clock set
    // in a case counts for each of them.
    Services services() { return {platform, messages, clock, log}; }
    CheckListBox *box() { return new CheckListBox(&window); }
    RadioGroup *group(const QStringList &items)
    {
        auto *g = new RadioGroup(&window, 3);
        // Filling a group clears its choice, which is why the constructor sets the index
        // afterwards.
        g->setItems(items);
        return g;
    }
    std::array<QRadioButton *, 12> radioButtons()
    {
        std::array<QRadioButton *, 12> out{};
        // By reference, because the loop fills the array; a copy would leave null pointers behind.
        for (QRadioButton *&b : out) {
            b = new QRadioButton(&window);
            // A child of a window that was never shown does not count as hidden by itself. Without
            // this call all twelve buttons would be counted as offered.
            b->hide();
        }
        return out;
    }
    MediumControls mediumControls()
    {
        // Filled by position, and neighbours often have the same type, so two swapped entries
        // would still compile. The inner list at the end holds the widgets that appear with
        // Dropbox and vanish with the removable drive; ZondagListbox and Label9 are therefore
        // named twice.
        return {Label2,        Label5,       driveButtons,
                RadioGroup3,   RadioGroup1,  RadioGroup2,
                CheckListBox2, Panel4,       SpeedButton1,
                SpeedButton2,  SpeedButton3, Timer1,
                ZondagListbox, Label9,       {ZondagListbox, Label9, SpeedButton5, SpeedButton6, otherDropboxParts}};
    }
    // Marks the root as removable with a medium in it. The default size is 5 * 2^30 bytes, shown
    // as "5 GB". It does not create the folder; that has to exist already.
    void plugIn(const QString &root, qint64 free = 5368709120) { platform.drives.insert(root, {true, true, free}); }
    QString logText() const { return QString::fromLatin1(t.read("Carrivane.Log")); }
    // A caption as the label shows it: shortened in the middle when it does not fit.
    static QString fitted(const QLabel *l, const QString &text)
    {
        // Measured with the label's own font and width, so the expected text is right whatever
        // fonts the machine has.
        return QFontMetrics(l->font()).elidedText(text, Qt::ElideMiddle, l->width());
    }
    bool browserShown() const
    {
        // isHidden() is asked and not isVisible(): in most cases the window is never shown, and
        // then no child is visible, whatever the controller did.
        return !ZondagListbox->isHidden() && !Label9->isHidden() && !SpeedButton5->isHidden()
               && !SpeedButton6->isHidden() && !otherDropboxParts->isHidden();
    }
    // Not simply the opposite of browserShown: when some parts are shown and others hidden, both
    // return false, so a half-done switch fails either check.
    bool browserHidden() const
    {
        return ZondagListbox->isHidden() && Label9->isHidden() && SpeedButton5->isHidden() && SpeedButton6->isHidden()
               && otherDropboxParts->isHidden();
    }
    int shownDriveButtons() const
    {
        int n = 0;
        for (QRadioButton *b : driveButtons)
            n += b->isHidden() ? 0 : 1;
        return n;
    }
};

} // namespace

class TestMediumController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noDrive_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("NL") << "NL"
                            << "Er is geen verwisselbaar opslagmedium!";
        QTest::newRow("UK") << "UK"
                            << "No removable media present!";
        QTest::newRow("DE") << "DE"
                            << "Kein USB-Laufwerk gefunden!!";
    }
    void noDrive()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        Fixture f;
        f.state.texts = languageTable(language)->texts;
        // A disk that is present but not removable must not be taken for a stick.
        f.platform.drives.insert(QStringLiteral("/"), {false, true, 1 << 30}); // a fixed disk only
        f.medium.DriveList();
        QCOMPARE(f.Label2->text(), label);
        QVERIFY(!f.Label2->isHidden());
        QVERIFY(f.CheckListBox2->isHidden());
        QVERIFY(f.RadioGroup2->isHidden());
        QVERIFY(!f.SpeedButton1->isEnabled());
        QVERIFY(!f.SpeedButton2->isEnabled());
        // The refresh button stays usable, since it is the way to find a stick that is plugged in
        // later.
        QVERIFY(f.SpeedButton3->isEnabled());
        QCOMPARE(f.shownDriveButtons(), 0);
        QVERIFY(f.browserHidden());
    }

    void oneDriveIsChosenAndListed()
    {
        Fixture f;
        f.plugIn(f.stickE);
        // Nothing but the name is given for these files: the list goes by name and extension.
        f.t.write("sticks/E/Carrivane/b.ldw");
        f.t.write("sticks/E/Carrivane/A.ldi");
        f.t.write("sticks/E/Carrivane/song.mp3"); // not carried on a stick
        f.t.write("sticks/E/Carrivale/old.ppt");  // left by an older version
        f.medium.DriveList();
        // The stick is named by its last folder; the full path is the hint.
        QCOMPARE(f.Label2->text(), Fixture::fitted(f.Label2, "USB drive: E  Beschikbaar: 5 GB"));
        QCOMPARE(f.Label2->toolTip(), QDir::toNativeSeparators(f.stickE));
        QCOMPARE(f.state.chosenDriveRoot, f.stickE);
        QVERIFY(!f.CheckListBox2->isHidden());
        QVERIFY(!f.RadioGroup2->isHidden());
        QVERIFY(f.SpeedButton1->isEnabled());
        QVERIFY(f.SpeedButton2->isEnabled());
        QVERIFY(!f.Timer1->isActive());
        // Three of the four files appear: the mp3 is left out, and old.ppt from the Carrivale
        // folder is taken along. Sorting ignores case, so "A.ldi" comes before "b.ldw".
        QCOMPARE(f.CheckListBox2->itemTexts(), (QStringList{"A.ldi", "b.ldw", "old.ppt"}));
        QCOMPARE(f.CheckListBox2->checkedCount(), 3); // medium selection "all"
        // The listing has to clear the old folder away as well, not just show what was in it.
        QVERIFY(!f.t.exists("sticks/E/Carrivale"));
    }

    void severalDrivesBlinkUntilOneIsPicked()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.plugIn(f.stickF, qint64(14) << 30);
        f.t.write("sticks/F/Carrivane/f.ldw");
        f.medium.DriveList();
        QCOMPARE(f.shownDriveButtons(), 2);
        QVERIFY(!f.Label5->isHidden());
        // A caption may carry an ellipsis character. That character alone is removed, so the
        // comparison still fails if letters of the name or the size were lost.
        QCOMPARE(f.driveButtons[1]->text().remove(QChar(0x2026)), QStringLiteral("Drive F  Beschikbaar: 14 GB"));
        QCOMPARE(f.driveButtons[1]->toolTip(), QDir::toNativeSeparators(f.stickF));
        QVERIFY(f.CheckListBox2->isHidden());
        QVERIFY(f.RadioGroup2->isHidden());
        QVERIFY(f.Label2->isHidden());
        QVERIFY(!f.SpeedButton1->isEnabled());
        QVERIFY(!f.SpeedButton2->isEnabled());
        QVERIFY(f.Timer1->isActive());
        // With two sticks nothing may be chosen on the user's behalf, or a transfer could go to
        // the wrong one.
        QVERIFY(f.state.chosenDriveRoot.isEmpty());

        // Each call turns the bold font over on the buttons in use: bold after the first, plain
        // after the second. The third button has no drive and must stay plain.
        f.medium.Timer1Timer();
        QVERIFY(f.driveButtons[0]->font().bold());
        QVERIFY(f.driveButtons[1]->font().bold());
        QVERIFY(!f.driveButtons[2]->font().bold());
        f.medium.Timer1Timer();
        QVERIFY(!f.driveButtons[0]->font().bold());
        // A third tick, so that the click comes while the captions are bold; stopping the timer
        // alone would leave them that way.
        f.medium.Timer1Timer();

        f.driveButtons[1]->click();
        QVERIFY(!f.Timer1->isActive());
        QVERIFY(!f.driveButtons[0]->font().bold());
        QVERIFY(!f.driveButtons[1]->font().bold());
        // After a pick the label gives the name without the free space; the blank at the end
        // belongs to the drive entry.
        QCOMPARE(f.Label2->text(), Fixture::fitted(f.Label2, "USB drive: F "));
        QCOMPARE(f.Label2->toolTip(), QDir::toNativeSeparators(f.stickF));
        QCOMPARE(f.state.chosenDriveRoot, f.stickF);
        QVERIFY(!f.CheckListBox2->isHidden());
        QVERIFY(f.SpeedButton1->isEnabled());
        QVERIFY(f.SpeedButton2->isEnabled());
        QCOMPARE(f.CheckListBox2->itemTexts(), QStringList{"f.ldw"});
        // The label sits right above the list: 16 is the height it was given in the fixture.
        QCOMPARE(f.Label2->y(), f.CheckListBox2->y() - 16);

        // A new listing offers the choice afresh: nothing ticked, nothing chosen.
        f.medium.SpeedButton3Click();
        // Qt does not let the checked one of a set of auto-exclusive radio buttons be unticked
        // with a plain setChecked(false), so this state takes more than that call.
        QVERIFY(!f.driveButtons[0]->isChecked() && !f.driveButtons[1]->isChecked());
        QVERIFY(f.state.chosenDriveRoot.isEmpty());
        QVERIFY(f.Timer1->isActive());
        QVERIFY(f.CheckListBox2->isHidden());

        // A new listing with one stick left chooses it and stops offering choices.
        f.platform.drives.remove(f.stickF);
        // Going from two sticks to one has to hide both buttons as well as choose the drive; the
        // choice left empty before must not linger.
        f.medium.SpeedButton3Click();
        QCOMPARE(f.shownDriveButtons(), 0);
        QCOMPARE(f.state.chosenDriveRoot, f.stickE);
        QVERIFY(f.logText().contains(" Refreshed all directories \r\n"));
    }

    // A mount path does not fit the label: the caption names the stick by its last folder,
    // shortened in the middle when still too long, with the whole path as the hint.
    void longMountPathIsShortened()
    {
        Fixture f;
        const QString root = f.t.mkdir("media/a rather long user name/KINGSTON DATATRAVELER 2014");
        f.plugIn(root);
        f.medium.DriveList();
        const QString text = f.Label2->text();
        QCOMPARE(text, Fixture::fitted(f.Label2, "USB drive: KINGSTON DATATRAVELER 2014  Beschikbaar: 5 GB"));
        // Shortening in the middle keeps both ends, so the beginning of the name and the free
        // space stay readable. The check after these makes sure that no parent folder of the mount
        // path gets into the caption.
        QVERIFY(QFontMetrics(f.Label2->font()).horizontalAdvance(text) <= f.Label2->width());
        QVERIFY(text.startsWith(QStringLiteral("USB drive: K")));
        QVERIFY(text.endsWith(QStringLiteral("5 GB")));
        QVERIFY(!text.contains(QStringLiteral("user name")));
        QCOMPARE(f.Label2->toolTip(), QDir::toNativeSeparators(root));
        QCOMPARE(f.state.chosenDriveRoot, root); // the stored root stays the full path
    }

    void thirteenDrivesOfferTwelve()
    {
        Fixture f;
        // Thirteen folders, a to m, one more than there are buttons.
        for (int i = 0; i < 13; ++i)
            f.plugIn(f.t.mkdir(QStringLiteral("many/%1").arg(QChar(u'a' + i))));
        f.medium.DriveList();
        // The state keeps all thirteen drives; the limit applies to the buttons alone.
        QCOMPARE(f.state.driveList.size(), 13);
        QCOMPARE(f.shownDriveButtons(), 12);
        for (int i = 0; i < 3; ++i)
            f.medium.Timer1Timer(); // must not reach past the twelfth button
        f.driveButtons[11]->click();
        // Button 11 is the twelfth, and a + 11 is l. Buttons and drive list have to run in the
        // same order for this root to come out.
        QCOMPARE(f.state.chosenDriveRoot, f.t.path("many/l/"));
    }

    // The medium side switches layout and listing with the medium, and back.
    void switchingTheMedium()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/usb.ldw");
        // The folder between the two Carrivane levels is the member's own, and its name is what
        // the label shows.
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/box.ldw");
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/intro.mov");
        // Lies beside the two files but must not show up in the list itself.
        f.t.write("Dropbox/Carrivane/Anna/Carrivane/Carrivane.INI", "[Media]\r\nintro.mov=intro.mov\r\n");
        f.medium.DriveList();
        QVERIFY(f.browserHidden());
        QCOMPARE(f.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        // Remembered to prove that switching to Dropbox and back restores the very same layout.
        const int usbHeight = f.CheckListBox2->height();

        // Unlike setItemIndex in the fixture, this is a click: it sends the signal that makes the
        // controller store the medium, change the layout and list the other folder.
        f.RadioGroup3->click(1);
        QCOMPARE(f.state.preferredMedium, 1);
        QCOMPARE(f.Label2->text(), QStringLiteral("Dropboxfolder: Anna"));
        QVERIFY(f.browserShown());
        // With Dropbox the file list gives up height, and below it follow first the selection
        // group and then the calendar list, in that order.
        QVERIFY(f.CheckListBox2->height() < usbHeight);
        QVERIFY(f.RadioGroup2->y() > f.CheckListBox2->y() + f.CheckListBox2->height());
        QVERIFY(f.ZondagListbox->y() > f.RadioGroup2->y());
        QCOMPARE(f.CheckListBox2->itemTexts(), (QStringList{"box.ldw", "intro.mov"}));
        QVERIFY(f.SpeedButton1->isEnabled() && f.SpeedButton2->isEnabled());

        f.RadioGroup3->click(0);
        QCOMPARE(f.state.preferredMedium, 0);
        QVERIFY(f.browserHidden());
        QCOMPARE(f.CheckListBox2->height(), usbHeight);
        // The stick is listed anew on the way back; the Dropbox files must not remain.
        QCOMPARE(f.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        QVERIFY(f.Label2->text().startsWith("USB drive: "));
    }

    // Whatever the settings dialog does to the medium, the main window keeps its own.
    void settingsDialogFromTheMenu()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/usb.ldw");
        // Different from the fixture's 1 and 0, so the values found at the end can only be these
        // choices put back, not the starting ones.
        f.RadioGroup1->setItemIndex(2);
        f.RadioGroup2->setItemIndex(1);
        f.medium.DriveList();

        int shown = 0;
        // Plays the part of the dialog. The signal is delivered directly, so this runs inside
        // Options1Click, which goes on to restore the choices after it returns.
        QObject::connect(&f.medium, &MediumController::settingsRequested, [&] {
            ++shown;
            // A language change refills the groups, which clears them; the medium is changed.
            f.RadioGroup1->setItems({"Alles", "Woche", "Nichts"});
            f.RadioGroup2->setItems({"Alles", "Woche", "Nichts"});
            f.RadioGroup3->setItems({"Wechselmedium", "Dropbox"});
            // A real switch to Dropbox, with stored medium, layout and list. Putting the index
            // back would not be enough: the checks below also want the medium, the hidden browser
            // and the stick's files.
            f.RadioGroup3->click(1);
        });
        f.medium.Options1Click();
        QCOMPARE(shown, 1);
        QCOMPARE(f.RadioGroup1->itemIndex(), 2);
        QCOMPARE(f.RadioGroup2->itemIndex(), 1);
        QCOMPARE(f.RadioGroup3->itemIndex(), 0);
        QCOMPARE(f.state.preferredMedium, 0);
        QVERIFY(f.browserHidden());
        QCOMPARE(f.CheckListBox2->itemTexts(), QStringList{"usb.ldw"});
        QCOMPARE(f.Label5->width(), 200);
    }

    void panelsAndSelections()
    {
        Fixture f;
        f.t.write("data/Media/song.mp3");
        // The extension is in capitals and must still count as media, while the txt file in the
        // same folder is left out.
        f.t.write("data/Media/clip.MP4");
        f.t.write("data/Media/notes.txt");
        f.t.write("data/Powerpoint/talk.pptx");
        f.t.write("data/Admin/WorshipLists/new.ldw");
        f.t.write("data/Admin/WorshipLists/old.ldw");
        // A folder whose name looks like a worship list: it is listed like a file but has no part
        // in the selection by age.
        f.t.mkdir("data/Admin/WorshipLists/dir.ldw");
        f.t.touch("data/Media/song.mp3", kNow.addDays(-8));
        f.t.touch("data/Media/clip.MP4", kNow.addDays(-1));
        f.t.touch("data/Powerpoint/talk.pptx", kNow.addDays(-2));
        f.t.touch("data/Admin/WorshipLists/new.ldw", kNow.addDays(-1));
        // Exactly seven days old, the border case: it is no longer part of the week and stays
        // unticked, while the file of one day is ticked.
        f.t.touch("data/Admin/WorshipLists/old.ldw", kNow.addDays(-7));
        f.medium.DriveList();

        QCOMPARE(f.MediaCheckListBox->itemTexts(), (QStringList{"clip.MP4", "song.mp3"}));
        QCOMPARE(f.PowerpointCheckListBox->itemTexts(), QStringList{"talk.pptx"});
        QCOMPARE(f.WorshipChecklistbox->itemTexts(), (QStringList{"dir.ldw", "new.ldw", "old.ldw"}));
        // Week: recent files ticked; the folder keeps whatever tick it had.
        QCOMPARE(f.MediaCheckListBox->checkedTexts(), QStringList{"clip.MP4"});
        QCOMPARE(f.WorshipChecklistbox->checkedTexts(), QStringList{"new.ldw"});
        // Row 0 is the folder, as "dir.ldw" sorts first. The week selection ticks and clears files
        // by their age but has to leave this tick alone.
        f.WorshipChecklistbox->setChecked(0, true);
        f.RadioGroup1->click(1);
        QCOMPARE(f.WorshipChecklistbox->checkedTexts(), (QStringList{"dir.ldw", "new.ldw"}));

        f.RadioGroup1->click(0);
        QCOMPARE(f.MediaCheckListBox->checkedCount(), 2);
        // "All" ticks the folder too, so the count is three and not two.
        QCOMPARE(f.WorshipChecklistbox->checkedCount(), 3);
        f.RadioGroup1->click(2);
        QCOMPARE(f.MediaCheckListBox->checkedCount(), 0);
        QCOMPARE(f.PowerpointCheckListBox->checkedCount(), 0);
    }

    void restoreButtonAfterListing()
    {
        Fixture f;
        f.plugIn(f.stickE);
        for (int i = 0; i < 5; ++i)
            f.t.write(QStringLiteral("sticks/E/Carrivane/f%1.ldw").arg(i));
        // Seven files in backup against five in the folder itself: the listing has to offer a
        // restore here.
        for (int i = 0; i < 7; ++i)
            f.t.write(QStringLiteral("sticks/E/Carrivane/backup/f%1.ldw").arg(i));
        // Checked before the listing, so that it is DriveList that brings the button and its panel
        // out.
        QVERIFY(f.RestoreBackup->isHidden());
        f.medium.DriveList();
        QVERIFY(!f.RestoreBackup->isHidden());
        QVERIFY(!f.Panel5->isHidden());
    }

    // A stick pulled out after it was listed: an empty panel and a line in the log.
    void stickPulledOut()
    {
        Fixture f;
        f.plugIn(f.stickE);
        f.t.write("sticks/E/Carrivane/a.ldw");
        f.t.write("data/Media/a.mp3");
        f.medium.DriveList();
        QCOMPARE(f.CheckListBox2->count(), 1);
        // The platform still reports the drive, so the loss only shows when the folder is read.
        QVERIFY(QDir(f.stickE).removeRecursively());
        // The data folder goes as well, because RefreshFileInfo reads both sides: one missing
        // folder must not keep the other from being handled. The log lies outside the data folder
        // and survives this.
        QVERIFY(QDir(f.state.dataFolder).removeRecursively());
        f.panels.RefreshFileInfo();
        QCOMPARE(f.CheckListBox2->count(), 0);
        QCOMPARE(f.MediaCheckListBox->count(), 0);
        QVERIFY(f.logText().contains("Removable drive not available: " + f.stickE));
        QVERIFY(f.logText().contains("Data folder not found: " + f.state.dataFolder));
    }

    void rightClickOpens()
    {
        Fixture f;
        f.t.write("data/Media/clip.MP4");
        f.t.write("data/Powerpoint/talk.pptx");
        f.t.write("data/Info/rooster.pdf");
        // Fills the local lists without a drive listing; row 0 below needs an entry to exist.
        f.panels.RefreshLocalFileInfo();
        // The subfolder comes with a backslash and not always in the case of the folder on disk;
        // the opened path must still lead to the file in the data folder.
        f.panels.openItem(f.MediaCheckListBox, 0, "media\\");
        f.panels.openItem(f.PowerpointCheckListBox, 0, "PowerPoint\\");
        f.panels.openItem(f.InfoCheckListBox, 0, "info\\");
        QCOMPARE_PATHS(f.platform.opened,
                       (QStringList{f.t.path("data/Media/clip.MP4"), f.t.path("data/Powerpoint/talk.pptx"),
                                    f.t.path("data/Info/rooster.pdf")}));

        // A real right click below the last item opens nothing; on the item it opens it.
        f.platform.opened.clear();
        // The fixture does not connect right clicks, so the case does it here, after the direct
        // calls above.
        QObject::connect(f.MediaCheckListBox, &CheckListBox::rightClicked, &f.panels,
                         [&](int row) { f.panels.openItem(f.MediaCheckListBox, row, "media\\"); });
        // Sizes are set by hand for want of a layout. One short row in a list 140 pixels high
        // leaves empty space at the bottom for the first click.
        f.MediaCheckListBox->setGeometry(0, 0, 220, 140);
        f.window.resize(300, 200);
        f.window.show();
        // Rows have no dependable position until the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QListWidget *list = f.MediaCheckListBox->list();
        // Item views take mouse events on the viewport, and visualItemRect is given in its
        // coordinates too; a click sent to the list widget itself would miss the row.
        QWidget *viewport = list->viewport();
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, viewport->height() - 5));
        QVERIFY(f.platform.opened.isEmpty());
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(viewport, Qt::RightButton, {}, first.center());
        QCOMPARE_PATHS(f.platform.opened, QStringList{f.t.path("data/Media/clip.MP4")});
        QCOMPARE(f.MediaCheckListBox->checkedCount(), 0); // a right click does not tick
    }

    void explorerButtons()
    {
        Fixture f;
        f.plugIn(f.stickE);
        // Chooses the stick first, since the last of the three buttons leads to a folder on it.
        f.medium.DriveList();
        // The folder to open is found from the name of the button. The fixture's data folder is
        // bare, so Info does not exist yet and has to be made before it can be shown.
        f.panels.explore(QStringLiteral("SpeedButton13"));
        QVERIFY(QFileInfo(f.t.path("data/Info")).isDir()); // created first
        f.panels.explore(QStringLiteral("SpeedButton7"));
        f.panels.explore(QStringLiteral("SpeedButton11"));
        // One entry per call and in the order of the calls: the Info folder, the worship lists,
        // then the Carrivane folder on the stick.
        QCOMPARE_PATHS(f.platform.explored, (QStringList{f.t.path("data/Info"), f.t.path("data/Admin/WorshipLists"),
                                                         f.stickE + "Carrivane/"}));
    }
};

// These cases create widgets, so a full QApplication is needed, not just the core one.
QTEST_MAIN(TestMediumController)
#include "tst_mediumcontroller.moc"
