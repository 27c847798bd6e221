#pragma once

// A window's control by its object name, as the team knows it ("SpeedButton1", "Timer1").
// Header only: it needs Qt Widgets, which the shared support library does not.

#include <QByteArray>
#include <QMainWindow>
#include <QString>

namespace carrivane::test {

// The window's own menu items and timers come first, then the client area, then the rest
// (the dialogs reuse names such as "RadioGroup1"). A missing control ends the test run.
template <typename T>
T *control(const QWidget &window, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    T *found = window.findChild<T *>(objectName, Qt::FindDirectChildrenOnly);
    if (const auto *main = qobject_cast<const QMainWindow *>(&window); !found && main && main->centralWidget())
        found = main->centralWidget()->findChild<T *>(objectName);
    if (!found)
        found = window.findChild<T *>(objectName);
    if (!found)
        qFatal("no control %s of the type asked for in %s", name, qPrintable(window.objectName()));
    return found;
}

} // namespace carrivane::test
