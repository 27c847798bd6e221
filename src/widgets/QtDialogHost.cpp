/*
 * Answers each request with a real Qt dialog, or by ending the process.
 */
#include "widgets/QtDialogHost.h"

#include <QDialog>
#include <QFileDialog>

#include <cstdio>
#include <cstdlib>

namespace carrivane {

int QtDialogHost::showModal(QDialog *dialog) { return dialog->exec(); }

QString QtDialogHost::chooseFolder(QWidget *parent, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder);
}

QString QtDialogHost::chooseFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

void QtDialogHost::halt(int exitCode)
{
    // _Exit() runs no destructors or exit handlers and may leave stdio buffers unwritten, so all
    // open C output streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace carrivane
