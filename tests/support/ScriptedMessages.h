#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace carrivane {

// A message service for tests: records every message and answers from a script.
class ScriptedMessages final : public MessageService {
public:
    struct Shown {
        MsgKind kind;
        QString text;
        MsgButtons buttons;
        MsgAnswer answer;
        MsgAnswer defaultAnswer; // the button Enter presses
    };

    QList<MsgAnswer> answers; // answers in order; when empty `fallback` is used
    MsgAnswer fallback = MsgAnswer::OK;
    std::function<MsgAnswer(const QString &)> answerFor; // overrides both when set
    QList<Shown> shown;
    int eventRuns = 0;
    std::function<void()> onProcessEvents; // lets a test act "while the window waits"

    QStringList notices;
    bool noticeUp = false;
    bool cancelNotice = false;
    qint64 progressCalls = 0;

    MsgAnswer show(MsgKind kind, const QString &text, MsgButtons buttons, MsgAnswer defaultAnswer) override;
    void processEvents() override;
    void progress(const QString &, qint64, qint64) override { ++progressCalls; }
    void showNotice(const QString &text, bool cancellable) override;
    bool noticeCancelled() const override { return cancelNotice; }
    void hideNotice() override { noticeUp = false; }

    QStringList texts() const;
};

} // namespace carrivane
