/*
 * Checks transferpaths::linkBelow, which is given a base folder and a path below it, for the link
 * that it finds between the two. The rows carry placeholders because the temporary folder exists
 * only once the test body runs. The body first builds the folders, then the links if the row names
 * one, and only then expands the placeholders and compares.
 */
#include "support/TempTree.h"
#include "transfer/TransferContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace carrivane;

namespace {
QString rootOf(QString path)
{
    // Goes up one folder at a time until the parent is no shorter: /tmp/x gives /tmp, then /, and
    // the parent of / is / again, which ends the loop.
    for (QString up = QFileInfo(path).path(); up.size() < path.size(); up = QFileInfo(path).path())
        path = up;
    return path;
}
} // namespace

class TestTransferPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkBelow_data();
    void linkBelow();
};

// "<root>" stands for the root of the drive the temporary folder lies on, "<tree>" for that
// folder. A stick's transfer folder lies right below such a root.
void TestTransferPaths::linkBelow_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("link");
    QTest::newRow("from the drive's root") << "<root>"
                                           << "<tree>Carrivane/backup/"
                                           << "";
    QTest::newRow("from the drive's root, with \\") << "<root>"
                                                    << "<tree>Carrivane\\backup\\"
                                                    << "";
    QTest::newRow("from a folder") << "<tree>stick/"
                                   << "<tree>stick/Carrivane/backup/"
                                   << "";
    QTest::newRow("the base itself") << "<tree>stick/"
                                     << "<tree>stick"
                                     << "";
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    QTest::newRow("a link below the drive's root") << "<root>"
                                                   << "<tree>stick/Carrivane/backup/"
                                                   << "<tree>stick";
    // Both stick and inner are links here. The one closer to the base is expected, and x itself
    // does not exist.
    QTest::newRow("the nearest of two links") << "<tree>"
                                              << "<tree>stick/Carrivane/inner/x"
                                              << "<tree>stick";
#endif
}

void TestTransferPaths::linkBelow()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, link);
    test::TempTree t;
    t.mkdir("stick/Carrivane/backup");
#ifdef Q_OS_LINUX
    if (!link.isEmpty()) {
        // Made before rmpath, which also removes the parents it leaves empty: this folder keeps
        // the tree's root in place while the name stick becomes free for the link.
        t.mkdir("elsewhere/Carrivane/backup");
        QDir().rmpath(t.path("stick/Carrivane/backup"));
        QVERIFY(QFile::link(t.path("elsewhere"), t.path("stick")));
        QVERIFY(QFile::link(t.path("elsewhere/Carrivane/backup"), t.path("elsewhere/Carrivane/inner")));
    }
#endif
    const QString root = QDir::toNativeSeparators(rootOf(t.root()));
    const auto expand = [&](QString s) { return s.replace("<root>", root).replace("<tree>", t.root()); };
    QCOMPARE(transferpaths::linkBelow(expand(base), expand(path)),
             QDir::toNativeSeparators(QDir::cleanPath(expand(link))));
}

QTEST_GUILESS_MAIN(TestTransferPaths)
#include "tst_transferpaths.moc"
