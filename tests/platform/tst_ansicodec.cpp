/*
 * Checks the conversion between text and Windows-1252 bytes in both directions, and the splitting
 * and joining of lines. Slots ending in _data supply rows to the slot of the same name, which Qt
 * Test runs once for each row. Expected bytes are spelled out, so a mistake made alike in encoding
 * and decoding still shows.
 */
#include "platform/AnsiCodec.h"

#include <QtTest>

using namespace carrivane;

class TestAnsiCodec : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip();
    void windows1252Characters();
    void closestForms_data();
    void closestForms();
    void splitLines_data();
    void splitLines();
};

void TestAnsiCodec::everyByteSurvivesARoundTrip()
{
    // Starts from bytes, not text, to cover also the values Windows-1252 leaves undefined, such as
    // 0x81: each must decode to something that encodes back to the same byte.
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
}

// Outside the code page: the closest form Windows' own conversion writes, "?" where it has
// none (the Windows job compares every character with the system).
void TestAnsiCodec::closestForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Czech") << QStringLiteral("Dvo\u0159\u00e1k") << QByteArray("Dvor\xE1k");
    // The expected bytes are two literals because a hex escape takes in all hex digits that
    // follow: in one piece, \xF3dz would be read as \xF3d and then z.
    QTest::newRow("Polish") << QStringLiteral("\u0141ukasz \u0141\u00f3d\u017a")
                            << QByteArray("Lukasz L\xF3"
                                          "dz");
    QTest::newRow("Greek capital omega") << QStringLiteral("\u03A9") << QByteArray("O");
    QTest::newRow("infinity, minus") << QStringLiteral("\u221E \u2212") << QByteArray("8 -");
    QTest::newRow("no closest form") << QStringLiteral("\u0133\u4e2d") << QByteArray("??");
    QTest::newRow("combining accent") << QStringLiteral("e\u0300e\u030C") << QByteArray("e`e?");
    // U+1F600 takes two UTF-16 units in a QString, and each unit gives its own question mark.
    QTest::newRow("surrogate pair") << QStringLiteral("a\U0001F600b") << QByteArray("a??b");
}

void TestAnsiCodec::closestForms()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ansiEncode(text), bytes);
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
    // A join that left out the break after the last line would lose the final blank line of {"a",
    // "", "b", ""} here.
    QCOMPARE(carrivane::splitLines(joinLinesCrLf(lines)), lines);
}

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansicodec.moc"
