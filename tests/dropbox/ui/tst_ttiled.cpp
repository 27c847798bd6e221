/*
 * Checks the LED widget's default properties and the colour it shows for each Dropbox status, both
 * dark and lit. The status text goes through DropboxLedMonitor::colorFor into setLedColor, and the
 * outcome is read from the window colour of the palette, so the widget need not be shown or
 * painted.
 */
#include "dropbox/DropboxLedMonitor.h"
#include "dropbox/ui/TTILed.h"

#include <QtTest>

using namespace carrivane;

class TestTTILed : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        TTILed led;
        QCOMPARE(led.size(), QSize(28, 11));
        QCOMPARE(led.property("LedOn").toBool(), false);
        QCOMPARE(led.ledColor(), TLedColor::Green);
        QCOMPARE(led.property("LedFadeSpeed").toInt(), 20);
        QCOMPARE(led.property("LedSmoothFlash").toBool(), true);
        QCOMPARE(led.property("LedDelayBeforeFade").toInt(), 100);
        QCOMPARE(led.palette().color(QPalette::Window), QColor(0x00, 0x64, 0x00)); // dark green
    }

    // The main window's LEDs stay dark: a status shows as dark green, maroon or olive.
    void colourPerStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<QColor>("lit");
        const QColor darkGreen(0x00, 0x64, 0x00), olive(0x80, 0x80, 0x00), maroon(0x80, 0x00, 0x00);
        const QColor lime(0x00, 0xFF, 0x00), yellow(0xFF, 0xFF, 0x00), red(0xFF, 0x00, 0x00);
        QTest::newRow("Up to Date") << "Up to Date" << darkGreen << lime;
        QTest::newRow("Sync in Progress") << "Sync in Progress" << maroon << red;
        // This status and the three below share one pair of colours, so the LED does not tell them
        // apart.
        QTest::newRow("Sync Problem") << "Sync Problem" << olive << yellow;
        QTest::newRow("Not in Dropbox") << "Not in Dropbox" << olive << yellow;
        QTest::newRow("Dropbox not running") << "Dropbox not running" << olive << yellow;
        QTest::newRow("Pipe Error") << "Pipe Error" << olive << yellow;
    }
    void colourPerStatus()
    {
        QFETCH(QString, status);
        QFETCH(QColor, dark);
        QFETCH(QColor, lit);
        TTILed led;
        led.setLedColor(DropboxLedMonitor::colorFor(status));
        QCOMPARE(led.palette().color(QPalette::Window), dark);
        // LedOn alone has to turn the dark shade into the lit one, without another call of
        // setLedColor.
        led.setProperty("LedOn", true);
        QCOMPARE(led.palette().color(QPalette::Window), lit);
    }
};

// A widget needs a QApplication, which this macro creates.
QTEST_MAIN(TestTTILed)
#include "tst_ttiled.moc"
