/*
 * Builds radio buttons from a list of texts and uses each button's id in the QButtonGroup as its
 * item index. A user's click is passed on as a signal, while setItemIndex() checks a button
 * silently and click() does both.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace carrivane {

RadioGroup::RadioGroup(QWidget *parent, int columns)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)), m_columns(columns)
{
    m_group->setExclusive(true);
    m_layout->setContentsMargins(6, 2, 6, 2);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    // Rounds up: 5 items in 2 columns give 3 rows, so items 0 to 2 fill the first column and 3 and
    // 4 the second.
    const int rows = (items.size() + m_columns - 1) / std::max(1, m_columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        // The name is taken from the group's own, so that must be set before the items.
        b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        m_group->addButton(b, i);
        // Items fill the first column top to bottom, then the next, as the Windows group does.
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : i);
    }
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= m_items.size()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while all are cleared.
        m_group->setExclusive(false);
        for (QAbstractButton *b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

QRadioButton *RadioGroup::button(int index) const { return qobject_cast<QRadioButton *>(m_group->button(index)); }

void RadioGroup::click(int index)
{
    setItemIndex(index);
    Q_EMIT clicked(index);
}

} // namespace carrivane
