#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace carrivane {

// What a controller asks of the window it lives in: a dialog shown modally, a folder or a
// file chosen, the run ended at once. The program answers from the screen, a test from a
// script; each controller is handed it when it is made.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The dialog's result (QDialog::Accepted or Rejected).
    virtual int showModal(QDialog *dialog) = 0;
    // The folder chosen, or empty when the user cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &startFolder) = 0;
    // An existing file chosen in `folder` (`filter` as a file dialog takes it), or empty.
    virtual QString chooseFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
    // Ends the process where it stands, without the closing steps.
    virtual void halt(int exitCode) = 0;
};

} // namespace carrivane
