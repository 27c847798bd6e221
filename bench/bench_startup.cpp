// Start-up to an idle main window, against a bare Qt window with the same widgets. Each run
// is a process of its own, from the start of main() to the first moment the event loop has
// nothing left to do; the two kinds take turns and the medians are compared.
//
//   bench_startup [--rounds N] [work folder]
//
// The bare window is built from a description of every window the program made (class,
// place, text, shown or not, icon name), which a first run of the program writes.

#include "BenchSupport.h"

#include "app/ui/AppDialogs.h"
#include "app/ui/Dialogs.h"
#include "app/ui/TForm1.h"
#include "core/EventLog.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace carrivane;
using namespace carrivane::bench;

namespace {

// The executable starts itself as a child process in one of two modes, and each child prints one
// time that the parent collects. A first program run also saves its widget tree to a file, from
// which the bare runs rebuild the windows. This timer is started by the first statement of main
// and read in reportWhenIdle, so loading the process itself is not measured.
QElapsedTimer g_sinceMain;

// One widget in a flat list. parent is an index into that same list, -1 for a top-level window,
// and a parent always stands before its children.
struct WidgetDescription {
    QString kind; // the nearest plain Qt class
    int parent = -1;
    QRect geometry;
    QString text;
    QString iconName;
    bool hidden = false;
};

// The order of the fields is the file format: it must stay the same as in the reading operator
// below, or the bare run gets its values mixed up.
QDataStream &operator<<(QDataStream &s, const WidgetDescription &d)
{
    return s << d.kind << d.parent << d.geometry << d.text << d.iconName << d.hidden;
}
QDataStream &operator>>(QDataStream &s, WidgetDescription &d)
{
    return s >> d.kind >> d.parent >> d.geometry >> d.text >> d.iconName >> d.hidden;
}

// Each name here has its own branch in make; a name added without one would be rebuilt as a plain
// QWidget.
const QStringList kKinds{"QPushButton", "QRadioButton",   "QCheckBox",    "QLabel",    "QListWidget", "QComboBox",
                         "QLineEdit",   "QPlainTextEdit", "QProgressBar", "QGroupBox", "QDialog"};

QString kindOf(const QWidget *w)
{
    // Climbs from the widget's own class to its bases, so the first hit is the nearest one: a
    // class derived from QPushButton yields "QPushButton", one derived straight from QWidget falls
    // through to the default.
    for (const QMetaObject *m = w->metaObject(); m; m = m->superClass())
        if (kKinds.contains(QLatin1String(m->className())))
            return QLatin1String(m->className());
    return QStringLiteral("QWidget");
}

void describe(const QWidget *w, int parent, QList<WidgetDescription> &out)
{
    WidgetDescription d;
    d.kind = kindOf(w);
    d.parent = parent;
    d.geometry = w->geometry();
    // isHidden tells the widget's own state. isVisible would also be false for every child of a
    // dialog that isn't shown, and all of those would then be rebuilt as hidden.
    d.hidden = w->isHidden();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        d.text = b->text();
        // Empty for an icon that has no theme name; make then sets none.
        d.iconName = b->icon().name();
    } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
        d.text = l->text();
    } else if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
        d.text = g->title();
    }
    // The position this widget is about to get in the list, taken before the append. The children
    // below store it as their parent.
    const int self = int(out.size());
    out.append(d);
    // Child windows are skipped because topLevelWidgets returns them as well; following them here
    // would describe them twice.
    for (const QObject *child : w->children())
        if (const auto *cw = qobject_cast<const QWidget *>(child); cw && !cw->isWindow())
            describe(cw, self, out);
}

// Reports the time once the event loop has run dry, then ends the process.
void reportWhenIdle(const std::function<void()> &before = {})
{
    // The timer fires only once exec() runs, and processEvents then works off what is still
    // waiting, such as the first paint. The time is read before the callback, so writing the
    // description does not count. The callback is copied into the lambda because this function has
    // returned by then.
    QTimer::singleShot(0, [before] {
        QCoreApplication::processEvents();
        const double ms = g_sinceMain.nsecsElapsed() / 1e6;
        if (before)
            before();
        std::printf("%.3f\n", ms);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

// argc is taken by reference because QApplication keeps referring to it for as long as it lives.
int runProgram(int &argc, char **argv, const QString &folder, const QString &specOut)
{
    QApplication app(argc, argv);
    const QString home = folder + QStringLiteral("/home/");
    FakePlatform platform;
    platform.programFolderPath = folder + QStringLiteral("/program/");
    platform.fixedRoot = home;
    platform.temp = folder + QStringLiteral("/tmp/");
    ScriptedMessages messages;
    FixedClock clock{QDate(2013, 12, 18), QTime(10, 0)};
    EventLog log(platform.programFolderPath + QStringLiteral("Carrivane.Log"), clock);
    // Relative paths now lead into the temporary program folder instead of the folder the
    // benchmark was called from.
    QDir::setCurrent(platform.programFolderPath);
    test::ScriptedDialogs dialogs;
    TForm1 form(Services{platform, messages, clock, log}, dialogs);
    // Creating the form and the dialogs and showing the window all happen before exec(), so all of
    // it is in the measured time.
    form.FormCreate();
    createDialogs(&form);
    form.show();
    form.FormShow();
    // Capturing by reference works here because the callback runs inside app.exec() below, while
    // the locals of this function still exist.
    reportWhenIdle([&] {
        // Only the first, uncounted run gets a file name; the timed rounds stop here.
        if (specOut.isEmpty())
            return;
        QList<WidgetDescription> all;
        for (const QWidget *top : QApplication::topLevelWidgets())
            describe(top, -1, all);
        QFile f(specOut);
        if (f.open(QIODevice::WriteOnly)) {
            QDataStream s(&f);
            s << all;
        }
    });
    return app.exec();
}

QWidget *make(const WidgetDescription &d, QWidget *parent, QHash<QString, QIcon> &icons)
{
    const auto icon = [&](QAbstractButton *b) {
        if (d.iconName.isEmpty())
            return;
        // The hash is shared by all widgets of the run, so each theme name is looked up once
        // however many buttons show it.
        auto it = icons.find(d.iconName);
        if (it == icons.end())
            it = icons.insert(d.iconName, QIcon::fromTheme(d.iconName));
        b->setIcon(*it);
    };
    QWidget *w = nullptr;
    if (d.kind == QLatin1String("QPushButton")) {
        auto *b = new QPushButton(d.text, parent);
        icon(b);
        w = b;
    } else if (d.kind == QLatin1String("QRadioButton")) {
        w = new QRadioButton(d.text, parent);
    } else if (d.kind == QLatin1String("QCheckBox")) {
        w = new QCheckBox(d.text, parent);
    } else if (d.kind == QLatin1String("QLabel")) {
        w = new QLabel(d.text, parent);
    } else if (d.kind == QLatin1String("QListWidget")) {
        w = new QListWidget(parent);
    } else if (d.kind == QLatin1String("QComboBox")) {
        w = new QComboBox(parent);
    } else if (d.kind == QLatin1String("QLineEdit")) {
        w = new QLineEdit(parent);
    } else if (d.kind == QLatin1String("QPlainTextEdit")) {
        w = new QPlainTextEdit(parent);
    } else if (d.kind == QLatin1String("QProgressBar")) {
        w = new QProgressBar(parent);
    } else if (d.kind == QLatin1String("QGroupBox")) {
        w = new QGroupBox(d.text, parent);
    } else if (d.kind == QLatin1String("QDialog")) {
        w = new QDialog(parent);
    } else {
        w = new QWidget(parent);
    }
    // The geometry of a child is relative to its parent, which is why the parent has to be passed
    // in already made.
    w->setGeometry(d.geometry);
    // Needed for children, which would otherwise appear together with their parent.
    if (d.hidden)
        w->hide();
    return w;
}

int runBare(int &argc, char **argv, const QString &layoutFile)
{
    QApplication app(argc, argv);
    QList<WidgetDescription> all;
    QFile f(layoutFile);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QDataStream s(&f);
    s >> all;
    QList<QWidget *> made;
    QHash<QString, QIcon> icons;
    // made grows in step with all, so a stored parent index finds the widget built for it; this
    // relies on describe listing parents first.
    for (const WidgetDescription &d : all)
        made << make(d, d.parent >= 0 ? made.at(d.parent) : nullptr, icons);
    // Windows are shown when all their children exist, and only those that were showing in the
    // program.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).parent < 0 && !all.at(i).hidden)
            made.at(i)->show();
    reportWhenIdle();
    return app.exec();
}

// Returns the milliseconds the child printed, not how long the process lived. A child that fails
// ends the whole benchmark, as a missing value would distort the medians.
double timedRun(const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "run %s failed: %s\n", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
        std::exit(1);
    }
    // The time is the last thing a child prints, so earlier output does no harm. Without trimming,
    // the final line end would leave an empty last element, which reads as 0.
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    return lines.last().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    g_sinceMain.start();
    // Set before any application object exists and inherited by the child processes, so both kinds
    // of run use the same platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options opt(argc, argv);
    // The child modes branch off before the QCoreApplication below, because each creates a
    // QApplication and a process may have only one application object.
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0)
        return runProgram(argc, argv, QString::fromLocal8Bit(argv[2]),
                          argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int rounds = int(opt.number("--rounds", 9));
    QTemporaryDir work(opt.folder() + QStringLiteral("/carrivane-bench-XXXXXX"));
    if (!work.isValid())
        return 1;
    // A member's PC as it starts on a normal day: its settings, the presentation program's
    // data folder with a few files in every panel.
    const QString folder = work.path();
    const QString data = folder + QStringLiteral("/home/LumedraData/");
    writeBytes(data + QStringLiteral("Admin/Database/LumedraDb.mdb"), "db");
    for (const char *sub : {"Admin/WorshipLists/a.ldw", "InfoScreens/a.ldi", "Powerpoint/a.pptx", "Media/a.mp4",
                            "Documents/a.xml", "Info/a.pdf"})
        writeBytes(data + QLatin1String(sub), "x");
    writeBytes(folder + QStringLiteral("/program/Carrivane.INI"),
               "[Settings]\r\nID=Anna\r\nLDPC=0\r\npreferredMedia=0\r\nDataDir=" + data.toUtf8() + "\r\n");
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    const QString layoutFile = folder + QStringLiteral("/widgets.bin");
    // Has to come before the rounds: each bare run reads the file written here. The returned time
    // is dropped.
    timedRun({QStringLiteral("--program"), folder, layoutFile}); // warms the disk cache, describes the windows

    QList<double> program, bare;
    for (int r = 0; r < rounds; ++r) {
        program << timedRun({QStringLiteral("--program"), folder});
        bare << timedRun({QStringLiteral("--bare"), layoutFile});
    }
    // With the default 9 rounds this is the fifth of the sorted times on each side.
    const double a = median(program), b = median(bare);
    std::printf("start-up to an idle main window, median of %d runs each\n", rounds);
    std::printf("program %8.1f ms   bare window %8.1f ms   ratio %6.2f   (goal <= 2.00)\n", a, b, a / b);
    return 0;
}
