#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace carrivane {

class TForm1;

// The new worship list dialog.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(TForm1 *main, QWidget *parent = nullptr);

    QCheckBox *CreateWorshipinfoscreen;
    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;

private:
    TForm1 *m_main;
};

} // namespace carrivane
