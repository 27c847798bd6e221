/*
 * Builds a fixed-size frameless window from labels at absolute positions and fills them in stages.
 * The constructor creates the labels with their fixed texts, a show event adds the version texts,
 * and callers then replace the progress and transfer lines through the two setters.
 */
#include "app/ui/TSplashscreen.h"

#include "app/ScreenMonkey.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace carrivane {

namespace {

// The parent owns the label and deletes it with itself, so the pointers kept in the members are
// not freed separately.
QLabel *splashLabel(QWidget *parent, const char *name, int x, int y, int w, int h = 18)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

} // namespace

TSplashscreen::TSplashscreen(Platform &platform, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_platform(platform)
{
    setObjectName(QStringLiteral("Splashscreen"));
    setFixedSize(464, 309);

    // The picture: the whole window; a click on it hides the splash.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 is created before the text labels because later siblings are stacked above earlier
    // ones; otherwise the picture would cover the texts.
    Image1->setGeometry(0, 0, 464, 309);
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1d3f73, "
                                         "stop:1 #4d86c6); border: 1px solid #10243f;"));
    Image1->installEventFilter(this);

    auto *title = splashLabel(this, "Title", 24, 28, 416, 52);
    title->setText(QStringLiteral("Carrivane"));
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    // A press on the title passes through to Image1 beneath it, whose event filter hides the
    // window.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    Version = splashLabel(this, "Version", 28, 84, 300);
    SplashLabel = splashLabel(this, "SplashLabel", 28, 140, 300);
    SplashLabel->setText(QStringLiteral("Carrivane is starting....."));
    Label1 = splashLabel(this, "Label1", 28, 168, 125);
    Label2 = splashLabel(this, "Label2", 160, 168, 125);
    SMLabel1 = splashLabel(this, "SMLabel1", 28, 204, 200);
    SMLAbel2 = splashLabel(this, "SMLAbel2", 28, 222, 300);
    DropboxStatusLabelLDT = splashLabel(this, "DropboxStatusLabelLDT", 28, 256, 420);
    DropboxStatusLabelData = splashLabel(this, "DropboxStatusLabelData", 28, 276, 420);
    Label1->clear();
    Label2->clear();
    SMLabel1->clear();
}

void TSplashscreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Version->setText(QStringLiteral(" Version: ") + m_platform.programVersion());
    SMLabel1->setText(QStringLiteral("ScreenMonkey"));
    // Looked up on the first show and kept, so a later show repeats the lookup only if it gave an
    // empty text. Before the first show screenMonkeyVersion() is empty.
    if (m_screenMonkeyVersion.isEmpty())
        m_screenMonkeyVersion = installedScreenMonkeyVersion(m_platform);
    SMLAbel2->setText(m_screenMonkeyVersion);
}

void TSplashscreen::setStatus(const QString &text, int width)
{
    SplashLabel->setText(text);
    if (width >= 0)
        SplashLabel->resize(width, SplashLabel->height());
    // repaint() draws at once; update() would wait for the event loop, which does not run while a
    // start-up step is busy.
    SplashLabel->repaint();
}

void TSplashscreen::setDropboxLines(const QString &transfer, const QString &dates)
{
    DropboxStatusLabelLDT->setText(transfer);
    DropboxStatusLabelData->setText(dates);
}

bool TSplashscreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        // Hidden, not deleted, so later setStatus() calls still find living labels.
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace carrivane
