#pragma once

#include <QListWidget>

namespace carrivane {

// A list whose click also comes from the keyboard, as a Windows list box fires it: a mouse
// click on an item, a keyboard move to another item, or Enter on the current one.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

Q_SIGNALS:
    void chosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace carrivane
