/*
 * Switches the texts of registered windows to another language. Windows are registered by name
 * with addWindow; TaalSelect then looks up the table for a code, and apply walks its entries,
 * finds each window and control by name and sets the text in the way the entry's target asks.
 * Entries that match nothing are passed over, so a window has to be registered before the switch
 * to be relabelled by it.
 */
#include "app/ui/LanguageRelabelling.h"

#include "core/Languages.h"
#include "core/RunState.h"
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

namespace carrivane {

LanguageRelabelling::LanguageRelabelling(RunState &state, QObject *parent) : QObject(parent), m_state(state) {}

void LanguageRelabelling::addWindow(const QString &name, QWidget *window, const QList<QAction *> &menu)
{
    m_windows.insert(name, {window, menu});
}

void LanguageRelabelling::TaalSelect(const QString &code)
{
    // A code without a table changes nothing: texts, language and labels stay, and relabelled is
    // not emitted.
    if (const LanguageTable *table = languageTable(code))
        apply(*table);
}

// Child objects at any depth are searched first, then the menu actions given at registration, so a
// child wins when both have the same name.
QObject *LanguageRelabelling::control(const Window &window, const QString &name) const
{
    if (QObject *target = window.widget->findChild<QObject *>(name))
        return target;
    for (QAction *a : window.menu)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void LanguageRelabelling::apply(const LanguageTable &table)
{
    // The state is set before the controls, so code that runs on relabelled already reads the new
    // texts and language.
    m_state.texts = table.texts;
    m_state.language = table.code;

    for (const ControlText &entry : table.controls) {
        const auto window = m_windows.constFind(QString::fromLatin1(entry.window));
        if (window == m_windows.cend() || !window->widget)
            continue;
        QObject *target = control(*window, QString::fromLatin1(entry.control));
        if (!target)
            continue;
        const QString text = entry.value();
        switch (entry.target) {
        // The casts pick the setter by control type. On buttons a carriage return becomes a line
        // feed, so "A\rB" shows as two lines.
        case TextTarget::Caption:
            if (auto *l = qobject_cast<QLabel *>(target))
                l->setText(text);
            else if (auto *b = qobject_cast<QAbstractButton *>(target))
                b->setText(QString(text).replace(u'\r', u'\n'));
            else if (auto *g = qobject_cast<QGroupBox *>(target))
                g->setTitle(text);
            else if (auto *a = qobject_cast<QAction *>(target))
                a->setText(text);
            break;
        case TextTarget::Items:
            if (auto *g = qobject_cast<RadioGroup *>(target))
                g->setItems(entry.items());
            break;
        case TextTarget::Hint:
            if (auto *w = qobject_cast<QWidget *>(target))
                w->setToolTip(text);
            break;
        // Here the named control keeps its own text; labels in the window that have it as their
        // buddy are changed instead.
        case TextTarget::BuddyLabel:
            for (QLabel *l : window->widget->findChildren<QLabel *>())
                if (l->buddy() == target)
                    l->setText(text);
            break;
        }
    }
    Q_EMIT relabelled();
}

} // namespace carrivane
