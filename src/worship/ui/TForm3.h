#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace carrivane {

// The new worship list dialog.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QCheckBox *CreateWorshipinfoscreen;
    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;
};

} // namespace carrivane
