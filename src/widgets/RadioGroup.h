#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace carrivane {

// A captioned group of radio buttons laid out in columns; itemIndex -1 means none chosen.
// Refilling the items leaves no item chosen, as the Windows control does.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr, int columns = 1);

    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    int itemIndex() const;
    // Chooses an item without running the click handler.
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

Q_SIGNALS:
    // The user (or code through click()) chose an item.
    void clicked(int index);

public Q_SLOTS:
    // Chooses the item and runs the click handler, like the user's click.
    void click(int index);

private:
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_items;
    int m_columns;
};

} // namespace carrivane
