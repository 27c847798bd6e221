#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace carrivane {

// Tells the user that ScreenMonkey is missing or out of date.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace carrivane
