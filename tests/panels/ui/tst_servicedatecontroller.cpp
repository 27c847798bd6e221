/*
 * Tests ServiceDateController and DropboxLedController without the main window, on bare widgets
 * that the test creates and connects itself. A row chosen in the list or a click on a button goes
 * to the date controller, which refills the list and the title; the LED controller is given the
 * date controller so that its second LED can follow the folder on show. The fixture is set up once
 * and shared. Since Qt Test keeps the declared order, forwardAndBack and openFirstServiceAndBack
 * continue from where the function before them stopped.
 */
#include "core/Calendar.h"
#include "core/EventLog.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "dropbox/FolderLayouts.h"
#include "dropbox/ui/DropboxLedController.h"
#include "dropbox/ui/TTILed.h"
#include "panels/ui/ServiceDateController.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "widgets/ListBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

LanguageTexts english()
{
    // The program's own English texts, so the tests follow the tables.
    return languageTable(QStringLiteral("UK"))->texts;
}

// Row order and spaces are kept, so a comparison also checks the sorting and the indent of the
// folder rows.
QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// The browser beside the Dropbox medium, with the LEDs that follow it, over the calendar a
// start on 2013-12-18 lays out.
class TestServiceDateController : public QObject {
    Q_OBJECT

    TempTree m_t;
    FakePlatform m_platform;
    ScriptedMessages m_messages;
    FixedClock m_clock{QDate(2013, 12, 18)};
    std::unique_ptr<EventLog> m_log;
    RunState m_state;
    // Owns the widgets below as their parent, so they need no delete. It can be a plain member
    // because QTEST_MAIN creates the application before the test object.
    QWidget m_window;
    ListBox *m_list = new ListBox(&m_window);
    QLabel *m_title = new QLabel(&m_window);
    QPushButton *m_back = new QPushButton(&m_window);
    QPushButton *m_forward = new QPushButton(&m_window);
    TTILed *m_memberLed = new TTILed(&m_window);
    TTILed *m_shownLed = new TTILed(&m_window);
    // Declared after the window, the state and the log, so both controllers are destroyed while
    // the things they work on still exist. The LED controller, which uses the date controller,
    // goes first.
    std::unique_ptr<ServiceDateController> m_dates;
    std::unique_ptr<DropboxLedController> m_leds;

    QString dates(const QString &rest) const { return m_t.path(QStringLiteral("Dropbox/Coming Sundays/") + rest); }

    // Sends a mouse click to the middle of the one row with this exact text. The row needs a place
    // on screen, so the window must be shown before this is called.
    void clickRow(const QString &text)
    {
        const auto items = m_list->findItems(text, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect r = m_list->visualItemRect(items.first());
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_log = std::make_unique<EventLog>(m_t.path(QStringLiteral("Carrivane.Log")), m_clock);
        m_log->ensureExists();
        const Services services{m_platform, m_messages, m_clock, *m_log};
        RunState &s = m_state;
        s.dropboxFolder = m_t.mkdir(QStringLiteral("Dropbox"));
        s.texts = english();
        s.dropboxRunning = true;
        s.memberName = QStringLiteral("Anna");
        // The date controller must be made before the LED controller, which takes a reference to
        // it.
        m_dates = std::make_unique<ServiceDateController>(ServiceDateControls{m_list, m_title, m_back, m_forward},
                                                          services, m_state);
        m_leds = std::make_unique<DropboxLedController>(m_memberLed, m_shownLed, services, m_state, *m_dates);
        // These connections do here what the surrounding window would do. Without them clicks and
        // keys would reach the widgets but change nothing in the browser.
        connect(m_list, &ListBox::chosen, m_dates.get(), &ServiceDateController::ZondagListboxClick);
        connect(m_back, &QPushButton::clicked, m_dates.get(), &ServiceDateController::SpeedButton5Click);
        connect(m_forward, &QPushButton::clicked, m_dates.get(), &ServiceDateController::SpeedButton6Click);
        // Comes after the folder and the texts are set, since it builds the date folders from
        // them. The two files are added afterwards and give two services different contents, so
        // the tests can tell which one was opened.
        CreateDropboxfolders(s.dropboxFolder, s.texts, holidayTable(2013), m_clock.today(), m_platform, *m_log);
        m_t.write(QStringLiteral("Dropbox/Coming Sundays/2013-12-22/First Service/Welcome.pptx"), "x");
        m_t.write(QStringLiteral("Dropbox/Coming Sundays/2013-12-22/Second Service/Sermon.pptx"), "x");
        // The window has no layout, so the list gets its size by hand; its rows need the room to
        // be clicked.
        m_list->setGeometry(0, 0, 213, 150);
        m_window.resize(300, 200);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void positionsOnTheComingSunday()
    {
        // There is no folder for Wednesday 2013-12-18, so the next date is taken, Sunday
        // 2013-12-22. Nothing lies before it, hence the disabled back button.
        m_dates->ZoekZondag(0, serviceDateText(m_clock.today()));
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2013-12-22"));
        QCOMPARE(listed(m_list),
                 (QStringList{"  Folder: Evening Service", "  Folder: First Service", "  Folder: Second Service"}));
        QVERIFY(!m_back->isEnabled());
        QVERIFY(m_forward->isEnabled());
    }

    void forwardAndBack()
    {
        m_forward->click();
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2013-12-24")); // Christmas Eve, empty
        // A date without service folders gives an empty list, without even a Back row.
        QVERIFY(listed(m_list).isEmpty());
        QVERIFY(m_back->isEnabled());
        m_back->click();
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2013-12-22"));
        QVERIFY(!m_back->isEnabled());
    }

    void openFirstServiceAndBack()
    {
        clickRow(QStringLiteral("  Folder: First Service"));
        QCOMPARE(listed(m_list), (QStringList{"  Back ", "Welcome.pptx"}));
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2013-12-22"));

        // The second LED follows the folder on show.
        m_platform.dropboxStatus.insert(dates(QStringLiteral("2013-12-22/First Service")), {true, 4, {}});
        m_leds->CheckDropboxSatusTimerTimer(); // answered off the window thread
        // The handler returns before the answer is in, so the test polls while the event loop
        // delivers it.
        QTRY_COMPARE(m_shownLed->ledColor(), TLedColor::Red);
        QCOMPARE(m_shownLed->toolTip(), QStringLiteral("Dropbox is Sync in Progress"));
        QCOMPARE(m_memberLed->ledColor(), TLedColor::Green); // Carrivane/Anna: the default answer

        clickRow(QStringLiteral("  Back "));
        QCOMPARE(listed(m_list).first(), QStringLiteral("  Folder: Evening Service"));
        // After going back the LED must follow to the date folder, for which no status was
        // entered, and so turn green.
        m_leds->CheckDropboxSatusTimerTimer();
        QTRY_COMPARE(m_shownLed->ledColor(), TLedColor::Green);
    }

    // The list opens what the keyboard chooses, as a Windows list box clicks on it: a move
    // to another entry, or Enter on the current one. Code moving the current entry opens nothing.
    void keyboardOpensEntries()
    {
        // Starts from a known list instead of the one the last test left: row 0 Evening Service,
        // row 1 First Service, row 2 Second Service.
        m_dates->ZoekZondag(0, QStringLiteral("2013-12-22"));
        m_list->setCurrentRow(1);
        // Three rows mean the date is still on show. An opened service would begin with Back: two
        // rows for First Service, with its one file.
        QCOMPARE(listed(m_list).size(), 3);

        // Moves from row 1 to row 2 and so opens Second Service, recognised by Sermon.pptx.
        QTest::keyClick(m_list, Qt::Key_Down);
        QCOMPARE(listed(m_list), (QStringList{"  Back ", "Sermon.pptx"}));

        // Row 0 is now Back. Setting it from code does nothing yet; it is the Return key that goes
        // back to the date.
        m_list->setCurrentRow(0);
        QTest::keyClick(m_list, Qt::Key_Return);
        QCOMPARE(listed(m_list).first(), QStringLiteral("  Folder: Evening Service"));

        // Up on the first entry moves nowhere; Enter without a current entry chooses nothing.
        m_list->setCurrentRow(0);
        QTest::keyClick(m_list, Qt::Key_Up);
        QCOMPARE(listed(m_list).size(), 3);
        // Row -1 clears the current entry. Key_Enter is the keypad key, so both Enter keys are
        // covered in this test.
        m_list->setCurrentRow(-1);
        QTest::keyClick(m_list, Qt::Key_Enter);
        QCOMPARE(listed(m_list).size(), 3);
    }

    void forwardIsDisabledOnTheLastSunday()
    {
        // The last date folder is matched by its own date. The day after it finds nothing, and the
        // browser must then keep this date and not go blank.
        m_dates->ZoekZondag(0, QStringLiteral("2014-06-15"));
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2014-06-15"));
        QVERIFY(!m_forward->isEnabled());
        QVERIFY(m_back->isEnabled());
        m_dates->ZoekZondag(0, QStringLiteral("2014-06-16")); // nothing later: unchanged
        QCOMPARE(m_title->text(), QStringLiteral("Files for: 2014-06-15"));
    }
};

QTEST_MAIN(TestServiceDateController)
#include "tst_servicedatecontroller.moc"
