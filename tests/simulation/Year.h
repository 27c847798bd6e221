#pragma once

#include "simulation/Program.h"
#include "simulation/World.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace carrivane::sim {

// The team's weeks: members prepare their services at home, store them on a stick or in
// the Dropbox, now and then one takes over another's set; on Sunday the projection PCs
// load them. Faults are drawn from the world's seed.
class Year {
public:
    explicit Year(World &world) : m_w(world) {}

    void run(int weeks);
    QString summary(qint64 elapsedMs, int weeks) const;

private:
    struct Service {
        QDate date;
        int number = 1;
        QString slot;
        QString preparer;    // made the material
        QString responsible; // stores it for Sunday (takes it over when not the preparer)
        QString projectionPc;
        Stick *stick = nullptr;       // the medium; the Dropbox when null
        Service *sameSetAs = nullptr; // the evening shows the morning's set again
        QStringList names;
        QMap<QString, StoredFile> stored;
        QSet<QString> reported;
        bool allReported = false;
    };

    void week(int index, const QDate &monday);
    void monday();
    void session(Pc &p, const std::function<void(Program &)> &work);
    void prepare(Service &s);
    void takeOver(Service &s);
    Program::StoreResult storeWithRetries(Program &prog, Member &m, QStringList names, Stick *stick, bool forSunday);
    void sunday(Service &s);
    void checkService(const Service &s, const Pc &q);
    QStringList makeMaterial(Member &m, Service &s, Program &prog);
    void madeFile(Member &m, const QString &path, const QByteArray &bytes);
    QByteArray randomBytes(qsizetype n, const QByteArray &head = {});
    void damageOnStick(Service &s);
    void renameMemberFolder();
    void at(const QDate &day, int hour, int minute);

    World &m_w;
    QDate m_first;
    QDate m_last;
};

} // namespace carrivane::sim
