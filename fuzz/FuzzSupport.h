#pragma once

// What every fuzz target shares: the check of its property, the Qt application object, a
// scratch folder for the parsers that read files, and the input split into fields.

#include "platform/FileOps.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace carrivane::fuzz {

// A broken property stops the run like a crash, with the input kept as its reproducer.
[[noreturn]] inline void violated(const char *property, const QString &detail)
{
    std::fprintf(stderr, "PROPERTY VIOLATED: %s\n%s\n", property, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::carrivane::fuzz::violated(#condition, (detail));                                                         \
    } while (false)

// Once per process, before the first input.
inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    // The files the targets write are thrown away: nothing needs forcing to a device.
    files::testing::setSyncCall([](int) { return 0; });
}

// A folder for the files of one run, in memory where the system offers it.
inline const QString &scratch()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        auto d = std::make_unique<QTemporaryDir>((QDir(shm).exists() ? shm : QDir::tempPath())
                                                 + QStringLiteral("/carrivane-fuzz-XXXXXX"));
        if (!d->isValid())
            violated("a scratch folder", d->path());
        return d;
    }();
    static const QString path = dir->path() + u'/';
    return path;
}

// The input as fields, each ended by a line feed; what is left after the last one is the
// rest (a file's bytes, most of the time).
class Fields {
public:
    Fields(const std::uint8_t *data, std::size_t size) : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
    }

    QByteArrayView next()
    {
        const qsizetype nl = m_bytes.indexOf('\n', m_at);
        const qsizetype end = nl < 0 ? m_bytes.size() : nl;
        const QByteArrayView field = m_bytes.sliced(m_at, end - m_at);
        m_at = nl < 0 ? m_bytes.size() : nl + 1;
        return field;
    }
    QByteArrayView rest() const { return m_bytes.sliced(m_at); }
    bool atEnd() const { return m_at >= m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// Text of a field: UTF-8, or UTF-16LE after a first byte 0x01 (so that lone surrogates and
// every other 16-bit unit can be reached).
inline QString textOf(QByteArrayView field)
{
    if (field.startsWith('\x01')) {
        const QByteArrayView raw = field.sliced(1);
        QString out;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            out += QChar(char16_t(quint8(raw.at(i)) | (quint8(raw.at(i + 1)) << 8)));
        return out;
    }
    return QString::fromUtf8(field);
}

// Writes `bytes` to `name` in the scratch folder; the full path.
inline QString scratchFile(const QString &name, QByteArrayView bytes)
{
    const QString path = scratch() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        violated("a scratch file", path);
    return path;
}

} // namespace carrivane::fuzz

// The start of a target that needs Qt and nothing more before its first input.
#define FUZZ_STARTS_QT_ONLY()                                                                                          \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                               \
    {                                                                                                                  \
        carrivane::fuzz::startQt();                                                                                    \
        return 0;                                                                                                      \
    }
