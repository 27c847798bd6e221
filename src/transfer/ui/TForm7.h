#pragma once

#include "core/Services.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace carrivane {

class RadioGroup;
struct RunState;

// Import from another team member: pick the member and whether the own set is replaced
// or added to; the set is then copied, the Dropbox awaited and the result loaded. The main
// window learns what to show and when to load through the two signals.
class TForm7 : public QDialog {
    Q_OBJECT
public:
    TForm7(const Services &services, RunState &state, QWidget *parent = nullptr);

    QComboBox *NaamCombo;
    RadioGroup *RadioGroup1; // 0 overwrite, 1 merge
    QPushButton *BitBtn1;    // OK
    QPushButton *BitBtn2;    // Cancel

    // Replaces the one-second pause of the wait for the Dropbox (tests move their clock).
    std::function<void()> waitPause;

Q_SIGNALS:
    // The set was copied into the own member folder: show the own Dropbox medium.
    void importedSetCopied();
    // The Dropbox has carried the imported set: load it.
    void importedSetReady();

public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services m_services;
    RunState &m_state;
};

} // namespace carrivane
