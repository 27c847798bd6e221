#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace carrivane {

class TForm1;

// The pass phrase gate in front of the administrator settings.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(TForm1 *main, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Password;
    QPushButton *OKBtn, *CancelBtn;

private:
    TForm1 *m_main;
};

} // namespace carrivane
