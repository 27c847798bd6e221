#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace carrivane {

class RadioGroup;
class TForm1;

// Import from another team member: pick the member and whether the own set is replaced
// or added to; the set is then copied, the Dropbox awaited and the result loaded.
class TForm7 : public QDialog {
    Q_OBJECT
public:
    explicit TForm7(TForm1 *main, QWidget *parent = nullptr);

    QComboBox *NaamCombo;
    RadioGroup *RadioGroup1; // 0 overwrite, 1 merge
    QPushButton *BitBtn1;    // OK
    QPushButton *BitBtn2;    // Cancel

    // Replaces the one-second pause of the wait for the Dropbox (tests move their clock).
    std::function<void()> waitPause;

public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm1 *m_main;
};

} // namespace carrivane
