#include "platform/AnsiCodec.h"

#include <QtTest>

using namespace carrivane;

class TestAnsiCodec : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip();
    void windows1252Characters();
    void splitLines_data();
    void splitLines();
};

void TestAnsiCodec::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(ansiEncode(ansiDecode(all)), all);
}

void TestAnsiCodec::windows1252Characters()
{
    const QString text = QStringLiteral("é ë ü € – ‘’");
    const QByteArray bytes("\xE9 \xEB \xFC \x80 \x96 \x91\x92");
    QCOMPARE(ansiEncode(text), bytes);
    QCOMPARE(ansiDecode(bytes), text);
    // Outside the code page: the closest letter, as Windows converts; "?" only where there is none.
    QCOMPARE(ansiEncode(QStringLiteral("Dvo\u0159\u00e1k")), QByteArray("Dvor\xE1k"));
    QCOMPARE(ansiEncode(QStringLiteral("a\u0101\u0133\u4e2d")), QByteArray("aaij?"));
    QCOMPARE(ansiEncode(QStringLiteral("Dvor\u030C\u00e1k")), QByteArray("Dvor\xE1k")); // decomposed accent
}

void TestAnsiCodec::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF, no final break") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("lone CR and blank lines") << "a\r\rb\r\n\r\n" << QStringList{"a", "", "b", ""};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestAnsiCodec::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(carrivane::splitLines(text), lines);
    QCOMPARE(carrivane::splitLines(joinLinesCrLf(lines)), lines);
}

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansicodec.moc"
