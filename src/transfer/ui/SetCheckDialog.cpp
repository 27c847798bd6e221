/*
 * Shows the lines of a set check in a read-only list, above one button after a load or up to three
 * before a store. Each button records its answer and closes the dialog, so the caller runs it
 * modally and then reads answer().
 */
#include "transfer/ui/SetCheckDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace carrivane {

SetCheckDialog::SetCheckDialog(Mode mode, const SetCheckResult &result, const SetCheckTexts &texts, QWidget *parent)
    : QDialog(parent), m_list(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("SetCheckDialog"));
    setWindowTitle(texts.title);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(mode == Mode::BeforeStore ? texts.storeIntro : texts.loadIntro, this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list->setObjectName(QStringLiteral("setCheckList"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The lines are made here once and the result is not kept, so the dialog does not follow later
    // changes to it.
    m_list->setPlainText(problemLines(result, texts).join(u'\n'));
    layout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    layout->addLayout(buttons);
    if (mode == Mode::AfterLoad) {
        // After a load there is nothing to decide; the answer given here only makes the button
        // close through accept().
        QPushButton *ok = addButton(texts.ok, "ok", Answer::StoreAsItIs);
        buttons->addWidget(ok);
        ok->setDefault(true);
    } else {
        QPushButton *tick = addButton(texts.tickAndGoOn, "tickAndGoOn", Answer::TickAndGoOn);
        QPushButton *asItIs = addButton(texts.storeAsItIs, "storeAsItIs", Answer::StoreAsItIs);
        QPushButton *cancel = addButton(texts.cancel, "cancel", Answer::Cancel);
        buttons->addWidget(tick);
        buttons->addWidget(asItIs);
        buttons->addWidget(cancel);
        // Nothing to tick when all that is missing is missing on this PC.
        const bool canTick = !result.itemsToTick().isEmpty();
        // The tick button is made in either case and merely hidden when it has no use. The default
        // then moves to storing as it is, so that Enter does not depend on a hidden button.
        tick->setVisible(canTick);
        (canTick ? tick : asItIs)->setDefault(true);
    }
    resize(640, 320);
}

QString SetCheckDialog::listText() const { return m_list->toPlainText(); }

QPushButton *SetCheckDialog::addButton(const QString &text, const char *name, Answer answer)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, [this, answer] {
        // The answer is set before the dialog closes, so it is there when exec() returns. Escape
        // or the title bar do not pass here and leave the initial Cancel.
        m_answer = answer;
        if (answer == Answer::Cancel)
            reject();
        else
            accept();
    });
    return b;
}

} // namespace carrivane
