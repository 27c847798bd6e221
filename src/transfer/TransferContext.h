#pragma once

#include "core/OperationValues.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace carrivane {

class Clock;
class EventLog;
class MessageService;
class Platform;
struct RunState;

// What every transfer step is handed: the run-wide state, the ports, and the folders of the
// operation. One is made per operation, when it starts: its folders are taken from the state
// then (or handed in) and stay what they were while it runs.
struct TransferContext {
    TransferContext(RunState &state, Platform &platform, MessageService &messages, Clock &clock, EventLog &log);
    TransferContext(RunState &state, Platform &platform, MessageService &messages, Clock &clock, EventLog &log,
                    OperationValues values);

    RunState &state;
    Platform &platform;
    MessageService &messages;
    Clock &clock;
    EventLog &log;
    OperationValues values;
};

// How a transfer shows itself in the window; the logic never touches controls.
class TransferView {
public:
    virtual ~TransferView() = default;
    // A bar from `minimum` to `maximum` whole steps, shown.
    virtual void progressStart(int minimum, int maximum)
    {
        Q_UNUSED(minimum);
        Q_UNUSED(maximum);
    }
    // `steps` whole steps past the minimum, plus `done` of `total` bytes of the file now copied.
    virtual void progressPosition(int steps, qint64 done, qint64 total)
    {
        Q_UNUSED(steps);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    virtual void progressEnd() {}
    // Refill the file panels and re-apply their selections.
    virtual void refreshPanels() {}
    // Offer the restore of the backup (after a load).
    virtual void showRestoreButton() {}
};

namespace transferpaths {
// Medium root + "Carrivane" + separator.
QString transferFolder(const QString &mediumRoot);
// Transfer folder + "backup" + separator.
QString backupFolder(const QString &mediumRoot);
// Transfer folder + the program's base name + ".INI".
QString transferIni(const Platform &platform, const QString &mediumRoot);
// The first folder or file from `base` down to `path` (both included, `base` excluded)
// that is a symbolic link, or empty: a transfer never goes through one.
QString linkBelow(const QString &base, const QString &path);
} // namespace transferpaths

// A size for the user: whole KB below a MB, else whole MB (rounded up when it is what is
// needed, down when it is what is free, so that the two never look equal when they are not).
QString sizeText(qint64 bytes, bool roundUp);

// Extension test as the transfers do it: the end of the name, without regard to case.
bool hasExtension(const QString &name, const QString &extension);

} // namespace carrivane
