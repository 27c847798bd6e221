/*
 * Wraps a QListWidget whose rows are bare texts with a tick each, and keeps them in collated order
 * once sorting is switched on. Texts enter through one bulk path, append(), which makes the new
 * rows checkable and then sorts. Ticks and texts live only in the list's items, so an index names
 * a row as it stands now and may name another one after a sorted insertion. Right presses are
 * caught on the list's viewport before the list sees them, and leave as a signal carrying the row.
 */
#include "widgets/CheckListBox.h"

#include <QCollator>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace carrivane {

namespace {

// The user's language decides, as on Windows; without one (the C locale compares code
// points) English rules keep accented letters with their base letters.
QCollator listCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so "Item 10" comes before "Item 9".
    collator.setNumericMode(false);
    return collator;
}

void makeCheckable(QListWidgetItem *it)
{
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The flag alone draws no box: the view shows one only once a check state is stored.
    it->setCheckState(Qt::Unchecked);
}

} // namespace

CheckListBox::CheckListBox(QWidget *parent) : QWidget(parent), m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true); // keeps thousands of items quick
    // Mouse events of an item view arrive at its viewport; a filter on the list itself would miss
    // them.
    m_list->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusProxy(m_list);
}

void CheckListBox::clearItems() { m_list->clear(); }

void CheckListBox::append(const QStringList &texts)
{
    m_list->setUpdatesEnabled(false);
    // Only rows from here on are set up below: makeCheckable() clears the tick, so running it over
    // older rows would lose what the user checked.
    const int first = m_list->count();
    // One insertion for all of them; the new items get their tick boxes before the view
    // first looks at them, so nobody needs to hear of each change.
    m_list->insertItems(first, texts);
    {
        const QSignalBlocker quiet(m_list->model());
        for (int i = first; i < m_list->count(); ++i)
            makeCheckable(m_list->item(i));
    }
    if (m_sorted)
        sortItems();
    m_list->setUpdatesEnabled(true);
}

void CheckListBox::addItems(const QStringList &texts) { append(texts); }

void CheckListBox::addItem(const QString &text) { append({text}); }

int CheckListBox::count() const { return m_list->count(); }

QString CheckListBox::itemText(int i) const
{
    // item() gives null for a row out of range, so a bad index yields an empty text here, false in
    // checked() and no effect in setChecked().
    const QListWidgetItem *it = m_list->item(i);
    return it ? it->text() : QString();
}

QStringList CheckListBox::itemTexts() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

bool CheckListBox::checked(int i) const
{
    const QListWidgetItem *it = m_list->item(i);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int i, bool on)
{
    if (QListWidgetItem *it = m_list->item(i))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckListBox::checkedTexts() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (checked(i))
            out.append(m_list->item(i)->text());
    return out;
}

int CheckListBox::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < m_list->count(); ++i)
        n += checked(i) ? 1 : 0;
    return n;
}

void CheckListBox::setSorted(bool on)
{
    m_sorted = on;
    // Switching off only stops later sorting; the rows stay in their present order.
    if (on)
        sortItems();
}

QStringList CheckListBox::sortedTexts(QStringList texts)
{
    const QCollator collator = listCollator();
    // Texts that differ only in case, such as "psalm" and "Psalm", compare equal; the stable sort
    // leaves them in the order given.
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return texts;
}

void CheckListBox::sortItems()
{
    const QCollator collator = listCollator();
    // A list filled in order (a refresh nearly always is) is left as it is.
    bool inOrder = true;
    // Compares neighbours and stops at the first pair out of order. Equal texts count as ordered,
    // and a list of no or one item passes without a comparison.
    for (int i = 1; inOrder && i < m_list->count(); ++i)
        inOrder = collator.compare(m_list->item(i - 1)->text(), m_list->item(i)->text()) <= 0;
    if (inOrder)
        return;
    // The items are moved, not rebuilt, so their ticks travel with them. takeItem() hands over
    // ownership, so each one must go back into the list below or it leaks.
    QList<QListWidgetItem *> items;
    while (m_list->count() > 0)
        items.append(m_list->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [&](const QListWidgetItem *a, const QListWidgetItem *b) {
        return collator.compare(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem *it : std::as_const(items))
        m_list->addItem(it);
}

bool CheckListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            QListWidgetItem *it = m_list->itemAt(mouse->position().toPoint());
            // The press is swallowed below, so the list would not move its current item by itself.
            if (it)
                m_list->setCurrentItem(it);
            Q_EMIT rightClicked(it ? m_list->row(it) : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace carrivane
