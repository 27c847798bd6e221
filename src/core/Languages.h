#pragma once

#include "core/LanguageTexts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace carrivane {

// What a language text is put into.
enum class TextTarget {
    Caption,    // label, button, check box, menu item, group caption
    Items,      // the items of a radio group, separated by "\n"; refilling clears the choice
    Hint,       // tool tip
    BuddyLabel, // the label that names an edit field (the QLabel whose buddy it is)
};

// One control text of one language: the window (its objectName: "Form1" main window,
// "Form2" settings, "Form3" new worship list, "Form7" import) and the control's objectName.
// Captions keep "\r" for their line breaks.
struct ControlText {
    const char *window;
    const char *control;
    TextTarget target;
    const char *text;

    QString value() const { return QString::fromUtf8(text); }
    QStringList items() const { return value().split(u'\n'); }
};

// The pieces of a message composed around the service time.
struct TimedText {
    QString before;
    QString after;
    QString compose(const QString &time) const { return before + time + after; }
};

// Everything one interface language puts into the windows and the text slots.
struct LanguageTable {
    QString code;
    LanguageTexts texts;
    std::vector<ControlText> controls;
    TimedText worshipListPrepared;
    TimedText songListPrepared;
    TimedText readingsPrepared;
};

// "NL", "UK" or "DE" (exactly); nullptr for any other code.
const LanguageTable *languageTable(const QString &code);

} // namespace carrivane
