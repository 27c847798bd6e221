#pragma once

#include <QWidget>

class QLabel;

namespace carrivane {

class Platform;

// The start-up picture with the progress line and the version and status lines. Shown
// before the main window exists; the main window closes and frees it at the end of its
// start-up.
class TSplashscreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashscreen(Platform &platform, QWidget *parent = nullptr);

    QLabel *Image1, *Label1, *Label2, *SMLabel1, *SMLAbel2, *Version, *SplashLabel, *DropboxStatusLabelLDT,
        *DropboxStatusLabelData;

    // The progress line; a width of -1 keeps the current one.
    void setStatus(const QString &text, int width = -1);
    void setDropboxLines(const QString &transfer, const QString &dates);
    // "Version: a.b.c.d" or "Not installed.", as determined when the splash was shown.
    QString screenMonkeyVersion() const { return m_screenMonkeyVersion; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Platform &m_platform;
    QString m_screenMonkeyVersion;
};

} // namespace carrivane
