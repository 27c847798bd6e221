#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace carrivane {

class TForm1;

// Asks the user to close the presentation program; the main window closes it once the
// program has ended.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(TForm1 *main, QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm1 *m_main;
};

} // namespace carrivane
