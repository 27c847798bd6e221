#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace carrivane {

class TForm1;

// Tells the user that ScreenMonkey is missing or out of date.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(TForm1 *main, QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm1 *m_main;
};

} // namespace carrivane
