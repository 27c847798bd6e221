/*
 * Drives the new worship list dialog and its controller through a temporary data folder, a
 * scripted message box and dialog runner, and a separate reader process, then checks widgets,
 * files, log and signals. The Bibles are written once, while settings, state, form and controller
 * are renewed before each test. Tests of the dialog alone call show() and press its handlers.
 * Tests of the whole flow set m_dialogs.answer, which plays the user, and then call
 * StartNewWSLClick(). Reader answers arrive through the event loop, so a test waits for
 * readerBusy() to end before it looks at what was read.
 */
#include "core/Calendar.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "widgets/RadioGroup.h"
#include "worship/BibleReaderClient.h"
#include "worship/ui/NewWorshipListController.h"
#include "worship/ui/TForm3.h"

#include "support/BibleFixtures.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "widgets/OperationMode.h"
#include "widgets/ShownServiceDate.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace carrivane;
using namespace carrivane::test;

namespace {

const QString kSettings = QStringLiteral("Settings");
// The path comes from the build as a macro, so the reader program has to be built before these
// tests can run.
const QString kReader = QStringLiteral(CARRIVANE_BIBLE_READER);

QStringList comboItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The window's service date: Christmas 2013, headed as the loaded language heads it.
struct ChristmasShown final : ShownServiceDate {
    // Held by reference, so the label follows the texts that init() loads later. The state has to
    // outlive this object, which the member order in the test class provides.
    const RunState &state;
    QString serviceFolder;
    explicit ChristmasShown(const RunState &s) : state(s) {}
    // Heading and date in one string. timeSlots() expects only "2013-12-25" in DateEdit, so the
    // heading has to be taken off on the way.
    QString dateLabel() const override { return state.texts.dateHeading + QStringLiteral("2013-12-25"); }
    QString selectedServiceFolder() const override { return serviceFolder; }
    QString shownFolder() const override { return {}; }
};

} // namespace

// The new worship list dialog over a data folder with a Bible list and two Bibles, read by
// the real reader program.
class TestNewWorshipListController : public QObject {
    Q_OBJECT

    TempTree m_t;
    FakePlatform m_platform;
    ScriptedMessages m_messages;
    // One week before the service date of ChristmasShown, so no result depends on the day the
    // tests run.
    FixedClock m_clock{QDate(2013, 12, 18)};
    std::unique_ptr<EventLog> m_log;
    RunState m_state;
    OperationMode m_operations;
    ScriptedDialogs m_dialogs;
    ChristmasShown m_shown{m_state};
    // A short name for the field inside m_shown. It has to stay declared after m_shown, because it
    // binds to it.
    QString &m_serviceFolder = m_shown.serviceFolder;
    std::unique_ptr<TForm3> m_form;
    // Declared after the form, the log and the state, so it is destroyed before them; it works on
    // all three.
    std::unique_ptr<NewWorshipListController> m_c;
    // Counts of the controller's signals: listMade, cleanupDue and started, in that order.
    // makeControllerFor() connects them and init() sets them back to zero.
    int m_refreshes = 0, m_cleanups = 0, m_blinkStops = 0;

    QString ini() const { return m_t.path(QStringLiteral("Carrivane.INI")); }

    // Gives the test a new form and controller, optionally with another reader program. The old
    // controller goes first, because the next line deletes the form it was given.
    void makeController(const QString &reader = kReader)
    {
        m_c.reset();
        m_form = std::make_unique<TForm3>();
        makeControllerFor(m_form.get(), reader);
    }

    // Takes a form the caller keeps alive, such as one with a parent window. Each new controller
    // needs its signals connected again, which is why that happens here.
    void makeControllerFor(TForm3 *form, const QString &reader = kReader)
    {
        m_c.reset();
        // Dereferences m_log, so initTestCase() must have run before the first controller is made.
        const Services services{m_platform, m_messages, m_clock, *m_log};
        m_c = std::make_unique<NewWorshipListController>(form, services, m_dialogs, m_state, m_operations, m_shown,
                                                         ini(), std::make_shared<BibleReaderClient>(reader));
        connect(m_c.get(), &NewWorshipListController::cleanupDue, this, [this] { ++m_cleanups; });
        connect(m_c.get(), &NewWorshipListController::listMade, this, [this] { ++m_refreshes; });
        connect(m_c.get(), &NewWorshipListController::started, this, [this] { ++m_blinkStops; });
    }

    // Shows the dialog's contents as a showing would, and waits for the reader.
    void show()
    {
        m_c->FormShow();
        // Keeps the event loop running for up to 30 seconds. On a time-out the macro returns from
        // show() only, and the calling test goes on to its own checks.
        QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
    }

    QString bibleList() const { return m_t.path(QStringLiteral("data/Admin/Database/LdBiblesList.mdb")); }

private Q_SLOTS:
    void initTestCase();
    void init();

    void timeSlots_data();
    void timeSlots();
    void bibleVersion_data();
    void bibleVersion();
    void bookNumbers();
    void readerFailureKeepsDialogUsable_data();
    void readerFailureKeepsDialogUsable();
#ifdef Q_OS_LINUX
    // Linux only: the slow and the hanging stand-in readers are shell scripts.
    void slowReaderLeavesWindowFree();
#endif
    void okButton();
    void extendedSizes_data();
    void extendedSizes();
    void previews();

    void buildsTheList();
    void cancelWritesNothing();
    void bibleErrorDuringGeneration();

    void okRefusesReadings_data();
    void okRefusesReadings();
    void typedDate_data();
    void typedDate();
    void placedOnTheScreen_data();
    void placedOnTheScreen();
#ifdef Q_OS_LINUX
    // Linux only: the slow and the hanging stand-in readers are shell scripts.
    void closeWhileReaderHangs();
#endif
    void brokenSharedDocumentShown();
};

// Runs once, before the first init(). The Bibles written here are shared by all tests, so a test
// that needs a damaged one works on a copy in another folder.
void TestNewWorshipListController::initTestCase()
{
    m_log = std::make_unique<EventLog>(m_t.path(QStringLiteral("Carrivane.Log")), m_clock);
    m_log->ensureExists();
    // Each row holds the version as the combo shows it, the Bible's file name and the name for
    // BibleName. The versions are not in alphabetical order, which lets bibleVersion() see that
    // the list's own order is kept.
    QVERIFY(writeBibleList(m_t.write(QStringLiteral("data/Admin/Database/LdBiblesList.mdb")),
                           {{QStringLiteral("Groot"), QStringLiteral("Groot.mdb"), QStringLiteral("GB")},
                            {QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV21")},
                            {QStringLiteral("HSV"), QStringLiteral("HSV.mdb"), QStringLiteral("HSV")}}));
    QVERIFY(writeBible(m_t.write(QStringLiteral("data/HolyBibles/Groot.mdb")), smallBibleBooks()));
    // Twenty-three psalms of 10 verses, except that index 22, Psalm 23, gets 6. A reading of "23"
    // therefore has to become 23:1-23:6, and Psalm 150 does not exist.
    QList<int> psalms(23, 10);
    psalms[22] = 6;
    // Books are given as name, number and verses per chapter. Johannes has three chapters, the
    // third with 36 verses, so 3:16-3:18 exists.
    QVERIFY(writeBible(m_t.write(QStringLiteral("data/HolyBibles/NBV.mdb")),
                       {{QStringLiteral("Psalmen"), 19, psalms}, {QStringLiteral("Johannes"), 43, {51, 25, 36}}}));
    // Römer is given before Genèse, while the tests expect Genèse first in the boxes. The order
    // given here is thus not the order shown.
    QVERIFY(writeBible(m_t.write(QStringLiteral("data/HolyBibles/HSV.mdb")),
                       {{QStringLiteral("Römer"), 45, {32}}, {QStringLiteral("Genèse"), 1, {31}}}));
}

// Puts settings, state, counters and dialog back for each test and each data row. Files made by
// earlier tests in InfoScreens and WorshipLists are not removed here.
void TestNewWorshipListController::init()
{
    // Without the file each test begins as a first use. Removing a file that is not there only
    // returns false.
    QFile::remove(ini());
    m_t.mkdir(QStringLiteral("data/InfoScreens"));
    m_t.mkdir(QStringLiteral("data/Admin/WorshipLists"));
    // Assigned in place, because m_shown and the controller refer to this same object.
    m_state = {};
    m_state.dataFolder = m_t.path(QStringLiteral("data/"));
    m_t.mkdir(QStringLiteral("Dropbox"));
    m_state.dropboxFolder = m_t.path(QStringLiteral("Dropbox/"));
    m_state.dropboxFolderDefined = true;
    m_state.language = QStringLiteral("NL");
    // The message texts the tests compare are Dutch, so this table has to be loaded before
    // anything is shown.
    m_state.texts = languageTable(QStringLiteral("NL"))->texts;
    // Supplies the names that end up in file names: "1e Kerstdag" for 25 December and "Kerstavond"
    // for 24 December 2013.
    m_state.holidays = holidayTable(2013);
    // buildsTheList() turns this off to get its one cleanupDue signal.
    m_state.cleanupRecent = true;
    m_serviceFolder.clear();
    m_messages.shown.clear();
    m_refreshes = m_cleanups = m_blinkStops = 0;
    // Comes last, so that the new controller starts on the finished state.
    makeController();
}

void TestNewWorshipListController::timeSlots_data()
{
    QTest::addColumn<QByteArray>("iniText");
    QTest::addColumn<QString>("serviceFolder");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("chosen");

    // The two blanks in the first slot are deliberate data: they return in the file names of
    // buildsTheList(), so texts have to be kept exactly.
    const QStringList defaults{"09:00  uur", "10:45 uur", "17:00 uur"};
    QTest::newRow("first use: no TimeSlots") << QByteArray("[Settings]\r\nID=anna\r\n") << "" << defaults << -1;
    // A count of 0 is treated like a missing one: the defaults are filled in and stored.
    QTest::newRow("TimeSlots 0") << QByteArray("[Settings]\r\nTimeSlots=0\r\n") << "" << defaults << -1;
    // An empty text means that no INI file is written at all. The second service selects index 1.
    QTest::newRow("second service folder chosen") << QByteArray() << "2e dienst" << defaults << 1;
    QTest::newRow("service folder in other case") << QByteArray() << "MIDDAG DIENST" << defaults << 2;
    // Stored slots are not overwritten or tidied, not even the one with seconds. "1e dienst"
    // selects by position, so it is index 0 although that slot is 08:30.
    QTest::newRow("own slots kept") << QByteArray(
        "[Settings]\r\nTimeSlots=2\r\nTime1=08:30 uur\r\nTime2=19:00:00 uur\r\n")
                                    << "1e dienst" << QStringList{"08:30 uur", "19:00:00 uur"} << 0;
    // A folder name that matches no slot leaves nothing chosen, and the user has to pick a time
    // before OK.
    QTest::newRow("folder of no slot") << QByteArray() << "Extra dienst" << defaults << -1;
}

void TestNewWorshipListController::timeSlots()
{
    QFETCH(QByteArray, iniText);
    QFETCH(QString, serviceFolder);
    QFETCH(QStringList, items);
    QFETCH(int, chosen);
    // Written after init() has made the controller, so this works only because the settings are
    // read at the showing.
    if (!iniText.isEmpty())
        m_t.write(QStringLiteral("Carrivane.INI"), iniText);
    m_serviceFolder = serviceFolder;

    show();
    QCOMPARE(m_form->RadioGroup1->items(), items);
    QCOMPARE(m_form->RadioGroup1->itemIndex(), chosen);
    QCOMPARE(m_form->DateEdit->text(), QStringLiteral("2013-12-25"));
    // The showing alone creates the folder for the service date; no OK is needed.
    QVERIFY(QFileInfo(m_t.path(QStringLiteral("Dropbox/Komende Zondagen/2013-12-25"))).isDir());
    const IniFile written(ini());
    // The fallback of -1 makes a missing key fail here instead of passing as some count. The keys
    // are numbered from 1, so item 0 is Time1.
    QCOMPARE(written.readInteger(kSettings, QStringLiteral("TimeSlots"), -1), items.size());
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(written.readString(kSettings, QStringLiteral("Time%1").arg(i + 1)), items[i]);
}

void TestNewWorshipListController::bibleVersion_data()
{
    QTest::addColumn<QString>("defaultBible"); // "-" leaves the key out
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstBook");

    // NBV is second in the list, so this row tells the default version apart from simply the first
    // one.
    QTest::newRow("no key: NBV") << "-"
                                 << "NBV"
                                 << "NBV.mdb"
                                 << "NBV21"
                                 << "Psalmen";
    QTest::newRow("listed version") << "HSV"
                                    << "HSV"
                                    << "HSV.mdb"
                                    << "HSV"
                                    << "Genèse";
    // The old name stays visible in the box, but file, name and books come from the first listed
    // version, Groot.
    QTest::newRow("a version no longer listed") << "Statenvertaling"
                                                << "Statenvertaling"
                                                << "Groot.mdb"
                                                << "GB"
                                                << "Genèse";
}

void TestNewWorshipListController::bibleVersion()
{
    QFETCH(QString, defaultBible);
    QFETCH(QString, shown);
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, firstBook);
    // Stored before the showing, which reads the key. The marker "-" leaves it out, since an empty
    // value would still be a key.
    if (defaultBible != u"-")
        QVERIFY(IniFile(ini()).writeString(kSettings, QStringLiteral("DefaultBible"), defaultBible));

    show();
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join(u'\n')));
    QCOMPARE(comboItems(m_form->BijbelversieCombo), QStringList({"Groot", "NBV", "HSV"}));
    QCOMPARE(m_form->BijbelversieCombo->currentText(), shown);
    QCOMPARE(m_form->BibleFileName->text(), fileName);
    QCOMPARE(m_form->BibleName->text(), name);
    for (QComboBox *box : m_form->bookBoxes()) {
        QVERIFY(box->count() > 0);
        QCOMPARE(box->itemText(0), firstBook);
        // The placeholder is edit text and not an item: the first item is already a book while the
        // box still shows "Bijbelboek".
        QCOMPARE(box->currentText(), QStringLiteral("Bijbelboek"));
    }

    // Closing remembers the version as the box shows it.
    m_form->BijbelversieCombo->setEditText(QStringLiteral("HSV"));
    // Rejecting is enough to store the version. Only the edit text was changed, so the stored
    // value comes from the text and not from the selected item.
    m_form->reject();
    QCOMPARE(IniFile(ini()).readString(kSettings, QStringLiteral("DefaultBible")), QStringLiteral("HSV"));
}

// Follows the number labels beside the book boxes while names are typed and the version changes. A
// label depends on both the name and the books of the version loaded.
void TestNewWorshipListController::bookNumbers()
{
    show();
    // NBV: Psalmen 19, Johannes 43; a second box works while the first shows its placeholder.
    m_form->BijbelboekCombo2->setCurrentText(QStringLiteral("Psalmen"));
    QCOMPARE(m_form->Boek2NR->text(), QStringLiteral("19"));
    // A box still on its placeholder keeps number 0 when another box is used.
    QCOMPARE(m_form->Boek1Nr->text(), QStringLiteral("0"));
    m_form->BijbelboekCombo3->setEditText(QStringLiteral("Jona"));
    QCOMPARE(m_form->Boek3Nr->text(), QStringLiteral("43")); // no such book: the last one
    m_form->BijbelboekCombo3->setEditText(QStringLiteral("Bijbelboek"));
    // Going back to the placeholder does not reset the number, so a number other than 0 does not
    // prove that a book is chosen.
    QCOMPARE(m_form->Boek3Nr->text(), QStringLiteral("43"));

    // Another version: its own books, and a chosen book keeps its name with the new number.
    m_form->BijbelboekCombo1->setEditText(QStringLiteral("Römer"));
    // Index 2 is HSV. The handler called next starts a new read, so the books may be compared only
    // after the wait.
    m_form->BijbelversieCombo->setCurrentIndex(2);
    m_c->BijbelversieComboClick();
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
    QCOMPARE(comboItems(m_form->BijbelboekCombo1), QStringList({"Genèse", "Römer"}));
    QCOMPARE(m_form->BijbelboekCombo1->currentText(), QStringLiteral("Römer"));
    // The name is looked up again in the new version. In the NBV Römer is no book, while in the
    // HSV it is number 45.
    QCOMPARE(m_form->Boek1Nr->text(), QStringLiteral("45"));
    // The HSV has no Psalmen, yet the typed name is left in the box.
    QCOMPARE(m_form->BijbelboekCombo2->currentText(), QStringLiteral("Psalmen"));
}

void TestNewWorshipListController::readerFailureKeepsDialogUsable_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("Bible list missing") << "list";
    QTest::newRow("Bible damaged") << "bible";
    QTest::newRow("reader program missing") << "reader";
}

// Breaks one link of the reading chain per row, then expects one error that names the file
// concerned and a dialog that can still be used.
void TestNewWorshipListController::readerFailureKeepsDialogUsable()
{
    QFETCH(QString, broken);
    QString expectedFile;
    if (broken == u"list") {
        m_t.mkdir(QStringLiteral("empty"));
        // Changed after the controller was made; the data folder is taken from the state when the
        // dialog is shown.
        m_state.dataFolder = m_t.path(QStringLiteral("empty/"));
        expectedFile = QDir::toNativeSeparators(m_t.path(QStringLiteral("empty/Admin/Database/LdBiblesList.mdb")));
    } else if (broken == u"bible") {
        // Only the NBV is copied, because without a DefaultBible key that is the version the
        // dialog opens.
        const QByteArray good = m_t.read(QStringLiteral("data/HolyBibles/NBV.mdb"));
        m_t.write(QStringLiteral("broken/Admin/Database/LdBiblesList.mdb"),
                  m_t.read(QStringLiteral("data/Admin/Database/LdBiblesList.mdb")));
        // Keeps about half the file, rounded down to a multiple of 4096 bytes. A file of 100000
        // bytes, for example, would give 50000 and then 12 * 4096 = 49152.
        m_t.write(QStringLiteral("broken/HolyBibles/NBV.mdb"), good.left(good.size() / 2 / 4096 * 4096));
        m_state.dataFolder = m_t.path(QStringLiteral("broken/"));
        expectedFile = QDir::toNativeSeparators(m_t.path(QStringLiteral("broken/HolyBibles/NBV.mdb")));
    } else {
        makeController(m_t.path(QStringLiteral("no-such-reader")));
        // The list is the first file asked of the reader, so that is the file the message names
        // when the program cannot start.
        expectedFile = QDir::toNativeSeparators(bibleList());
    }

    show();
    // One failure gives one message, even though both the list and the books stay unread.
    QCOMPARE(m_messages.shown.size(), 1);
    const QString text = m_messages.shown.first().text;
    QCOMPARE(m_messages.shown.first().kind, MsgKind::Error);
    QVERIFY2(text.contains(expectedFile) && text.startsWith(broken == u"reader" ? "Het bijbelleesprogramma" : ""),
             qPrintable(text));
    // The same text stays in the dialog after the message box is gone.
    QCOMPARE(m_form->ReaderStatus->text(), text);

    // The rest of the dialog works: a time and OK close it.
    m_form->RadioGroup1->setItemIndex(0);
    // No reading is filled in, so OK needs nothing from the Bible and closes at once.
    m_c->BitBtn1Click();
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
}

#ifdef Q_OS_LINUX
void TestNewWorshipListController::slowReaderLeavesWindowFree()
{
    // Waits one second and then becomes the real reader with the same arguments. Because of exec
    // the process the controller started is the reader itself, not a shell around it.
    const QString slow = m_t.write(QStringLiteral("slow-reader.sh"),
                                   QByteArray("#!/bin/sh\nsleep 1\nexec '") + kReader.toUtf8() + "' \"$@\"\n");
    // A newly written script has no execute permission, and without it the process could not
    // start.
    QVERIFY(QFile::setPermissions(slow, QFile::permissions(slow) | QFileDevice::ExeOwner));
    makeController(slow);

    // Called directly instead of through show(), which would wait until the reader is done and
    // hide what is tested here.
    m_c->FormShow();
    // Back from the showing while the reader still works; the window's events run meanwhile.
    QVERIFY(m_c->readerBusy());
    // What comes from the reader is still empty, while the time slots, which come from the
    // settings, are already there.
    QCOMPARE(m_form->BijbelversieCombo->count(), 0);
    QCOMPARE(m_form->RadioGroup1->items().size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
    QCOMPARE(m_form->BijbelversieCombo->count(), 3);
    QCOMPARE(m_form->BijbelboekCombo1->itemText(0), QStringLiteral("Psalmen"));
}
#endif

void TestNewWorshipListController::okButton()
{
    show();
    // An untouched passage reads as the blank input mask and not as an empty string, so code that
    // looks for "no reading" has to allow for that.
    QCOMPARE(TForm3::passageText(m_form->Schriftlezing2), QStringLiteral("   :   -   :   "));
    m_form->Liedlijst->setPlainText(QStringLiteral("  Psalm 1 \n\n   \nLied 23\n \t\nOpwekking 7  "));

    // No time: asked for one, and the dialog stays.
    m_c->BitBtn1Click();
    QCOMPARE(m_messages.texts(), QStringList{"Svp Tijdstip kiezen"});
    QCOMPARE(m_form->result(), 0);
    // Lines of blanks and tabs only are dropped, so six lines become three, while blanks within a
    // kept line remain. This happens even when OK is refused for lack of a time.
    QCOMPARE(m_form->Liedlijst->toPlainText(), QStringLiteral("  Psalm 1 \nLied 23\nOpwekking 7  "));

    // The version as typed decides the Bible of the list; an unknown one gives the first.
    m_form->RadioGroup1->setItemIndex(2);
    m_form->BijbelversieCombo->setEditText(QStringLiteral("Onbekend"));
    m_c->BitBtn1Click();
    // Without readings the dialog is accepted at once, although the changed version still has its
    // books read; hence the wait below.
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(m_form->BibleFileName->text(), QStringLiteral("Groot.mdb"));
    QCOMPARE(m_form->BibleName->text(), QStringLiteral("GB"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
    QCOMPARE(m_form->BijbelboekCombo1->itemText(0), QStringLiteral("Genèse"));
}

void TestNewWorshipListController::extendedSizes_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("cancel");
    QTest::addColumn<QPoint>("ok");
    // The buttons stand side by side in the full view, 80 pixels apart at the same height, and one
    // above the other in the small view, 31 pixels apart.
    QTest::newRow("ticked") << true << QSize(920, 385) << QPoint(741, 316) << QPoint(821, 316);
    QTest::newRow("not ticked") << false << QSize(327, 192) << QPoint(220, 83) << QPoint(220, 114);
}

void TestNewWorshipListController::extendedSizes()
{
    QFETCH(bool, extended);
    QFETCH(QSize, size);
    QFETCH(QPoint, cancel);
    QFETCH(QPoint, ok);

    // Starts from the opposite state, so that one click leads to the state of the row.
    m_state.extendedFeatures = !extended;
    show();
    m_form->ExtendedFeatures->click();
    QCOMPARE(m_state.extendedFeatures, extended);
    QCOMPARE(m_form->size(), size);
    QCOMPARE(m_form->BitBtn2->pos(), cancel);
    QCOMPARE(m_form->BitBtn1->pos(), ok);
    // In the small view only date, slots, the switch and the buttons are inside.
    const QRect inside(QPoint(0, 0), size);
    // The rectangle starts at the form's origin, and contains() wants the whole widget within it.
    // In the small view the larger widgets keep their place beyond the edge.
    QCOMPARE(inside.contains(m_form->Liedlijst->geometry()), extended);
    QCOMPARE(inside.contains(m_form->DefaultLDImagePlaceHolder->geometry()), extended);
    QVERIFY(inside.contains(m_form->RadioGroup1->geometry()));
    QVERIFY(inside.contains(m_form->ExtendedFeatures->geometry()));
    QVERIFY(inside.contains(m_form->BitBtn1->geometry()) && inside.contains(m_form->BitBtn2->geometry()));

    // The next showing takes the stored state.
    m_c->FormShow();
    // FormShow() sets the box from the state, so the click must have reached m_state and not only
    // the widget.
    QCOMPARE(m_form->ExtendedFeatures->isChecked(), extended);
    QCOMPARE(m_form->size(), size);
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
}

// Checks where each preview gets its picture: from a file the document names, or from the picture
// stored inside the document. The red image is 8 by 6 and the blue one 5 by 5, so size and colour
// tell them apart.
void TestNewWorshipListController::previews()
{
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    m_t.mkdir(QStringLiteral("data/Images/Scenery"));
    QVERIFY(red.save(m_t.path(QStringLiteral("data/Images/Scenery/kruis.png")), "PNG"));
    QImage blue(5, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QVERIFY(blue.save(&b, "PNG"));
    }
    // The path is relative to the data folder and uses backslashes on every platform. The "&gt;"
    // is an escaped ">", which the XML parser turns back into the separator.
    m_t.write(QStringLiteral("Dropbox/Carrivane/Team.ldt"),
              "<Lumedra><ListItem><ListHeader><FormatData>61=.\\Images\\Scenery\\kruis.png&gt;62=2&gt;</FormatData>"
              "</ListHeader></ListItem></Lumedra>");
    // The file named here does not exist, so the blue picture can only come from the base64 data
    // in the Image element.
    m_t.write(QStringLiteral("Dropbox/Carrivane/Songs.ldi"),
              "<Lumedra><Item><FormatData>61=.\\Images\\Scenery\\none.jpg&gt;</FormatData><Image>" + png.toBase64()
                  + "</Image></Item></Lumedra>");
    m_state.defaultTemplate = QStringLiteral("Team.ldt");
    m_state.defaultInfoscreenSongList = QStringLiteral("Songs.ldi");
    m_platform.temp = m_t.mkdir(QStringLiteral("tmp"));

    show();
    QCOMPARE(m_form->DefaultLDImagePlaceHolder->pixmap().size(), QSize(8, 6));
    // Only the default template is set, yet it supplies this preview as well as the one above.
    QCOMPARE(m_form->DefaultInfoSceeenImagePLaceHolder->pixmap().size(), QSize(8, 6));
    QCOMPARE(m_form->DefaultSongListImagePlaceHolder->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // No default document is set for the readings, so this preview stays empty without a message.
    QVERIFY(m_form->DefaultReadingsImagePlaceHolder->pixmap().isNull());
    // The embedded picture is written unchanged to the platform's temporary folder, which is why
    // m_platform.temp is set before the showing.
    QCOMPARE(m_t.read(QStringLiteral("tmp/temp.bin")), png);
}

// Runs the whole flow from the start button to the written files. The exact file list below holds
// because no earlier test generates anything; those only open and close the dialog.
void TestNewWorshipListController::buildsTheList()
{
    m_state.cleanupRecent = false;
    // Called in place of running the modal dialog. It has to do what a real showing does,
    // FormShow() included, and its return value is the dialog's result.
    m_dialogs.answer = [this](QDialog *) {
        m_c->FormShow();
        // The macro contains a plain return, which would not compile in a lambda that returns int,
        // so it gets a void lambda of its own. A failure leaves only that inner lambda.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000); }();
        m_form->RadioGroup1->setItemIndex(0);
        m_form->Liedlijst->setPlainText(QStringLiteral("Psalm 100\n\nLied 413"));
        m_form->BijbelboekCombo1->setEditText(QStringLiteral("Psalmen"));
        m_form->Schriftlezing1->setText(QStringLiteral("23"));
        m_form->BijbelboekCombo2->setEditText(QStringLiteral("Johannes"));
        // The blanks are the unused positions of the input mask, where each number has a fixed
        // width.
        m_form->Schriftlezing2->setText(QStringLiteral("  3:16-  3:18"));
        m_c->BitBtn1Click();
        // The readings are checked in the Bible before the dialog closes.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000); }();
        return m_form->result();
    };
    // Returns only after the dialog has closed and the files are made, so everything can be
    // checked straight after it.
    m_c->StartNewWSLClick();

    QCOMPARE(m_blinkStops, 1);
    QCOMPARE(m_cleanups, 1);
    QCOMPARE(m_refreshes, 1);
    // One message reports all three results, with "\r" between the lines. The slot appears as in
    // the file names, with "_" for the ":" that Windows does not allow there.
    QCOMPARE(m_messages.texts(), QStringList{"Liturgielijst voor de 09_00  uur dienst is klaargezet\r"
                                             "Psalmbord voor de 09_00  uur dienst is klaargezet\r"
                                             "Aankondiging schriftlezing(en) voor de 09_00  uur dienst is klaargezet"});
    const QString stamp = QStringLiteral("2013-12-25  09_00  uur");
    // Each filled reading gives one numbered file, and the file in between bears the name of the
    // holiday.
    QCOMPARE(m_t.files(QStringLiteral("data/InfoScreens")),
             QStringList({"1 Bible " + stamp + ".ldi", "1e Kerstdag " + stamp + ".ldi", "2 Bible " + stamp + ".ldi"}));
    const QByteArray list = m_t.read(QStringLiteral("data/Admin/WorshipLists/1e Kerstdag ") + stamp + ".ldw");
    // The typed "23" has become the whole psalm: book 19, from chapter 23 verse 1 to chapter 23
    // verse 6, the verse count set in initTestCase().
    QVERIFY(list.contains("B23:1-23:6;NBV.mdb;;19;23;1;23;6;"));
    // Book 43, from 3:16 to 3:18. In the label the first chapter is padded to two digits and the
    // last one is not.
    QVERIFY(list.contains("B03:16-3:18;NBV.mdb;;43;3;16;3;18;"));
    QVERIFY(m_t.read(QStringLiteral("Carrivane.Log")).contains("Started creating new LumidraItems (worshiplist)"));
}

// Cancelling still emits started once, but leaves no message, no log line and no listMade.
void TestNewWorshipListController::cancelWritesNothing()
{
    const QByteArray logBefore = m_t.read(QStringLiteral("Carrivane.Log"));
    m_dialogs.answer = [](QDialog *) { return int(QDialog::Rejected); };
    m_c->StartNewWSLClick();
    QCOMPARE(m_blinkStops, 1);
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(m_t.read(QStringLiteral("Carrivane.Log")), logBefore);
    QCOMPARE(m_refreshes, 0);
}

void TestNewWorshipListController::bibleErrorDuringGeneration()
{
    // Emptied first, because earlier tests leave their lists here and the check below wants both
    // folders without files.
    QDir(m_t.path(QStringLiteral("data/InfoScreens"))).removeRecursively();
    QDir(m_t.path(QStringLiteral("data/Admin/WorshipLists"))).removeRecursively();
    m_t.mkdir(QStringLiteral("data/InfoScreens"));
    m_t.mkdir(QStringLiteral("data/Admin/WorshipLists"));
    m_dialogs.answer = [this](QDialog *) {
        m_c->FormShow();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000); }();
        m_form->RadioGroup1->setItemIndex(1);
        m_form->BibleFileName->setText(QStringLiteral("Weg.mdb")); // gone since the dialog read the list
        m_form->BijbelboekCombo1->setEditText(QStringLiteral("Psalmen"));
        m_form->Boek1Nr->setText(QStringLiteral("19"));
        m_form->Schriftlezing1->setText(QStringLiteral("23"));
        // Accepts directly instead of through BitBtn1Click(), which would look up the file name
        // again and check the reading. That way the missing Bible is met only while the list is
        // made.
        m_form->accept();
        return m_form->result();
    };
    m_c->StartNewWSLClick();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().kind, MsgKind::Error);
    QVERIFY2(m_messages.shown.first().text.contains(QStringLiteral("Weg.mdb")), qPrintable(m_messages.texts()[0]));
    // The error leaves no partial result: neither an info screen nor a worship list is written.
    QVERIFY(m_t.files(QStringLiteral("data/InfoScreens")).isEmpty());
    QVERIFY(m_t.files(QStringLiteral("data/Admin/WorshipLists")).isEmpty());
    QCOMPARE(m_refreshes, 0);
}

void TestNewWorshipListController::okRefusesReadings_data()
{
    QTest::addColumn<QString>("broken"); // what is wrong besides the reading
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("says");

    QTest::newRow("placeholder left") << ""
                                      << "Bijbelboek"
                                      << "23"
                                      << "Schriftlezing 1 heeft geen bijbelboek";
    // The dialog gives such a name the last book's number.
    QTest::newRow("a name that is no book") << ""
                                            << "Jona"
                                            << "2"
                                            << "\"Jona\" is geen bijbelboek";
    // The test Bible has 23 psalms, so 150 is a normal number that this Bible does not hold.
    QTest::newRow("missing chapter") << ""
                                     << "Psalmen"
                                     << "150"
                                     << "Psalmen heeft geen hoofdstuk 150";
    // Both verses exist; only their order is wrong.
    QTest::newRow("reversed range") << ""
                                    << "Johannes"
                                    << "  3:18-  3:16"
                                    << "eindigt voordat hij begint";
    QTest::newRow("Bible cut inside its last page") << "bible"
                                                    << "Psalmen"
                                                    << "23"
                                                    << "is onvolledig";
    // Versions without names, before.
    QTest::newRow("Bible list cut inside its last page") << "list"
                                                         << "Psalmen"
                                                         << "23"
                                                         << "Vervang de bijbellijst";
}

// OK with a reading the Bible cannot give is refused with what to choose or correct; the
// dialog stays, and nothing is made.
void TestNewWorshipListController::okRefusesReadings()
{
    QFETCH(QString, broken);
    QFETCH(QString, book);
    QFETCH(QString, passage);
    QFETCH(QString, says);
    if (!broken.isEmpty()) {
        // Copied afresh for each damaged row, so that the cut made for one row does not remain in
        // the next.
        m_t.write(QStringLiteral("cut/Admin/Database/LdBiblesList.mdb"),
                  m_t.read(QStringLiteral("data/Admin/Database/LdBiblesList.mdb")));
        m_t.write(QStringLiteral("cut/HolyBibles/NBV.mdb"), m_t.read(QStringLiteral("data/HolyBibles/NBV.mdb")));
        const QString cut = broken == u"list" ? QStringLiteral("cut/Admin/Database/LdBiblesList.mdb")
                                              : QStringLiteral("cut/HolyBibles/NBV.mdb");
        // Takes 1000 bytes off the end. Most of the file stays readable, so the damage need not
        // show until a reading is checked.
        m_t.write(cut, m_t.read(cut).chopped(1000));
        m_state.dataFolder = m_t.path(QStringLiteral("cut/"));
    }
    show();
    // Messages from the showing are dropped, so that the count of one below belongs to OK alone.
    m_messages.shown.clear();
    m_form->RadioGroup1->setItemIndex(0);
    m_form->BijbelboekCombo1->setEditText(book);
    m_form->Schriftlezing1->setText(passage);
    m_c->BitBtn1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);

    // A result of 0 means that the dialog was neither accepted nor rejected.
    QCOMPARE(m_form->result(), 0);
    QCOMPARE(m_messages.shown.size(), 1);
    const QString text = m_messages.shown.first().text;
    QVERIFY2(text.contains(says), qPrintable(text));
    QCOMPARE(m_form->ReaderStatus->text(), text);
    // The check runs while the dialog is open, and afterwards OK has to be available for another
    // try.
    QVERIFY(m_form->BitBtn1->isEnabled());

    // Corrected, it goes.
    if (broken.isEmpty()) {
        // Only for the rows with a wrong reading: a damaged file cannot be put right by typing
        // something else.
        m_form->BijbelboekCombo1->setEditText(QStringLiteral("Psalmen"));
        m_form->Schriftlezing1->setText(QStringLiteral("23"));
        m_c->BitBtn1Click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
    }
}

void TestNewWorshipListController::typedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Christmas Eve, a Tuesday") << "2013-12-24" << true;
    // Blanks are trimmed before the date is used, so this row has to give the same file name as
    // the one above.
    QTest::newRow("blanks around it") << " 2013-12-24 " << true;
    // Has the right form but is not in the calendar, so checking the pattern alone would not be
    // enough.
    QTest::newRow("no such day") << "2013-02-30" << false;
    QTest::newRow("day first") << "24-12-2013" << false;
    QTest::newRow("empty") << "" << false;
}

// A service the browser does not list is typed, with the generation's own check.
void TestNewWorshipListController::typedDate()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    m_dialogs.answer = [&](QDialog *) {
        m_c->FormShow();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000); }();
        // Has to follow FormShow(), which puts the browser's date in this field.
        m_form->DateEdit->setText(typed);
        m_form->RadioGroup1->setItemIndex(1);
        m_c->BitBtn1Click();
        if (!accepted) {
            [&] {
                QCOMPARE(m_form->result(), 0);
                QCOMPARE(m_messages.texts().size(), 1);
                QVERIFY2(m_messages.texts().first().contains(QStringLiteral("is geen datum")),
                         qPrintable(m_messages.texts().first()));
            }();
            // A refused OK leaves the dialog open, so it has to be closed here to hand back a
            // rejection and end the flow.
            m_form->reject();
        }
        return m_form->result();
    };
    // Lists from earlier tests are still in the folder, so a refusal is checked against this state
    // and not against an empty folder.
    const QStringList before = m_t.files(QStringLiteral("data/Admin/WorshipLists"));
    m_c->StartNewWSLClick();
    if (!accepted) {
        QCOMPARE(m_t.files(QStringLiteral("data/Admin/WorshipLists")), before);
        return;
    }
    // The holiday of the typed date names it, as for a date from the browser.
    QVERIFY2(m_t.exists(QStringLiteral("data/Admin/WorshipLists/Kerstavond 2013-12-24  10_45 uur.ldw")),
             qPrintable(m_t.files(QStringLiteral("data/Admin/WorshipLists")).join(u'|')));
    QVERIFY(m_t.exists(QStringLiteral("data/InfoScreens/Kerstavond 2013-12-24  10_45 uur.ldi")));
}

void TestNewWorshipListController::placedOnTheScreen_data()
{
    QTest::addColumn<bool>("storedOn");
    QTest::newRow("Extended features stored as on") << true;
    QTest::newRow("ticked while shown") << false;
}

// On a 1024x768 screen the whole dialog is on it, OK included, also when it grows.
void TestNewWorshipListController::placedOnTheScreen()
{
    QFETCH(bool, storedOn);
    QMainWindow main;
    // Narrower than the full dialog of 920 pixels. Centred over this window the dialog would start
    // near (809 - 920) / 2 = -55, left of the screen.
    main.resize(809, 694);
    main.move(0, 0);
    main.show();
    m_form = std::make_unique<TForm3>(&main);
    // Gone before the main window that holds it, also when a check fails.
    const auto release = qScopeGuard([this] {
        // A parent deletes its child widgets, and m_form would then delete the form a second time.
        // Being declared after the main window, the guard runs before that window is destroyed.
        m_c.reset();
        m_form.reset();
    });
    makeControllerFor(m_form.get());
    m_state.extendedFeatures = storedOn;
    const QRect screen = m_form->screen()->availableGeometry();
    // Where the dialog and a margin do not fit, the test can prove nothing, so it is skipped
    // rather than failed.
    if (screen.width() < TForm3::kExtendedSize.width() + 20 || screen.height() < TForm3::kExtendedSize.height() + 40)
        QSKIP("the screen is smaller than the dialog");

    m_form->show();
    // Position and frame size are reliable only once the window system shows the window.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    if (!storedOn) {
        // The small dialog moved to the bottom right, then the full view asked for.
        m_form->move(screen.right() - 340, screen.bottom() - 220);
        QTRY_VERIFY(screen.contains(m_form->frameGeometry()));
        // The small view of 327 by 192 still fits here. On a screen 1024 wide it stands at x =
        // 1023 - 340 = 683, and grown to 920 it would end near 1603 unless it is moved back.
        m_form->ExtendedFeatures->click();
    }
    QCOMPARE(m_form->size(), TForm3::kExtendedSize);
    // Tried repeatedly, because a window system may carry out a move later than the call. On
    // failure the message gives the frame and the screen size.
    QTRY_VERIFY2(screen.contains(m_form->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                          .arg(m_form->frameGeometry().x())
                                                                          .arg(m_form->frameGeometry().y())
                                                                          .arg(m_form->frameGeometry().width())
                                                                          .arg(m_form->frameGeometry().height())
                                                                          .arg(screen.width())
                                                                          .arg(screen.height())));
    // The button's position is relative to its parent, so it is mapped to screen coordinates
    // before the comparison.
    const QRect ok(m_form->BitBtn1->mapToGlobal(QPoint(0, 0)), m_form->BitBtn1->size());
    QVERIFY(screen.contains(ok));
    QTRY_VERIFY_WITH_TIMEOUT(!m_c->readerBusy(), 30000);
    m_form->reject();
}

#ifdef Q_OS_LINUX
// Closing the program ends a reader that hangs instead of waiting for its time-out, both
// while the dialog reads and while a list is made.
void TestNewWorshipListController::closeWhileReaderHangs()
{
    // With exec the sleep takes the shell's place, so ending the started process ends the sleep
    // too, with no child left behind.
    const QString hangs = m_t.write(QStringLiteral("hanging-reader.sh"), "#!/bin/sh\nexec sleep 30\n");
    QVERIFY(QFile::setPermissions(hangs, QFile::permissions(hangs) | QFileDevice::ExeOwner));
    makeController(hangs);
    m_c->FormShow();
    QVERIFY(m_c->readerBusy());
    // Busy, and says with what.
    QCOMPARE(m_form->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(m_form->ReaderStatus->text(), QStringLiteral("De bijbellijst wordt gelezen…"));
    QElapsedTimer t;
    t.start();
    m_c.reset();
    // The script would run for 30 seconds, so finishing within 3 shows that destroying the
    // controller does not wait for it.
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(m_messages.shown.isEmpty());

    makeController(hangs);
    // Does not call FormShow(), whose reading would hang. The fields that a showing and the reader
    // would fill are therefore set by hand.
    m_dialogs.answer = [this](QDialog *) {
        m_form->RadioGroup1->setItems({QStringLiteral("09:00  uur")});
        m_form->RadioGroup1->setItemIndex(0);
        m_form->DateEdit->setText(QStringLiteral("2013-12-25"));
        m_form->BibleFileName->setText(QStringLiteral("NBV.mdb"));
        m_form->BijbelboekCombo1->setEditText(QStringLiteral("Psalmen"));
        m_form->Boek1Nr->setText(QStringLiteral("19"));
        m_form->Schriftlezing1->setText(QStringLiteral("23"));
        m_form->accept();
        return m_form->result();
    };
    // Fires while StartNewWSLClick() is still running, so list making has to keep the event loop
    // going as it waits for the reader. With m_c as context the timer lapses if the controller is
    // gone.
    QTimer::singleShot(300, m_c.get(), [this] { m_c->stop(); });
    const QStringList before = m_t.files(QStringLiteral("data/Admin/WorshipLists"));
    t.restart();
    m_c->StartNewWSLClick();
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join(u'\n')));
    QCOMPARE(m_t.files(QStringLiteral("data/Admin/WorshipLists")), before);
    // Stopping is recorded in the log only: no message box, no new list and no listMade.
    QVERIFY(m_t.read(QStringLiteral("Carrivane.Log")).contains("New worship list not created: the program was closed"));
    QCOMPARE(m_refreshes, 0);
}
#endif

// A shared default document that is no document is told, not only logged.
void TestNewWorshipListController::brokenSharedDocumentShown()
{
    // The elements are never closed, so the file exists but is not well-formed XML.
    m_t.write(QStringLiteral("Dropbox/Carrivane/Kapot.ldt"), "<Lumedra><ListItem>");
    m_state.defaultTemplate = QStringLiteral("Kapot.ldt");
    show();
    QCOMPARE(m_messages.shown.size(), 1);
    // A warning and not an error, since the dialog works without the preview; that picture simply
    // stays empty.
    QCOMPARE(m_messages.shown.first().kind, MsgKind::Warning);
    const QString text = m_messages.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Een standaarddocument van het team kan niet gelezen worden"))
                 && text.contains(QStringLiteral("Kapot.ldt")),
             qPrintable(text));
    QVERIFY(m_form->DefaultLDImagePlaceHolder->pixmap().isNull());
    m_state.defaultTemplate.clear();
}

// A volunteer's screen: 1024x768. On the window system's own screen (under Xvfb) the
// tests take the screen as it is.
int main(int argc, char **argv)
{
    // In the working folder and named relatively: the ":" of a drive letter would end the
    // platform's argument on Windows.
    QTemporaryDir config(QStringLiteral("screen-XXXXXX"));
    // Has to be done before QApplication is constructed, because the platform plugin is chosen and
    // reads its arguments there.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"offscreen") {
        QFile f(config.filePath(QStringLiteral("screen.json")));
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "volunteer", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        // The path is relative to the current folder, which must stay the same until QApplication
        // has read the file.
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QFile::encodeName(QDir::current().relativeFilePath(f.fileName())));
    }
    QApplication app(argc, argv);
    // Declared after the application object and so destroyed before it, which matters because the
    // test still owns a form, and widgets may not outlive QApplication.
    TestNewWorshipListController test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_newworshiplistcontroller.moc"
