#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace carrivane {

// Keeps the program to one running copy per program folder. The first copy holds a lock
// beside the program and listens; a second copy finds the lock taken, asks the first to
// come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,            // this is the running copy
        OtherRaised,      // another copy runs and was asked to come to the front
        OtherUnreachable, // another copy holds the lock but did not answer
    };

    // `lockPath`: the lock file beside the program.
    explicit SingleInstance(QString lockPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    Outcome claim();

Q_SIGNALS:
    // A second copy was started; bring the window to the front.
    void activationRequested();

private:
    QString serverName() const;

    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace carrivane
