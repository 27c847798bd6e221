#pragma once

#include "widgets/DialogHost.h"

namespace carrivane {

// The program's dialog host: modal dialogs and the system's file dialogs; a halt ends the
// process at once (every log line is already on disk, settings are only written whole).
class QtDialogHost final : public DialogHost {
public:
    int showModal(QDialog *dialog) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &startFolder) override;
    QString chooseFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override;
    [[noreturn]] void halt(int exitCode) override;
};

} // namespace carrivane
