#pragma once

#include "dropbox/LedColor.h"

#include <QFrame>

namespace carrivane {

// The LED indicator: a small panel whose background shows the colour family, lit or dark.
class TTILed : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool LedOn READ ledOn WRITE setLedOn)
    Q_PROPERTY(int LedFadeSpeed READ ledFadeSpeed WRITE setLedFadeSpeed)
    Q_PROPERTY(bool LedSmoothFlash READ ledSmoothFlash WRITE setLedSmoothFlash)
    Q_PROPERTY(int LedDelayBeforeFade READ ledDelayBeforeFade WRITE setLedDelayBeforeFade)
public:
    explicit TTILed(QWidget *parent = nullptr);

    bool ledOn() const { return m_on; }
    void setLedOn(bool on);
    TLedColor ledColor() const { return m_color; }
    void setLedColor(TLedColor c);
    int ledFadeSpeed() const { return m_fadeSpeed; }
    void setLedFadeSpeed(int v) { m_fadeSpeed = static_cast<quint8>(v); }
    bool ledSmoothFlash() const { return m_smoothFlash; }
    void setLedSmoothFlash(bool v) { m_smoothFlash = v; }
    int ledDelayBeforeFade() const { return m_delayBeforeFade; }
    void setLedDelayBeforeFade(int v) { m_delayBeforeFade = v; }

    // The background colour for a colour family, lit or dark.
    static QColor colourFor(TLedColor c, bool on);
    QColor currentColour() const { return colourFor(m_color, m_on); }

private:
    void repaintLed();

    bool m_on = false;
    TLedColor m_color = TLedColor::Green;
    quint8 m_fadeSpeed = 20;
    bool m_smoothFlash = true;
    int m_delayBeforeFade = 100;
};

} // namespace carrivane
