#pragma once

#include "platform/MessageService.h"

#include <QElapsedTimer>
#include <QPointer>

class QMessageBox;
class QWidget;

namespace carrivane {

// The program's message boxes: top left at (200, 200), "\r" as line breaks, the title of
// the program, the icon of the kind and the buttons of the set.
class QtMessageService final : public MessageService {
public:
    QtMessageService();
    ~QtMessageService() override;

    MsgAnswer show(MsgKind kind, const QString &text, MsgButtons buttons,
                   MsgAnswer defaultAnswer = MsgAnswer::None) override;
    void processEvents() override;
    void progress(const QString &item, qint64 done, qint64 total) override;
    void showNotice(const QString &text, bool cancellable) override;
    bool noticeCancelled() const override { return m_cancelled; }
    void hideNotice() override;

    // The texts as the boxes show them.
    static QString displayText(const QString &text);

private:
    QPointer<QMessageBox> m_notice;
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents;
};

} // namespace carrivane
