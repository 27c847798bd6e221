/*
 * Shows modal message boxes and a notice that does not block, and runs window events during long
 * work. show() turns the kind into an icon and the button set into a list of definitions, runs the
 * box, and maps the clicked button back to an answer. At most one notice is up at a time;
 * cancelling it sets a flag for the work to poll, and a click gets that far only while events run,
 * which is what progress() and processEvents() are for.
 */
#include "widgets/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace carrivane {

namespace {

constexpr QPoint kMessagePosition(200, 200);

QMessageBox::Icon iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain:
        return QMessageBox::NoIcon;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

struct ButtonDef {
    MsgAnswer answer;
    QMessageBox::StandardButton standard; // NoButton: a custom button with `text`
    const char *text;
};

QList<ButtonDef> buttonsFor(MsgButtons set)
{
    switch (set) {
    case MsgButtons::OK:
        return {{MsgAnswer::OK, QMessageBox::Ok, nullptr}};
    case MsgButtons::OKCancel:
        return {{MsgAnswer::OK, QMessageBox::Ok, nullptr}, {MsgAnswer::Cancel, QMessageBox::Cancel, nullptr}};
    case MsgButtons::OKAbort:
        return {{MsgAnswer::OK, QMessageBox::Ok, nullptr}, {MsgAnswer::Abort, QMessageBox::Abort, nullptr}};
    case MsgButtons::YesNo:
        return {{MsgAnswer::Yes, QMessageBox::Yes, nullptr}, {MsgAnswer::No, QMessageBox::No, nullptr}};
    case MsgButtons::YesNoCancel:
        return {{MsgAnswer::Yes, QMessageBox::Yes, nullptr},
                {MsgAnswer::No, QMessageBox::No, nullptr},
                {MsgAnswer::Cancel, QMessageBox::Cancel, nullptr}};
    case MsgButtons::YesYesToAllNoCancel:
        return {{MsgAnswer::Yes, QMessageBox::Yes, nullptr},
                {MsgAnswer::YesToAll, QMessageBox::YesToAll, nullptr},
                {MsgAnswer::No, QMessageBox::No, nullptr},
                {MsgAnswer::Cancel, QMessageBox::Cancel, nullptr}};
    case MsgButtons::None:
        return {};
    }
    return {};
}

} // namespace

// Started here because elapsed() means nothing on a timer that never ran, and progress() asks it
// on its first call.
QtMessageService::QtMessageService() { m_sinceEvents.start(); }

QtMessageService::~QtMessageService()
{
    // The notice may have a window as its parent, which deletes it along with itself; the QPointer
    // is null then.
    if (m_notice)
        m_notice->deleteLater();
}

QString QtMessageService::displayText(const QString &text)
{
    QString t = text;
    // Pairs go first: replacing single "\r" before them would turn "a\r\nb" into two line breaks
    // instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

MsgAnswer QtMessageService::show(MsgKind kind, const QString &text, MsgButtons buttons, MsgAnswer defaultAnswer)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QStringLiteral("Carrivane"));
    box.setIcon(iconFor(kind));
    box.setText(displayText(text));
    // Under the default format Qt guesses, and a text containing something like "<b>" could be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);

    QHash<QAbstractButton *, MsgAnswer> answers;
    QList<ButtonDef> defs = buttonsFor(buttons);
    if (defs.isEmpty())
        defs = buttonsFor(MsgButtons::OK); // a modal box needs a way out
    for (const ButtonDef &d : defs) {
        QAbstractButton *b = box.addButton(d.standard);
        answers.insert(b, d.answer);
        // An answer outside the set, such as None, matches no button and leaves the default to Qt.
        if (d.answer == defaultAnswer)
            box.setDefaultButton(static_cast<QPushButton *>(b));
    }
    box.move(kMessagePosition);
    box.exec();
    // Closing the box with Escape or its close button answers like its escape button.
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return MsgAnswer::None;
    return answers.value(clicked, MsgAnswer::None);
}

void QtMessageService::processEvents() { QCoreApplication::processEvents(); }

void QtMessageService::progress(const QString &, qint64, qint64)
{
    // A long copy keeps the windows alive without paying for an event run on every chunk.
    if (m_sinceEvents.elapsed() >= 50) {
        QCoreApplication::processEvents();
        // Restarted after the events have run, so their own time does not count: if handlers took
        // 80 ms, the next chunk would otherwise run events again at once.
        m_sinceEvents.restart();
    }
}

void QtMessageService::showNotice(const QString &text, bool cancellable)
{
    // The old notice goes first, with its connections cut, so it can no longer raise the flag that
    // is reset next.
    hideNotice();
    m_cancelled = false;
    auto *box = new QMessageBox(QApplication::activeWindow());
    box->setObjectName(QStringLiteral("Notice"));
    box->setWindowTitle(QStringLiteral("Carrivane"));
    box->setIcon(QMessageBox::Information);
    box->setText(displayText(text));
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(cancellable ? QMessageBox::Cancel : QMessageBox::NoButton);
    box->setWindowModality(Qt::NonModal);
    // The flag is set by these two handlers and cleared only by the next showNotice(), so it can
    // still be read after hideNotice().
    QObject::connect(box, &QMessageBox::buttonClicked, box, [this] { m_cancelled = true; });
    QObject::connect(box, &QMessageBox::rejected, box, [this] { m_cancelled = true; });
    box->move(kMessagePosition);
    box->show();
    m_notice = box;
    // show() only schedules the painting; without an event run here the notice could stay blank
    // while the caller works.
    QCoreApplication::processEvents();
}

void QtMessageService::hideNotice()
{
    if (!m_notice)
        return;
    QMessageBox *box = m_notice;
    m_notice = nullptr;
    box->disconnect();
    box->hide();
    // Deletion waits for the event loop, since the box may still be in the middle of handling an
    // event.
    box->deleteLater();
}

} // namespace carrivane
