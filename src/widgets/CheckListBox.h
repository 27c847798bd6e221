#pragma once

#include <QWidget>

class QListWidget;

namespace carrivane {

// A list of check boxes, as the panels of the main window use it: items are bare texts,
// each with a tick. Sorted, it keeps them in the order a Windows list shows: by the
// language's rules, accents with their letters, without regard to case, digits as text.
class CheckListBox : public QWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void clearItems();
    void addItems(const QStringList &texts);
    void addItem(const QString &text);
    int count() const;
    QString itemText(int i) const;
    QStringList itemTexts() const;
    bool checked(int i) const;
    void setChecked(int i, bool on);
    QStringList checkedTexts() const;
    int checkedCount() const;
    void setSorted(bool on);
    bool sorted() const { return m_sorted; }

    // The list itself, for what a user does with the mouse and the keyboard.
    QListWidget *list() const { return m_list; }

    // `texts` in the order a sorted list shows them.
    static QStringList sortedTexts(QStringList texts);

Q_SIGNALS:
    // Right mouse button pressed over the item `row` (-1: below the last item).
    void rightClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void append(const QStringList &texts);
    void sortItems();

    QListWidget *m_list;
    bool m_sorted = false;
};

} // namespace carrivane
