/*
 * Tests the service date browser as part of the whole main window, with real clicks on a window
 * that is shown. initTestCase lays out the date folders once, and the test functions then share
 * that one form. Qt Test runs them in the order they are declared, and forwardAndBack and
 * openFirstServiceAndBack start from the date the function before them left on show. Run alone or
 * moved, they would start from another state. The LEDs are updated by calling the timer handler
 * and waiting for its answer.
 */
#include "app/Languages.h"
#include "app/EventLog.h"
#include "app/ui/TForm1.h"
#include "app/ui/widgets/ListBox.h"
#include "dropbox/FolderLayouts.h"
#include "dropbox/ui/TTILed.h"
#include "panels/Calendar.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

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

// Gives the rows from top to bottom with their spaces, which count in the comparisons: folder rows
// are indented by two, file rows are not.
QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// The browser in the main window over the calendar a start on 2013-12-18 lays out.
class TestServiceDateBrowserWindow : public QObject {
    Q_OBJECT

    TempTree m_t;
    FakePlatform m_platform;
    ScriptedMessages m_messages;
    FixedClock m_clock{QDate(2013, 12, 18)};
    // Log and form are made in initTestCase. The form is declared last, so it is destroyed before
    // the log and the other services it was given.
    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<TForm1> m_form;

    QString dates(const QString &rest) const { return m_t.path(QStringLiteral("Dropbox/Coming Sundays/") + rest); }

    // The text must match exactly one row, spaces included. A failed QCOMPARE leaves just this
    // helper; the calling test is marked as failed but runs on.
    void clickRow(const QString &text)
    {
        const auto items = m_form->ZondagListbox->findItems(text, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect r = m_form->ZondagListbox->visualItemRect(items.first());
        QTest::mouseClick(m_form->ZondagListbox->viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_log = std::make_unique<EventLog>(m_t.path(QStringLiteral("Carrivane.Log")), m_clock);
        m_log->ensureExists();
        m_form = std::make_unique<TForm1>(Services{m_platform, m_messages, m_clock, *m_log});
        m_form->CheckropboxSatusTimer->stop(); // ticks are run by hand below
        RunState &s = m_form->state();
        s.dropboxFolder = m_t.mkdir(QStringLiteral("Dropbox"));
        s.texts = english();
        s.dropboxRunning = true;
        s.memberName = QStringLiteral("Anna");
        // Needs the folder and the texts set above, as both are passed in. It makes the date
        // folders, and Welcome.pptx then goes into one of them.
        CreateDropboxfolders(s.dropboxFolder, s.texts, holidayTable(2013), m_clock.today(), m_platform, *m_log);
        m_t.write(QStringLiteral("Dropbox/Coming Sundays/2013-12-22/First Service/Welcome.pptx"), "x");
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void positionsOnTheComingSunday()
    {
        // The search takes the first date folder on or after the given day: from Wednesday
        // 2013-12-18 it lands on Sunday 2013-12-22. That is the earliest one, so going back is
        // disabled.
        m_form->ZoekZondag(0, serviceDateText(m_clock.today()));
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2013-12-22"));
        QCOMPARE(listed(m_form->ZondagListbox), (QStringList{"  Folder: Evening Service", "  Folder: First Service",
                                                             "  Folder: Second Service"}));
        QVERIFY(!m_form->SpeedButton5->isEnabled());
        QVERIFY(m_form->SpeedButton6->isEnabled());
    }

    void forwardAndBack()
    {
        m_form->SpeedButton6->click();
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2013-12-24")); // Christmas Eve, empty
        QVERIFY(listed(m_form->ZondagListbox).isEmpty());
        QVERIFY(m_form->SpeedButton5->isEnabled());
        m_form->SpeedButton5->click();
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2013-12-22"));
        QVERIFY(!m_form->SpeedButton5->isEnabled());
    }

    void openFirstServiceAndBack()
    {
        clickRow(QStringLiteral("  Folder: First Service"));
        QCOMPARE(listed(m_form->ZondagListbox), (QStringList{"  Back ", "Welcome.pptx"}));
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2013-12-22"));

        // The second LED follows the folder on show.
        m_platform.dropboxStatus.insert(dates(QStringLiteral("2013-12-22/First Service")), {true, 4, {}});
        m_form->CheckDropboxSatusTimerTimer(); // answered off the window thread
        // The answer comes back later through the event loop, so the colour is polled; a plain
        // QCOMPARE here could still see the old one.
        QTRY_COMPARE(m_form->TILed2->ledColor(), TLedColor::Red);
        QCOMPARE(m_form->TILed2->toolTip(), QStringLiteral("Dropbox is Sync in Progress"));
        QCOMPARE(m_form->TILed1->ledColor(), TLedColor::Green); // Carrivane/Anna: the default answer

        clickRow(QStringLiteral("  Back "));
        QCOMPARE(listed(m_form->ZondagListbox).first(), QStringLiteral("  Folder: Evening Service"));
        // The date folder itself is on show again and has no status of its own, so the default
        // answer must turn the LED green.
        m_form->CheckDropboxSatusTimerTimer();
        QTRY_COMPARE(m_form->TILed2->ledColor(), TLedColor::Green);
    }

    void forwardIsDisabledOnTheLastSunday()
    {
        // A day that has a folder is found itself. This one is the last, so forward is disabled.
        m_form->ZoekZondag(0, QStringLiteral("2014-06-15"));
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2014-06-15"));
        QVERIFY(!m_form->SpeedButton6->isEnabled());
        QVERIFY(m_form->SpeedButton5->isEnabled());
        m_form->ZoekZondag(0, QStringLiteral("2014-06-16")); // nothing later: unchanged
        QCOMPARE(m_form->Label9->text(), QStringLiteral("Files for: 2014-06-15"));
    }
};

QTEST_MAIN(TestServiceDateBrowserWindow)
#include "tst_servicedatebrowserwindow.moc"
