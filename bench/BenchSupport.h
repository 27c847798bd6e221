#pragma once

// What the benchmarks share: options, test data, the baselines' commands and the caches.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace carrivane::bench {

constexpr qint64 kMiB = 1024 * 1024;

// "--name value" options, "--no-..." and "--quiet-..." flags, and one free argument, the
// work folder.
class Options {
public:
    Options(int argc, char **argv)
    {
        for (int i = 1; i < argc; ++i)
            m_args << QString::fromLocal8Bit(argv[i]);
    }
    qint64 number(const char *name, qint64 def) const
    {
        const qsizetype i = m_args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < m_args.size() ? m_args.at(i + 1).toLongLong() : def;
    }
    bool flag(const char *name) const { return m_args.contains(QLatin1String(name)); }
    QString folder() const
    {
        for (qsizetype i = 0; i < m_args.size(); ++i) {
            if (m_args.at(i).startsWith(QLatin1String("--"))) {
                if (!m_args.at(i).startsWith(QLatin1String("--no-"))
                    && !m_args.at(i).startsWith(QLatin1String("--quiet-")))
                    ++i; // its value
                continue;
            }
            return m_args.at(i);
        }
        return QDir::tempPath();
    }

private:
    QStringList m_args;
};

inline QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (qsizetype i = 0; i + 4 <= b.size(); i += 4) {
        const quint32 v = rng.generate();
        std::memcpy(b.data() + i, &v, 4);
    }
    return b;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

inline void writeRandomFile(const QString &path, qint64 size, quint32 seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    const QByteArray chunk = randomBytes(std::min<qint64>(size, 4 * kMiB), seed);
    for (qint64 left = size; left > 0; left -= chunk.size())
        f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
}

// Seconds the command took; the run ends when it fails.
inline double timeCommand(const QString &program, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

// `sync -f` of the folder's file system: everything written to it forced to the disk at
// once, as the engine does at the end of a store or load.
inline double timeSync(const QString &folder)
{
    return timeCommand(QStringLiteral("sync"), {QStringLiteral("-f"), folder});
}

inline bool canDropCaches()
{
    return ::geteuid() == 0 && QFileInfo(QStringLiteral("/proc/sys/vm/drop_caches")).isWritable();
}

// Every step starts from the disk, not from memory.
inline void dropCaches()
{
    timeCommand(QStringLiteral("sync"), {});
    if (!canDropCaches())
        return;
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (f.open(QIODevice::WriteOnly))
        f.write("3\n");
}

inline long peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Processor time of the calling thread, in milliseconds: on a machine whose cores other
// programs share, the part of a wall-clock time that was this thread's own work.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The median of a few timings: the machine is shared, a single run says little.
inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

} // namespace carrivane::bench
