// Stand-in for the Linux Dropbox client, for the demo: answers the command socket with one
// status word for every path. Built as "dropbox" so the program sees a Dropbox process.
//   dropbox --socket <path> [--status <word>]

#include "support/DropboxStandIn.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalServer>
#include <QTextStream>
#include <QTimer>

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dropbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dropbox command-socket stand-in"));
    parser.addHelpOption();
    const QCommandLineOption socketOption(QStringLiteral("socket"), QStringLiteral("Socket file to listen on."),
                                          QStringLiteral("path"));
    const QCommandLineOption statusOption(QStringLiteral("status"),
                                          QStringLiteral("Status word for every path (default \"up to date\")."),
                                          QStringLiteral("word"), QStringLiteral("up to date"));
    parser.addOption(socketOption);
    parser.addOption(statusOption);
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(socketOption) || parser.value(socketOption).isEmpty()) {
        err << "usage: dropbox --socket <path> [--status <word>]\n";
        return 2;
    }

    auto state = std::make_shared<carrivane::test::DropboxStandInState>();
    state->defaultStatus = parser.value(statusOption);
    carrivane::test::DropboxStandInServer server(state);
    const QString socketPath = parser.value(socketOption);
    if (!server.listen(socketPath)) {
        err << "dropbox: cannot listen on " << socketPath << ": " << server.errorString() << "\n";
        return 1;
    }

    // Leave no socket file behind when stopped the ordinary way.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [] {
        if (g_stop)
            QCoreApplication::quit();
    });
    poll.start(100);

    QTextStream(stdout) << "dropbox: listening on " << socketPath << " with status \"" << state->defaultStatus << "\""
                        << Qt::endl;
    const int rc = app.exec();
    QLocalServer::removeServer(socketPath);
    return rc;
}
