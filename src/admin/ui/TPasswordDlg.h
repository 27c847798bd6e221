#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace carrivane {

// The pass phrase gate in front of the administrator settings.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Password;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace carrivane
