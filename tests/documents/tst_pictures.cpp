/*
 * Feeds hand-made and generated pictures, and small XML documents, to pictureKindOf, DetectImage
 * and ReadDefaultImageNames and checks what comes back. The helpers in the unnamed namespace build
 * the input bytes; a slot ending in _data fills the rows for the slot of the same name. Tests that
 * need folders build them in a TempTree of their own, so a row does not depend on the files of
 * another. The lookup tests use two folders: a shared one holding the documents and a data folder
 * holding the pictures they name.
 */
#include "documents/DefaultImageNames.h"
#include "documents/PictureDetection.h"

#include "platform/FileOps.h"
#include "support/Jpeg.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"
#include "support/TwoColourJpeg.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTest>

using namespace carrivane::documents;
using namespace carrivane::test;

// QTest keeps column values in a QVariant, so this type must be declared as a metatype, at global
// scope and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(carrivane::documents::PictureKind)

namespace {

// One red pixel; `version` replaces the "89a" after "GIF".
QByteArray gif(const QByteArray &version)
{
    // The length 29 is given because the data holds zero bytes: without it QByteArray would stop
    // at the first one, after a single byte. With a three-letter version the result is 3 + 3 + 29
    // = 35 bytes.
    return "GIF" + version
           + QByteArray("\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
                        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                        29);
}

const QByteArray &twoColourJpeg()
{
    // Built once, on the first call, and handed out by const reference; a caller that wants to
    // change bytes takes a copy. sizeof gives the full length only because kTwoColourJpeg is an
    // array and not a pointer.
    static const QByteArray bytes(reinterpret_cast<const char *>(kTwoColourJpeg), sizeof kTwoColourJpeg);
    return bytes;
}

// The two-colour JPEG with its frame header claiming another size.
QByteArray jpegClaimingSize(quint16 width, quint16 height)
{
    // The copy leaves the shared bytes as they are for later rows. Each size is stored high byte
    // first in two neighbouring bytes: a height of 16 becomes 0x00 0x10, and 65535 becomes 0xff
    // 0xff. Only the claim changes; the picture data still belongs to 32 x 16 pixels.
    QByteArray bytes = twoColourJpeg();
    bytes[kTwoColourJpegHeight] = char(height >> 8);
    bytes[kTwoColourJpegHeight + 1] = char(height & 0xff);
    bytes[kTwoColourJpegWidth] = char(width >> 8);
    bytes[kTwoColourJpegWidth + 1] = char(width & 0xff);
    return bytes;
}

// Makes a plain red picture in memory with Qt's own writer. The format has to be named because a
// QBuffer has no file suffix to derive it from. Width and height differ (3 x 2), so a decoder that
// swaps them fails the size check.
QByteArray encoded(const char *format)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The text goes into the XML as it is, so callers must write a closing > as &gt; themselves. Here
// FormatData sits directly under Item.
QByteArray screenWithBackground(const QByteArray &formatData)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra>\r\n  <Item>\r\n    <FormatData>" + formatData
           + "</FormatData>\r\n  </Item>\r\n</Lumedra>\r\n";
}

// The same content as a screen, but FormatData lies one level deeper, in the ListHeader of a
// ListItem, so the reader has to find it in both places.
QByteArray templateWithBackground(const QByteArray &formatData)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra>\r\n  <ListItem>\r\n    <ListHeader>\r\n"
           "      <FormatData>"
           + formatData + "</FormatData>\r\n    </ListHeader>\r\n  </ListItem>\r\n</Lumedra>\r\n";
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is not a
// test itself: it is called first, and its partner then runs once for each row.
class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindByFirstBytes_data();
    void kindByFirstBytes();
    void decode_data();
    void decode();
    void decodeFromAStreamStartsAtItsStart();
    void jpegKeepsItsColours();
    void defaultImageNames();
    void defaultImageNamesStayInTheirFolders_data();
    void defaultImageNamesStayInTheirFolders();
    void defaultImageNamesStopAtABrokenDocument();
};

void TestPictures::kindByFirstBytes_data()
{
    // Column names and types must match the QFETCH calls in the partner slot; a mismatch shows
    // only at run time.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PictureKind>("kind");
    QTest::newRow("BM") << QByteArray("BM") << PictureKind::Bitmap;
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n") << PictureKind::Png;
    // The signature is eight bytes long and this row has seven. A partial match must count as no
    // picture.
    QTest::newRow("PNG signature cut short") << QByteArray("\x89PNG\r\n\x1a") << PictureKind::None;
    QTest::newRow("GIF87a") << QByteArray("GIF87a") << PictureKind::Gif;
    // Together with the next row this fixes the rule that the three letters GIF decide, whatever
    // follows them or if nothing does.
    QTest::newRow("GIF of any version") << QByteArray("GIF12z") << PictureKind::Gif;
    QTest::newRow("GIF alone") << QByteArray("GIF") << PictureKind::Gif;
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0") << PictureKind::Jpeg;
    QTest::newRow("zero bytes") << QByteArray() << PictureKind::None;
    // Shorter than the two bytes a JPEG opens with, so the check must compare lengths before it
    // looks at a second byte.
    QTest::newRow("one byte of a JPEG") << QByteArray("\xff") << PictureKind::None;
    QTest::newRow("text") << QByteArray("<?xml") << PictureKind::None;
}

void TestPictures::kindByFirstBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PictureKind, kind);
    QCOMPARE(pictureKindOf(bytes), kind);
}

void TestPictures::decode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // empty: not decoded, the target stays as it was
    QTest::newRow("bitmap") << QStringLiteral("a.bmp") << encoded("BMP") << QSize(3, 2);
    QTest::newRow("PNG") << QStringLiteral("a.png") << encoded("PNG") << QSize(3, 2);
    QTest::newRow("JPEG") << QStringLiteral("a.jpg") << twoColourJpeg() << QSize(32, 16);
    QTest::newRow("GIF87a") << QStringLiteral("a.gif") << gif("87a") << QSize(1, 1);
    QTest::newRow("GIF89a") << QStringLiteral("a.gif") << gif("89a") << QSize(1, 1);
    QTest::newRow("GIF of an unknown version") << QStringLiteral("a.gif") << gif("12z") << QSize(1, 1);
    // Names that disagree with the content: the decoder has to go by the first bytes, not by the
    // suffix.
    QTest::newRow("PNG named .jpg") << QStringLiteral("open bijbel.jpg") << encoded("PNG") << QSize(3, 2);
    QTest::newRow("JPEG named .bmp") << QStringLiteral("a.bmp") << twoColourJpeg() << QSize(32, 16);
    QTest::newRow("zero bytes") << QStringLiteral("a.jpg") << QByteArray() << QSize();
    // Opens like a JPEG, so it gets past the check of the first bytes and must fail in the decoder
    // itself.
    QTest::newRow("JPEG damaged") << QStringLiteral("a.jpg") << QByteArray("\xff\xd8 not a picture") << QSize();
    QTest::newRow("JPEG cut in its header") << QStringLiteral("a.jpg") << twoColourJpeg().left(170) << QSize();
    QTest::newRow("JPEG cut before its picture data")
        << QStringLiteral("a.jpg") << twoColourJpeg().left(270) << QSize();
#ifdef Q_OS_WIN // elsewhere Qt's reader shows as much of a cut picture as arrived
    QTest::newRow("JPEG cut in its scan header") << QStringLiteral("a.jpg") << twoColourJpeg().left(280) << QSize();
    QTest::newRow("JPEG cut inside its picture data")
        << QStringLiteral("a.jpg") << twoColourJpeg().left(287) << QSize();
    // Taking off the last two bytes removes just the end marker; all the picture data is still
    // there.
    QTest::newRow("JPEG without its end marker") << QStringLiteral("a.jpg") << twoColourJpeg().chopped(2) << QSize();
#endif
    // At four bytes a pixel this claim would need about 17 GB, while the data is for a tiny
    // picture. The call has to return false and leave the target alone.
    QTest::newRow("JPEG claiming 65535 x 65535 pixels")
        << QStringLiteral("a.jpg") << jpegClaimingSize(65535, 65535) << QSize();
    QTest::newRow("JPEG claiming no width") << QStringLiteral("a.jpg") << jpegClaimingSize(0, 16) << QSize();
    // The length 4 keeps the closing zero byte, which a plain string literal would lose.
    QTest::newRow("unknown kind") << QStringLiteral("a.jpg") << QByteArray("II*\0", 4) << QSize();
}

void TestPictures::decode()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    // The row's name decides here: a row that needs the JPEG decoder must have a name starting
    // with "JPEG", or it will run, and fail, where that decoder is absent.
    if (QByteArray(QTest::currentDataTag()).startsWith("JPEG"))
        SKIP_WITHOUT_JPEG();
    TempTree t;
    const QString path = t.write(name, bytes);
    // A size and colour that no row's picture has, so an untouched target can be told from a
    // decoded one.
    QImage target(7, 7, QImage::Format_RGB32);
    target.fill(Qt::green);
    // A default QSize is -1 x -1 and counts as empty, so the rows with QSize() expect false.
    QCOMPARE(DetectImage(path, target), !size.isEmpty());
    if (size.isEmpty()) {
        QCOMPARE(target.size(), QSize(7, 7));
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::green));
    } else {
        QCOMPARE(target.size(), size);
        // Every picture in the rows is red in its top left corner. The margins are there because
        // JPEG does not keep colours exactly.
        const QColor c = target.pixelColor(0, 0);
        QVERIFY2(c.red() > 200 && c.green() < 60 && c.blue() < 60, qPrintable(c.name()));
    }
}

void TestPictures::decodeFromAStreamStartsAtItsStart()
{
    QBuffer buffer;
    buffer.setData(encoded("PNG"));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Moves to the end, where nothing is left to read. Decoding succeeds only if DetectImage goes
    // back to the start first.
    buffer.seek(buffer.size());
    QImage target;
    QVERIFY(DetectImage(buffer, target));
    QCOMPARE(target.size(), QSize(3, 2));
    QImage missing;
    QVERIFY(!DetectImage(QStringLiteral("/nonexistent/picture.png"), missing));
}

void TestPictures::jpegKeepsItsColours()
{
    SKIP_WITHOUT_JPEG();
    QBuffer buffer;
    buffer.setData(twoColourJpeg());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImage image;
    QVERIFY(DetectImage(buffer, image));
    QCOMPARE(image.size(), QSize(32, 16));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // Both halves, so that swapped channels or rows read from the wrong place show.
    const auto near = [](const QColor &c, const QColor &want) {
        return qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40
               && qAbs(c.blue() - want.blue()) < 40 && c.alpha() == 255;
    };
    // The points cover the top, middle and bottom rows. The red ones stop at column 12 and the
    // blue ones below begin at column 20, which leaves out the border where JPEG may blend the two
    // colours.
    for (const QPoint p : {QPoint(0, 0), QPoint(8, 8), QPoint(12, 15)})
        QVERIFY2(near(image.pixelColor(p), Qt::red), qPrintable(image.pixelColor(p).name()));
    for (const QPoint p : {QPoint(31, 0), QPoint(24, 8), QPoint(20, 15)})
        QVERIFY2(near(image.pixelColor(p), Qt::blue), qPrintable(image.pixelColor(p).name()));
}

void TestPictures::defaultImageNames()
{
    TempTree t;
    const QString data = t.mkdir(QStringLiteral("LumedraData"));
    const QString shared = t.mkdir(QStringLiteral("Dropbox/Carrivane"));
    // The content is no picture, and need not be: this lookup gives names and decodes nothing.
    const QString list = t.write(QStringLiteral("LumedraData/Images/Scenery/Blauw_kruis_schaduw_logo.jpg"), "x");
    const QString songs = t.write(QStringLiteral("LumedraData/Images/Scenery/liederen.jpg"), "x");
    const QString readings = t.write(QStringLiteral("LumedraData/Images/Scenery/open bijbel_logo.jpg"), "x");
    t.write(QStringLiteral("Dropbox/Carrivane/Default.ldt"),
            templateWithBackground("11=1&gt;61=.\\Images\\Scenery\\Blauw_kruis_schaduw_logo.jpg&gt;62=2&gt;"));
    t.write(QStringLiteral("Dropbox/Carrivane/Songs.ldi"),
            screenWithBackground("55=1&gt;61=.\\Images\\Scenery\\liederen.jpg&gt;62=2&gt;"));
    // Written by a PC whose presentation program names the root Lumidra; case of the name differs.
    t.write(
        QStringLiteral("Dropbox/Carrivane/reading.LDI"),
        screenWithBackground("61=.\\images\\scenery\\open bijbel_logo.jpg&gt;62=2&gt;").replace("Lumedra", "Lumidra"));

    // canonicalFilePath resolves links and dots and returns an empty string for a file that does
    // not exist. Comparing with a file just written therefore also proves that the name found
    // leads to a real file.
    const auto canonical = [](const QString &p) { return QFileInfo(carrivane::files::info(p)).canonicalFilePath(); };
    // The place in the list decides the use: the first document gives the worship list and info
    // screen, the second the songs, the third the readings. For Songs.ldi the text reads
    // 55=1>61=.\Images\Scenery\liederen.jpg>62=2>, and the value of code 61, taken from the data
    // folder, is the result. Reading.ldi is asked for while the disk has reading.LDI, so case must
    // not matter.
    const DefaultImageNames names = ReadDefaultImageNames(shared, data,
                                                          {QStringLiteral("Default.ldt"), QStringLiteral("Songs.ldi"),
                                                           QStringLiteral("Reading.ldi")});
    QVERIFY2(names.error.isEmpty(), qPrintable(names.error));
    QCOMPARE_PATHS(canonical(names.worshipList), QFileInfo(list).canonicalFilePath());
    QCOMPARE(names.infoscreen, names.worshipList);
    QCOMPARE_PATHS(canonical(names.songList), QFileInfo(songs).canonicalFilePath());
    QCOMPARE_PATHS(canonical(names.readings), QFileInfo(readings).canonicalFilePath());

    // No code 61: the data folder alone, which shows no picture. Missing and unnamed
    // documents give no name.
    t.write(QStringLiteral("Dropbox/Carrivane/Default.ldt"), templateWithBackground("11=1&gt;"));
    // Gone.ldi was never written and the third name is empty. Neither is an error, unlike a
    // document that exists but cannot be parsed.
    const DefaultImageNames bare =
        ReadDefaultImageNames(shared, data, {QStringLiteral("Default.ldt"), QStringLiteral("Gone.ldi"), QString()});
    QVERIFY(bare.error.isEmpty());
    QCOMPARE(canonical(bare.worshipList), QFileInfo(data).canonicalFilePath());
    QVERIFY(carrivane::files::isDir(bare.worshipList));
    QCOMPARE(bare.infoscreen, bare.worshipList);
    QCOMPARE(bare.songList, QString());
    QCOMPARE(bare.readings, QString());
}

void TestPictures::defaultImageNamesStayInTheirFolders_data()
{
    // In each row one of the two values points outside its folder and the other is acceptable, so
    // an empty result can be put down to that one value.
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QByteArray>("background");
    QTest::newRow("document outside the shared folder")
        << QStringLiteral("../Elsewhere.ldi") << QByteArray(".\\Images\\a.jpg");
    QTest::newRow("document by absolute path")
        << QStringLiteral("/tmp/Elsewhere.ldi") << QByteArray(".\\Images\\a.jpg");
#ifndef Q_OS_WIN // there QFile::link makes a shortcut, which is a file of its own
    QTest::newRow("document that is a link") << QStringLiteral("Link.ldi") << QByteArray(".\\Images\\a.jpg");
#endif
    // Starts like an ordinary relative path but climbs out of the data folder, so looking at the
    // first characters is not enough.
    QTest::newRow("picture above the data folder") << QStringLiteral("Songs.ldi") << QByteArray(".\\..\\secret.jpg");
    QTest::newRow("picture by absolute path") << QStringLiteral("Songs.ldi") << QByteArray("C:\\secret.jpg");
    QTest::newRow("picture by root path") << QStringLiteral("Songs.ldi") << QByteArray("/secret.jpg");
}

void TestPictures::defaultImageNamesStayInTheirFolders()
{
    QFETCH(QString, documentName);
    QFETCH(QByteArray, background);
    TempTree t;
    const QString data = t.mkdir(QStringLiteral("LumedraData"));
    const QString shared = t.mkdir(QStringLiteral("Dropbox/Carrivane"));
    const QByteArray screen = screenWithBackground("61=" + background + "&gt;62=2&gt;");
    // The same well-formed screen lies outside and inside the shared folder; only the name asked
    // for, or the picture it holds, is out of bounds.
    t.write(QStringLiteral("Dropbox/Elsewhere.ldi"), screen);
    t.write(QStringLiteral("Dropbox/Carrivane/Songs.ldi"), screen);
#ifndef Q_OS_WIN
    // The link's own path is inside the shared folder and its target is outside, so only a check
    // on the resolved path notices. It is made for every row but asked for in one.
    QVERIFY(QFile::link(t.path(QStringLiteral("Dropbox/Elsewhere.ldi")),
                        t.path(QStringLiteral("Dropbox/Carrivane/Link.ldi"))));
#endif
    // The name stands second, so its result would appear in songList. Being refused sets no error;
    // the name just stays empty.
    const DefaultImageNames names = ReadDefaultImageNames(shared, data, {QString(), documentName, QString()});
    QVERIFY(names.error.isEmpty());
    QCOMPARE(names.songList, QString());
}

void TestPictures::defaultImageNamesStopAtABrokenDocument()
{
    TempTree t;
    const QString data = t.mkdir(QStringLiteral("LumedraData"));
    const QString shared = t.mkdir(QStringLiteral("Dropbox/Carrivane"));
    t.write(QStringLiteral("Dropbox/Carrivane/Default.ldt"), templateWithBackground("61=.\\a.jpg&gt;62=2&gt;"));
    // Plain text instead of XML, placed between two good documents to show what happens before and
    // after the failure.
    t.write(QStringLiteral("Dropbox/Carrivane/Songs.ldi"), "Psalm 23");
    t.write(QStringLiteral("Dropbox/Carrivane/Reading.ldi"), screenWithBackground("61=.\\b.jpg&gt;62=2&gt;"));
    const DefaultImageNames names = ReadDefaultImageNames(shared, data,
                                                          {QStringLiteral("Default.ldt"), QStringLiteral("Songs.ldi"),
                                                           QStringLiteral("Reading.ldi")});
    QVERIFY2(names.error.contains(QStringLiteral("Songs.ldi")), qPrintable(names.error));
    // What was found before the failure is kept. The picture a.jpg does not exist in the data
    // folder, so a name is given without looking for the file.
    QVERIFY(!names.worshipList.isEmpty());
    QCOMPARE(names.songList, QString());
    // Reading.ldi is well formed, so its empty name shows that reading stopped at the document
    // before it.
    QCOMPARE(names.readings, QString());
    // The broken document must be left as it was, not repaired or overwritten.
    QCOMPARE(t.read(QStringLiteral("Dropbox/Carrivane/Songs.ldi")), QByteArray("Psalm 23"));
}

// Runs on a QCoreApplication, which is enough for QImage, so the tests need no display.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
