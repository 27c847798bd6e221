#pragma once

#include <QObject>

class QSocketNotifier;

namespace carrivane {

// Turns SIGTERM and SIGINT (a logout, a kill, Ctrl+C) into a Qt signal delivered on the
// window thread, so that the program can run its closing steps instead of dying mid-way.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace carrivane
