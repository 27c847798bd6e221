/*
 * Starts the program, allows one running instance per program folder and runs the main window
 * until the event loop ends. The platform comes first because its base name gives the lock and log
 * file names. The services are built before the form that uses them, and the dialogs after it.
 */
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/ui/AppDialogs.h"
#include "app/ui/TForm1.h"
#include "app/ui/TSplashscreen.h"
#include "core/EventLog.h"
#include "platform/Clock.h"
#include "platform/SystemPlatform.h"
#include "widgets/QtDialogHost.h"
#include "widgets/QtMessageService.h"

#include <QApplication>
#include <QTimer>

using namespace carrivane;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title, and the captions are the
    // program's own.
    QApplication::setApplicationName(QStringLiteral("Carrivane"));

    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const std::unique_ptr<Platform> systemPlatform = makeSystemPlatform(programFolder);
    Platform &platform = *systemPlatform;

    QtMessageService messages;
    SingleInstance instance(programFolder + platform.programBaseName() + QStringLiteral(".lock"));
    // Claimed before the log and the windows are made, so a second start leaves without creating
    // either.
    switch (instance.claim()) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::OtherRaised:
        return 0;
    case SingleInstance::Outcome::OtherUnreachable:
        messages.information(QStringLiteral("Carrivane is already running."));
        return 0;
    }

    SystemClock clock;
    EventLog log(programFolder + platform.programBaseName() + QStringLiteral(".Log"), clock);
    platform.setLogSink([&log](const QString &line) { log.WriteLog(line); });

    auto *splash = new TSplashscreen(platform);
    splash->show();
    splash->repaint();
    // The event loop is not running yet, so the splash gets its paint events here.
    QCoreApplication::processEvents();

    QtDialogHost dialogs;
    auto *form1 = new TForm1(Services{platform, messages, clock, log}, dialogs);
    form1->setSplash(splash);
    form1->state().screenMonkeyVersion = splash->screenMonkeyVersion();
    form1->FormCreate();

    createDialogs(form1);

    QObject::connect(&instance, &SingleInstance::activationRequested, form1, [form1] {
        form1->showNormal();
        form1->raise();
        form1->activateWindow();
    });
    // A logout or a kill closes the window properly, so the settings reach the INI.
    TerminationSignals terminate;
    QObject::connect(&terminate, &TerminationSignals::terminationRequested, form1, [form1] {
        form1->close();
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, form1, [form1] { form1->close(); });

    form1->show();
    // A zero timer fires once the event loop runs, so FormShow comes after the window has been
    // shown.
    QTimer::singleShot(0, form1, &TForm1::FormShow);
    const int rc = app.exec();
    // Deleted by hand while the log, clock, messages and dialogs it was built with still exist;
    // they are locals and go when main returns.
    delete form1;
    return rc;
}
