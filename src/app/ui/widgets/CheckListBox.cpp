/*
 * Keeps a list of texts whose ticks live in the list items themselves, so there is no second copy
 * of the state to hold in step. Adding appends and then sorts again if sorting is on; the reading
 * methods walk the rows in their displayed order.
 */
#include "app/ui/widgets/CheckListBox.h"

#include <QMouseEvent>

namespace carrivane {

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // keeps thousands of items quick
}

void CheckListBox::clearItems() { clear(); }

// With sorting on, each call rebuilds the whole list; addItems() sorts once for many texts. Either
// way the row of an existing item may change.
void CheckListBox::addItem(const QString &text)
{
    auto *it = new QListWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The state must be set explicitly: an item without one shows no check box, even with the
    // checkable flag.
    it->setCheckState(Qt::Unchecked);
    QListWidget::addItem(it);
    if (m_sorted)
        setSorted(true);
}

void CheckListBox::addItems(const QStringList &texts)
{
    setUpdatesEnabled(false);
    for (const QString &t : texts) {
        auto *it = new QListWidgetItem(t);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        QListWidget::addItem(it);
    }
    if (m_sorted)
        setSorted(true);
    setUpdatesEnabled(true);
}

QString CheckListBox::itemText(int i) const
{
    // item() gives null for a row out of range, which reads as an empty text here and as unticked
    // in checked().
    const QListWidgetItem *it = item(i);
    return it ? it->text() : QString();
}

QStringList CheckListBox::itemTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(item(i)->text());
    return out;
}

bool CheckListBox::checked(int i) const
{
    const QListWidgetItem *it = item(i);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int i, bool on)
{
    if (QListWidgetItem *it = item(i))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckListBox::checkedTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (checked(i))
            out.append(item(i)->text());
    return out;
}

int CheckListBox::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += checked(i) ? 1 : 0;
    return n;
}

// Switching sorting off leaves the present order; only later additions then stay at the end.
void CheckListBox::setSorted(bool on)
{
    m_sorted = on;
    if (!on)
        return;
    // Alphabetical without regard to case, as the Windows list does.
    QList<QListWidgetItem *> items;
    for (int i = 0; i < count(); ++i)
        items.append(item(i));
    // Stable, so texts that differ only in case, such as "Adam" and "adam", keep their relative
    // order.
    std::stable_sort(items.begin(), items.end(), [](QListWidgetItem *a, QListWidgetItem *b) {
        return QString::compare(a->text(), b->text(), Qt::CaseInsensitive) < 0;
    });
    // takeItem() releases an item without deleting it, so ticks survive the move, whereas clear()
    // would destroy the items. The selection is lost.
    while (count() > 0)
        takeItem(0);
    for (QListWidgetItem *it : items)
        QListWidget::addItem(it);
}

void CheckListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QListWidgetItem *it = itemAt(event->position().toPoint());
        const int r = it ? row(it) : -1;
        if (it)
            setCurrentItem(it);
        // The clicked row is made current before the signal, so a handler can rely on it. The base
        // class is not called, so a right click changes no tick.
        Q_EMIT rightClicked(r);
        return;
    }
    QListWidget::mousePressEvent(event);
}

} // namespace carrivane
