#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QActionGroup;
class QWidget;

namespace carrivane {

// The window's one operation at a time. Store, load, restore, cleanup, import, the
// open-documents copy and the worship-list generation run window events while they work;
// while one runs, the guarded controls are disabled so that nothing starts a second one or
// changes a value the running one uses, and enabled again when it ends.
class OperationMode : public QObject {
    Q_OBJECT
public:
    enum class Kind { Store, Load, Restore, Cleanup, Import, OpenDocuments, WorshipList };

    // The running operation: it ends when the scope does. A refused scope is false.
    class Scope {
    public:
        Scope() = default;
        Scope(Scope &&other) noexcept;
        Scope &operator=(Scope &&other) noexcept;
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ~Scope() { end(); }
        explicit operator bool() const { return m_mode != nullptr; }
        // Ends the operation before the scope does.
        void end();

    private:
        friend class OperationMode;
        explicit Scope(OperationMode *mode) : m_mode(mode) {}
        OperationMode *m_mode = nullptr;
    };

    explicit OperationMode(QObject *parent = nullptr);

    // Starts `kind`, or refuses (a false scope) while another runs.
    [[nodiscard]] Scope begin(Kind kind);
    bool running() const { return m_current.has_value(); }
    std::optional<Kind> current() const { return m_current; }

    // A control disabled while an operation runs. A widget keeps its own enabled state
    // underneath: guard a container, and its children come back as they were.
    void guard(QWidget *widget);
    void guard(QAction *action);

Q_SIGNALS:
    void started(carrivane::OperationMode::Kind kind);
    // Sent once the mode is free again: a handler may start the next operation.
    void ended(carrivane::OperationMode::Kind kind);

private:
    void finish();
    void applyToControls(bool enabled);

    std::optional<Kind> m_current;
    QList<QPointer<QWidget>> m_widgets;
    QActionGroup *m_actions;
};

} // namespace carrivane
