#pragma once

#include <QString>
#include <QtGlobal>

namespace carrivane {

// Icons of the message boxes the program shows.
enum class MsgKind { Plain, Information, Warning, Confirmation, Error };

// Button sets the program uses.
enum class MsgButtons {
    OK,
    OKCancel,
    OKAbort,
    YesNo,
    YesNoCancel,
    YesYesToAllNoCancel, // replace questions of CopyDir
    None                 // a notice without buttons; see showNotice
};

enum class MsgAnswer { None, OK, Cancel, Abort, Yes, No, YesToAll };

// Port to message boxes, questions, progress and the event loop. Every message box of
// the program goes through here; a message text uses "\r" for its line breaks.
class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows a modal message (top left at 200, 200 where the window system allows) and
    // returns the button pressed. `defaultAnswer` is the button that Enter presses.
    virtual MsgAnswer show(MsgKind kind, const QString &text, MsgButtons buttons,
                           MsgAnswer defaultAnswer = MsgAnswer::None) = 0;

    // Lets pending window events run once (timers, repaints, clicks).
    virtual void processEvents() = 0;

    // A progress hook for long single steps (a large copy): `done` of `total` units of the
    // item named. Called often; must be cheap. Default: nothing.
    virtual void progress(const QString &item, qint64 done, qint64 total)
    {
        Q_UNUSED(item);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }

    // A notice that stays up without buttons until hideNotice (or until the user presses
    // its Cancel button when `cancellable`). Returns false once the user cancelled.
    virtual void showNotice(const QString &text, bool cancellable)
    {
        Q_UNUSED(text);
        Q_UNUSED(cancellable);
    }
    virtual bool noticeCancelled() const { return false; }
    virtual void hideNotice() {}

    // Convenience forms.
    void information(const QString &text) { show(MsgKind::Information, text, MsgButtons::OK, MsgAnswer::OK); }
    void plain(const QString &text) { show(MsgKind::Plain, text, MsgButtons::OK, MsgAnswer::OK); }
};

} // namespace carrivane
