#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace carrivane {

struct LanguageTable;
struct RunState;

// Puts a language's texts on the windows: each entry of the table names a window ("Form1",
// "Form2", ...) and a control in it by object name. A window not made (yet) is passed over.
class LanguageRelabelling : public QObject {
    Q_OBJECT
public:
    explicit LanguageRelabelling(RunState &state, QObject *parent = nullptr);

    // `window` holds the controls the table names for `name`; `menu` the menu items that
    // sit on the window's bar rather than inside it.
    void addWindow(const QString &name, QWidget *window, const QList<QAction *> &menu = {});

    // "NL", "UK" or "DE"; another code changes nothing.
    void TaalSelect(const QString &code);
    void apply(const LanguageTable &table);

Q_SIGNALS:
    // The run's texts are the new language's: what composes its own texts does so again.
    void relabelled();

private:
    struct Window {
        QPointer<QWidget> widget;
        QList<QAction *> menu;
    };
    QObject *control(const Window &window, const QString &name) const;

    RunState &m_state;
    QMap<QString, Window> m_windows;
};

} // namespace carrivane
