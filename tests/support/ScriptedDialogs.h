#pragma once

// A dialog host for tests: records the dialogs shown modally and the halts, and answers
// from a script. Header only: it needs Qt Widgets, which the shared support library does not.

#include "widgets/DialogHost.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

namespace carrivane::test {

class ScriptedDialogs final : public DialogHost {
public:
    QStringList modals; // objectNames of the dialogs shown modally, in order
    QList<int> halts;
    // The answer to a modal dialog; Accepted when unset.
    std::function<int(QDialog *)> answer;
    // The answers to the folder and file choosers; cancelled (empty) when unset.
    std::function<QString(const QString &title, const QString &startFolder)> folderAnswer;
    std::function<QString(const QString &folder, const QString &filter)> fileAnswer;
    std::function<void(int exitCode)> onHalt; // a test that must not halt fails here

    int showModal(QDialog *dialog) override
    {
        modals << dialog->objectName();
        return answer ? answer(dialog) : int(QDialog::Accepted);
    }
    QString chooseFolder(QWidget *, const QString &title, const QString &startFolder) override
    {
        return folderAnswer ? folderAnswer(title, startFolder) : QString();
    }
    QString chooseFile(QWidget *, const QString &, const QString &folder, const QString &filter) override
    {
        return fileAnswer ? fileAnswer(folder, filter) : QString();
    }
    void halt(int exitCode) override
    {
        halts << exitCode;
        if (onHalt)
            onHalt(exitCode);
    }
};

} // namespace carrivane::test
