/*
 * Appends time-stamped lines to a text log and cuts the log down to its last five runs, a run
 * starting at a line that holds the banner text. Each write opens, flushes and closes the file
 * itself, so no handle stays open between calls. A failed write is counted and reported to the
 * caller.
 */
#include "app/EventLog.h"

#include "app/IniFile.h"
#include "platform/AnsiCodec.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace carrivane {

EventLog::EventLog(QString path, const Clock &clock) : m_path(std::move(path)), m_clock(clock) {}

bool EventLog::ensureExists()
{
    // Opening with WriteOnly alone empties a file, so an existing log must be left before that
    // point.
    if (files::exists(m_path))
        return true;
    QFile f(paths::resolve(m_path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    return true;
}

QString EventLog::formatLine(const QString &text) const
{
    // Fixed forms, whatever the system's locale says.
    const QDateTime now = m_clock.now();
    return IniFile::formatDate(now.date()) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss")) + u' '
           + text;
}

bool EventLog::WriteLog(const QString &text)
{
    QFile f(paths::resolve(m_path));
    const QByteArray line = ansiEncode(formatLine(text) + QLatin1String("\r\n"));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok)
        ok = f.write(line) == line.size();
    // write may only have filled the buffer; the line counts as written once flush succeeds too.
    if (ok)
        ok = f.flush();
    f.close();
    if (!ok)
        ++m_failedWrites;
    return ok;
}

bool EventLog::Reducelogsize()
{
    QByteArray bytes;
    if (!files::readAll(m_path, bytes))
        return false;
    const QStringList lines = splitLines(ansiDecode(bytes));
    const QLatin1String banner(kBanner);
    int n = 0;
    for (const QString &l : lines)
        if (l.contains(banner))
            ++n;
    if (n <= 5)
        return true;
    // With 7 banners, lines are kept once running passes 2: from the third banner on, which leaves
    // five runs.
    QStringList kept;
    int running = 0;
    for (const QString &l : lines) {
        if (l.contains(banner))
            ++running;
        if (running > n - 5)
            kept.append(l);
    }
    // Write beside the log, then put it in place: a failure leaves the old log whole.
    const QString tmp = paths::folderPartOf(m_path) + QFileInfo(m_path).completeBaseName() + QLatin1String(".Tmp");
    QFile t(paths::resolve(tmp));
    const QByteArray out = ansiEncode(joinLinesCrLf(kept));
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate) || t.write(out) != out.size() || !t.flush()) {
        t.close();
        t.remove();
        return false;
    }
    // Windows does not rename a file that is still open here.
    t.close();
    return files::rename(tmp, m_path, true);
}

} // namespace carrivane
