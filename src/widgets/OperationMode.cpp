/*
 * Lets one operation run at a time and disables the guarded controls meanwhile. begin() hands out
 * a Scope holding a bare pointer to the mode, which must therefore outlive it; ending, destroying
 * or overwriting that scope leads to finish(), which enables the controls and then announces the
 * end.
 */
#include "widgets/OperationMode.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

#include <utility>

namespace carrivane {

OperationMode::Scope::Scope(Scope &&other) noexcept : m_mode(std::exchange(other.m_mode, nullptr)) {}

OperationMode::Scope &OperationMode::Scope::operator=(Scope &&other) noexcept
{
    if (this != &other) {
        end();
        m_mode = std::exchange(other.m_mode, nullptr);
    }
    return *this;
}

void OperationMode::Scope::end()
{
    // The pointer is cleared before finish() runs, so a second end(), or the destructor after it,
    // does nothing.
    if (OperationMode *mode = std::exchange(m_mode, nullptr))
        mode->finish();
}

OperationMode::OperationMode(QObject *parent) : QObject(parent), m_actions(new QActionGroup(this))
{
    // A group only to switch its actions together: its own choice rule would uncheck them.
    m_actions->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

OperationMode::Scope OperationMode::begin(Kind kind)
{
    if (m_current)
        return Scope();
    m_current = kind;
    applyToControls(false);
    Q_EMIT started(kind);
    return Scope(this);
}

void OperationMode::finish()
{
    if (!m_current)
        return;
    const Kind kind = *std::exchange(m_current, std::nullopt);
    applyToControls(true);
    Q_EMIT ended(kind);
}

void OperationMode::guard(QWidget *widget)
{
    m_widgets.append(widget);
    // A widget guarded in mid-operation joins the disabled ones at once.
    if (m_current)
        widget->setEnabled(false);
}

// The group disables its actions without touching their own enabled state.
void OperationMode::guard(QAction *action) { m_actions->addAction(action); }

void OperationMode::applyToControls(bool enabled)
{
    // A guarded widget may have been deleted since; its QPointer is then null.
    for (const QPointer<QWidget> &w : std::as_const(m_widgets))
        if (w)
            w->setEnabled(enabled);
    m_actions->setEnabled(enabled);
}

} // namespace carrivane
