/*
 * Reports a choice as one signal, whether it came from a click, Enter or a keyboard move.
 */
#include "widgets/ListBox.h"

#include <QKeyEvent>

namespace carrivane {

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &ListBox::chosen);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        event->accept();
        if (currentRow() >= 0)
            Q_EMIT chosen();
        return;
    }
    // The base class moves the current row; Down on the last row leaves it unchanged and so
    // chooses nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        Q_EMIT chosen();
}

} // namespace carrivane
