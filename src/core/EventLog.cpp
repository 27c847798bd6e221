/*
 * Appends time-stamped lines to a log file and cuts the file down to its latest runs, which are
 * told apart by banner lines. Every change to the file first asks files::beforeChange() or goes
 * through files::writeAtomically(), and failures come back as false.
 */
#include "core/EventLog.h"

#include "core/IniFile.h"
#include "platform/AnsiCodec.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFile>

namespace carrivane {

EventLog::EventLog(QString path, const Clock &clock) : m_path(std::move(path)), m_clock(clock) {}

bool EventLog::ensureExists()
{
    if (files::exists(m_path))
        return true;
    QFile f(paths::resolve(m_path));
    // Opening with WriteOnly empties a file that exists, so the existence test above must come
    // first.
    if (files::beforeChange(files::Change::Create, f.fileName()) != 0 || !f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    return true;
}

QString EventLog::formatLine(const QString &text) const
{
    // Fixed forms, whatever the system's locale says.
    const QDateTime now = m_clock.now();
    return IniFile::formatDate(now.date()) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss")) + u' ' + text;
}

bool EventLog::WriteLog(const QString &text)
{
    QFile f(paths::resolve(m_path));
    // One event, one line: message texts break their lines with CR.
    QString oneLine = text;
    // The pair goes first so that it leaves one blank: "a\r\nb" becomes "a b", not "a  b".
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    const QByteArray line = ansiEncode(formatLine(oneLine) + QLatin1String("\r\n"));
    bool ok = files::beforeChange(files::Change::Write, f.fileName()) == 0
              && f.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok)
        ok = f.write(line) == line.size();
    // QFile buffers, so a full disk may show up only at the flush; without it the line would count
    // as written.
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
    QStringList kept;
    int running = 0;
    for (const QString &l : lines) {
        if (l.contains(banner))
            ++running;
        // The banner is counted before this test, so a kept run includes its own banner. With n =
        // 7, lines are kept from the third banner on, and text before the first banner is dropped.
        if (running > n - 5)
            kept.append(l);
    }
    // Through a temporary file renamed into place: a failure leaves the old log whole.
    return files::writeAtomically(m_path, ansiEncode(joinLinesCrLf(kept)));
}

} // namespace carrivane
