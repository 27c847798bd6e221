/*
 * Picks the answer to a message from the callback, then the queue, then the fallback, and logs it
 * with the message for texts() to list.
 */
#include "support/ScriptedMessages.h"

namespace carrivane {

MsgAnswer ScriptedMessages::show(MsgKind kind, const QString &text, MsgButtons buttons, MsgAnswer defaultAnswer)
{
    MsgAnswer a;
    if (answerFor)
        a = answerFor(text);
    else if (!answers.isEmpty())
        a = answers.takeFirst();
    else
        a = fallback;
    // Appended after the answer is chosen, so answerFor finds just the earlier messages in
    // `shown`.
    shown.append({kind, text, buttons, a, defaultAnswer});
    return a;
}

void ScriptedMessages::processEvents()
{
    ++eventRuns;
    if (onProcessEvents)
        onProcessEvents();
}

void ScriptedMessages::showNotice(const QString &text, bool)
{
    notices.append(text);
    noticeUp = true;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out.append(s.text);
    return out;
}

} // namespace carrivane
