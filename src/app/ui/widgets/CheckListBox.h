#pragma once

#include <QListWidget>

namespace carrivane {

// A list of check boxes, as the panels of the main window use it: items are bare texts,
// each with a tick; `setSorted` keeps them in alphabetical order without regard to case.
class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void clearItems();
    void addItems(const QStringList &texts);
    void addItem(const QString &text);
    QString itemText(int i) const;
    QStringList itemTexts() const;
    bool checked(int i) const;
    void setChecked(int i, bool on);
    QStringList checkedTexts() const;
    int checkedCount() const;
    void setSorted(bool on);
    bool sorted() const { return m_sorted; }

Q_SIGNALS:
    // Right mouse button pressed over the item `row` (-1: below the last item).
    void rightClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_sorted = false;
};

} // namespace carrivane
