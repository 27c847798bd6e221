// The fixture writer is proven against mdbtools' own export, so the Bible tests stand on
// files that the Access library really reads as written.
#include "support/BibleFixtures.h"
#include "support/TempTree.h"

#include <QProcess>
#include <QTest>

using namespace carrivane::test;

namespace {

QString exported(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

} // namespace

class TestJet4Writer : public QObject {
    Q_OBJECT
private slots:
    void exportsAsWritten_data();
    void exportsAsWritten();
};

void TestJet4Writer::exportsAsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("Bible list with non-ASCII, empty and NULL texts") << "list";
    QTest::newRow("Bible with a chapter of 31,000 verses") << "bible";
}

void TestJet4Writer::exportsAsWritten()
{
    QFETCH(QString, kind);
    const QString mdbExport = QStringLiteral(MDB_EXPORT);
    QVERIFY2(QFileInfo(mdbExport).isExecutable(),
             "mdb-export not found: scripts/install-deps.sh installs the Debian package mdbtools");

    Jet4Table table;
    if (kind == u"list") {
        table = bibleListTable({{QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")},
                                {QStringLiteral("Genèse · Römer ĀЖ"), QStringLiteral("Frans Duits.mdb"), QString()},
                                {QStringLiteral("Statenvertaling"), QStringLiteral("SV.mdb"), QStringLiteral("SV")}});
        table.rows[2][2] = QVariant(); // NULL
    } else {
        table = bibleTable(largeBibleBooks());
    }

    TempTree tree;
    const QString file = tree.path(QStringLiteral("fixture.mdb"));
    QVERIFY(writeJet4File(file, {table}));

    QProcess p;
    p.start(mdbExport, {QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\t"), file, table.name});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    QStringList header;
    for (const Jet4Column &c : std::as_const(table.columns))
        header << c.name;
    QCOMPARE(lines.size(), table.rows.size() + 1);
    QCOMPARE(lines.front(), header.join(u'\t'));
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        QStringList expected;
        for (const QVariant &v : std::as_const(table.rows[r]))
            expected << exported(v);
        if (lines[r + 1] != expected.join(u'\t'))
            QFAIL(
                qPrintable(QStringLiteral("row %1: %2 instead of %3").arg(r).arg(lines[r + 1], expected.join(u'\t'))));
    }
}

QTEST_GUILESS_MAIN(TestJet4Writer)
#include "tst_jet4writer.moc"
