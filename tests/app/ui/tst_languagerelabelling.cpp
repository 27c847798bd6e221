#include "app/ui/LanguageRelabelling.h"

#include "core/Languages.h"
#include "core/RunState.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace carrivane;

namespace {

template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A few controls of the main window, nested one level as the window holds them, its menu
// item on the bar, and the settings dialog's name field with the label that names it.
struct Windows {
    QWidget main;
    QWidget *layer = named<QWidget>(&main, "OperationControls");
    QPushButton *copy = named<QPushButton>(layer, "SpeedButton1");
    RadioGroup *selection = named<RadioGroup>(layer, "RadioGroup1");
    QWidget *infoBox = named<QWidget>(&main, "InfoCheckListBox");
    QAction *options = new QAction(&main);
    QWidget settings;
    QLineEdit *name = named<QLineEdit>(&settings, "IDEdit1");
    QLabel *nameLabel = named<QLabel>(&settings, "Label1");
    QLabel *otherLabel = named<QLabel>(&settings, "Label2");
    RunState state;
    LanguageRelabelling relabel{state};

    Windows()
    {
        options->setObjectName(QStringLiteral("Options1"));
        nameLabel->setBuddy(name);
        otherLabel->setText(QStringLiteral("untouched"));
        selection->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        relabel.addWindow(QStringLiteral("Form1"), &main, {options});
        relabel.addWindow(QStringLiteral("Form2"), &settings);
    }
};

} // namespace

class TestLanguageRelabelling : public QObject {
    Q_OBJECT
private slots:
    // Every kind of text lands on its control, by window and object name; the run's texts
    // and language follow, and what composes its own texts hears of it.
    void labelsEveryKindOfControl_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("nameLabel");
        QTest::newRow("NL") << "NL"
                            << "Kopieer"
                            << "Opties" << QStringList{"Alles", "Week", "Geen"} << "Rechtklikken opent het bestand."
                            << "Selecteer uw naam:";
        QTest::newRow("UK") << "UK"
                            << "Copy"
                            << "Options" << QStringList{"All", "Week", "None"} << "A right-Click opens the file."
                            << "Select your name:";
    }
    void labelsEveryKindOfControl()
    {
        QFETCH(QString, code);
        QFETCH(QString, copy);
        QFETCH(QString, options);
        QFETCH(QStringList, items);
        QFETCH(QString, hint);
        QFETCH(QString, nameLabel);
        Windows w;
        QSignalSpy relabelled(&w.relabel, &LanguageRelabelling::relabelled);
        w.relabel.TaalSelect(code);
        QCOMPARE(w.copy->text(), copy);
        QCOMPARE(w.options->text(), options);
        QCOMPARE(w.selection->items(), items);
        QCOMPARE(w.infoBox->toolTip(), hint);
        QCOMPARE(w.nameLabel->text(), nameLabel);
        QCOMPARE(w.otherLabel->text(), QStringLiteral("untouched"));
        QCOMPARE(w.state.language, code);
        QCOMPARE(w.state.texts.code, languageTable(code)->texts.code);
        QCOMPARE(relabelled.count(), 1);
    }

    // A second language replaces the first everywhere; an unknown code changes nothing.
    void switchesAndIgnoresUnknownCodes()
    {
        Windows w;
        w.relabel.TaalSelect(QStringLiteral("NL"));
        w.relabel.TaalSelect(QStringLiteral("DE"));
        QCOMPARE(w.state.language, QStringLiteral("DE"));
        const QString german = w.copy->text();
        QVERIFY(german != QStringLiteral("Kopieer"));
        QSignalSpy relabelled(&w.relabel, &LanguageRelabelling::relabelled);
        w.relabel.TaalSelect(QStringLiteral("nl"));
        w.relabel.TaalSelect(QString());
        QCOMPARE(w.copy->text(), german);
        QCOMPARE(w.state.language, QStringLiteral("DE"));
        QCOMPARE(relabelled.count(), 0);
    }

    // A window that is not made, or already gone, is passed over.
    void windowsNotThereArePassedOver()
    {
        RunState state;
        LanguageRelabelling relabel(state);
        auto gone = std::make_unique<QWidget>();
        relabel.addWindow(QStringLiteral("Form3"), gone.get());
        gone.reset();
        relabel.addWindow(QStringLiteral("Form7"), nullptr);
        relabel.TaalSelect(QStringLiteral("NL"));
        QCOMPARE(state.language, QStringLiteral("NL"));
    }
};

QTEST_MAIN(TestLanguageRelabelling)
#include "tst_languagerelabelling.moc"
