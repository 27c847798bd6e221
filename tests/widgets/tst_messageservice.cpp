/*
 * Tests QtMessageService with real message boxes. Since show blocks until the box is closed, each
 * test queues a timer before the call; it fires in the box's event loop, notes what is on the
 * screen in a Seen and presses a button. The notice works differently: showNotice returns while
 * the box is still up, so that test finds and clicks it directly.
 */
#include "widgets/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace carrivane;

// Needed for these types to be used as columns of test data. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// What the box looked like while it was up, and which button the "user" pressed.
struct Seen {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QPoint position;
    QString defaultButton;
};

// Answers the next modal box by pressing the button with `press` as its text, after
// noting in `seen` what it shows (the timer runs inside the box's own event loop).
void answerNextBox(const QString &press, Seen &seen)
{
    // Waits for the next event loop, which is that of the box, so call this just before show. The
    // Seen is held by reference and must live until the box is closed; the text to press is
    // copied.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.text = box->text();
        seen.icon = box->icon();
        seen.position = box->pos();
        // The ampersand marks the shortcut letter in a caption and is taken out, so that the
        // captions compare as plain words.
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text().remove(u'&');
        // Goes on after the click, so that the captions of the remaining buttons are noted too.
        for (QAbstractButton *b : box->buttons()) {
            const QString t = b->text().remove(u'&');
            seen.buttons << t;
            if (t == press)
                b->click();
        }
    });
}

} // namespace

class TestMessageService : public QObject {
    Q_OBJECT
private slots:
    void boxes_data()
    {
        QTest::addColumn<MsgKind>("kind");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("information OK") << MsgKind::Information << MsgButtons::OK << "OK" << MsgAnswer::OK
                                        << int(QMessageBox::Information) << QStringList{"OK"};
        QTest::newRow("confirmation yes/no answered no")
            << MsgKind::Confirmation << MsgButtons::YesNo << "No" << MsgAnswer::No << int(QMessageBox::Question)
            << QStringList{"Yes", "No"};
        QTest::newRow("warning OK/cancel answered cancel")
            << MsgKind::Warning << MsgButtons::OKCancel << "Cancel" << MsgAnswer::Cancel << int(QMessageBox::Warning)
            << QStringList{"OK", "Cancel"};
        QTest::newRow("error OK/abort answered abort")
            << MsgKind::Error << MsgButtons::OKAbort << "Abort" << MsgAnswer::Abort << int(QMessageBox::Critical)
            << QStringList{"OK", "Abort"};
        QTest::newRow("replace question, yes to all")
            << MsgKind::Confirmation << MsgButtons::YesYesToAllNoCancel << "Yes to All" << MsgAnswer::YesToAll
            << int(QMessageBox::Question) << QStringList{"Yes", "Yes to All", "No", "Cancel"};
        QTest::newRow("plain message") << MsgKind::Plain << MsgButtons::OK << "OK" << MsgAnswer::OK
                                       << int(QMessageBox::NoIcon) << QStringList{"OK"};
    }
    void boxes()
    {
        QFETCH(MsgKind, kind);
        QFETCH(MsgButtons, buttons);
        QFETCH(QString, press);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, icon);
        QFETCH(QStringList, shown);
        QtMessageService service;
        Seen seen;
        answerNextBox(press, seen);
        // Each carriage return must arrive in the box as a line feed, while the tab is kept.
        const MsgAnswer got = service.show(kind, QStringLiteral("First line\rSecond line\r\tThird"), buttons);
        QVERIFY(got == answer);
        QCOMPARE(seen.text, QStringLiteral("First line\nSecond line\n\tThird"));
        QCOMPARE(int(seen.icon), icon);
        // Compared as sets, because the order of the buttons in a message box depends on the
        // platform.
        QCOMPARE(QSet<QString>(seen.buttons.begin(), seen.buttons.end()), QSet<QString>(shown.begin(), shown.end()));
        QCOMPARE(seen.position, QPoint(200, 200));
    }

    void enterPressesTheDefaultAnswer()
    {
        QtMessageService service;
        Seen seen;
        // No caption matches an empty text, so this timer only notes the default button and leaves
        // the box open.
        answerNextBox(QString(), seen);
        // Fires 10 ms later, after the first timer has made its notes, and presses Return on the
        // box itself rather than on a chosen button. The answer No then shows which button was the
        // default.
        QTimer::singleShot(10, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(service.show(MsgKind::Confirmation, QStringLiteral("Go on?"), MsgButtons::YesNo, MsgAnswer::No)
                == MsgAnswer::No);
        QCOMPARE(seen.defaultButton, QStringLiteral("No"));
    }

    void cancellableNotice()
    {
        QtMessageService service;
        service.showNotice(QStringLiteral("Copying\rplease wait"), true);
        QMessageBox *notice = nullptr;
        // The service does not hand out its box, so it is looked up by object name among the
        // visible top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"Notice" && w->isVisible())
                notice = qobject_cast<QMessageBox *>(w);
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Copying\nplease wait"));
        QVERIFY(!service.noticeCancelled());
        notice->button(QMessageBox::Cancel)->click();
        QVERIFY(service.noticeCancelled());
        // The pointer is used once more below, so hiding must leave the box in existence.
        service.hideNotice();
        QVERIFY(!notice->isVisible());
    }
};

QTEST_MAIN(TestMessageService)
#include "tst_messageservice.moc"
