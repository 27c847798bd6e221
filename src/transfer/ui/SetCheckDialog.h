#pragma once

#include "transfer/SetCheck.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace carrivane {

// Names what a set misses, grouped by the document that needs it. Before a store it asks
// how to go on; after a load it only reports.
class SetCheckDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { BeforeStore, AfterLoad };
    enum class Answer { TickAndGoOn, StoreAsItIs, Cancel };

    SetCheckDialog(Mode mode, const SetCheckResult &result, const SetCheckTexts &texts, QWidget *parent = nullptr);

    // Cancel when the dialog was closed without a choice.
    Answer answer() const { return m_answer; }
    QString listText() const;

private:
    QPushButton *addButton(const QString &text, const char *name, Answer answer);

    Answer m_answer = Answer::Cancel;
    QPlainTextEdit *m_list;
};

} // namespace carrivane
