/*
 * Decides for each timer tick what two status LEDs show, and remembers between ticks which errors
 * were logged and how many ticks to sit out. A tick is either settled at once by plan or yields
 * paths, which askInTurn puts to the client; finish then turns the answers into LED views and
 * starts the pause after a failure. The asking step touches no member, so it can run on another
 * thread while plan and finish, which share the state, stay on one.
 */
#include "dropbox/DropboxLedMonitor.h"

#include "core/MemberFolder.h"
#include "dropbox/DropboxStatus.h"
#include "platform/Paths.h"

namespace carrivane {

TLedColor DropboxLedMonitor::colorFor(const QString &statusName)
{
    if (statusName == QLatin1String("Up to Date"))
        return TLedColor::Green;
    if (statusName == QLatin1String("Sync in Progress"))
        return TLedColor::Red;
    return TLedColor::Yellow;
}

QString DropboxLedMonitor::hintFor(const QString &statusName, const QString &error)
{
    QString hint = QStringLiteral("Dropbox is ") + statusName;
    if (!error.isEmpty())
        hint += QStringLiteral(" (") + error + u')';
    return hint;
}

QString DropboxLedMonitor::memberFolderPath(const QString &dropboxFolder, const QString &memberName)
{
    return carrivane::memberFolderPath(dropboxFolder, memberName);
}

LedView DropboxLedMonitor::show(const DropboxQueryResult &answer, DropboxLedsUpdate &update)
{
    QString error;
    const QString name = TDropbox::StatusName(TDropbox::statusOf(answer, &error));
    // The error text is the key, so a different reason gets its own log line; the hint carries the
    // reason every time.
    if (!error.isEmpty() && !m_reported.contains(error)) {
        m_reported.insert(error);
        update.logLines.append(QStringLiteral("Dropbox status could not be asked: ") + error);
    }
    return {colorFor(name), hintFor(name, error)};
}

DropboxLedsPlan DropboxLedMonitor::plan(const DropboxLedsInput &input)
{
    DropboxLedsPlan plan;
    if (!input.internet) {
        // An empty update still settles the tick: the client is not asked and both LEDs keep what
        // they show.
        plan.now.emplace();
        return plan;
    }
    if (!input.dropboxRunning) {
        const LedView unknown{TLedColor::Yellow, QStringLiteral("Dropbox status is unknown")};
        plan.now = DropboxLedsUpdate{unknown, unknown, {}};
        return plan;
    }
    // Ticks without Internet or Dropbox return earlier and do not use up the pause. After a
    // failure, four ticks find 4, 3, 2 and 1 here, and the fifth asks again.
    if (m_ticksToWait > 0) {
        --m_ticksToWait;
        plan.now.emplace();
        return plan;
    }
    // Answers are matched to LEDs by position, so the member's folder must stay first.
    plan.paths.append(memberFolderPath(input.dropboxFolder, input.memberName));
    if (!input.shownFolder.isEmpty())
        plan.paths.append(input.shownFolder);
    return plan;
}

QList<DropboxQueryResult> DropboxLedMonitor::askInTurn(Platform &platform, const QStringList &paths)
{
    QList<DropboxQueryResult> answers;
    for (const QString &path : paths) {
        answers.append(platform.queryDropboxStatus(path, TDropbox::kTimeoutMs));
        if (!answers.last().ok)
            break;
    }
    return answers;
}

DropboxLedsUpdate DropboxLedMonitor::finish(const QStringList &paths, const QList<DropboxQueryResult> &answers)
{
    DropboxLedsUpdate update;
    if (paths.isEmpty() || answers.isEmpty())
        return update;
    update.led1 = show(answers.first(), update);
    const bool failed = !answers.first().ok || (answers.size() > 1 && !answers.at(1).ok);
    if (!answers.first().ok) {
        // Not asked again in vain: the second LED shares the first one's failure.
        update.led2 = update.led1;
    } else if (paths.size() > 1 && answers.size() > 1) {
        update.led2 = show(answers.at(1), update);
    }
    if (failed)
        m_ticksToWait = kTicksToWaitAfterFailure;
    return update;
}

DropboxLedsUpdate DropboxLedMonitor::tick(Platform &platform, const DropboxLedsInput &input)
{
    DropboxLedsPlan p = plan(input);
    if (p.now)
        return *p.now;
    return finish(p.paths, askInTurn(platform, p.paths));
}

} // namespace carrivane
