/*
 * Draws an LED as a small sunken panel filled with one colour. The setters for the lit state and
 * the colour family store their value and then refresh the palette, from which Qt paints the
 * background.
 */
#include "dropbox/ui/TTILed.h"

namespace carrivane {

TTILed::TTILed(QWidget *parent) : QFrame(parent)
{
    setFixedSize(28, 11);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without this Qt would not fill the panel with the palette's Window colour.
    setAutoFillBackground(true);
    repaintLed();
}

QColor TTILed::colourFor(TLedColor c, bool on)
{
    switch (c) {
    case TLedColor::Green:
        return on ? QColor(0x00, 0xFF, 0x00) : QColor(0x00, 0x64, 0x00); // lime / dark green
    case TLedColor::Yellow:
        return on ? QColor(0xFF, 0xFF, 0x00) : QColor(0x80, 0x80, 0x00); // yellow / olive
    case TLedColor::Red:
        return on ? QColor(0xFF, 0x00, 0x00) : QColor(0x80, 0x00, 0x00); // red / maroon
    }
    return {};
}

void TTILed::setLedOn(bool on)
{
    m_on = on;
    repaintLed();
}

void TTILed::setLedColor(TLedColor c)
{
    m_color = c;
    repaintLed();
}

void TTILed::repaintLed()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, currentColour());
    setPalette(p);
    update();
}

} // namespace carrivane
