#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace carrivane {

struct RunState;

// Asks the user to close the presentation program; the main window closes it once the
// program has ended.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(const RunState &state, QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const RunState &m_state;
};

} // namespace carrivane
