#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Carrivane"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Carrivane"));
    w.resize(809, 694);
    w.show();
    return app.exec();
}
