#include "worship/BibleReaderClient.h"

#include "support/BibleFixtures.h"
#include "support/TempTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

using namespace carrivane;
using namespace carrivane::test;

namespace {
// QVERIFY2 builds its message even when the check passes.
template <typename T>
QString why(const BibleResult<T> &r)
{
    return r.error ? r.error->text() : QString();
}
} // namespace

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(BibleReadError::Kind)
Q_DECLARE_METATYPE(BibleReadError::Subject)

namespace {

constexpr int kPage = 4096;
constexpr int kBibleTdefPage = 3; // header, global map, catalog definition, then ours
constexpr int kUsageMapPage = 4;
constexpr int kUsageMapPointer = 55; // in the table definition

bool patch(const QString &file, qint64 at, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.seek(at) && f.write(bytes) == bytes.size();
}

} // namespace

class TestBibleDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bibleListInTableOrder();
    void booksOrderedByNumber_data();
    void booksOrderedByNumber();
    void lastVerse_data();
    void lastVerse();
    void unreadableFile_data();
    void unreadableFile();
    void cutBibleList_data();
    void cutBibleList();
    void namesOutsideTheAnsiCodePage_data();
    void namesOutsideTheAnsiCodePage();
    void readerMissing();
#ifdef Q_OS_LINUX
    // Linux only: the stand-in readers are shell scripts, and the hanging one is found in /proc;
    // the Windows reader itself is run by every other case.
    void readerMisbehaves_data();
    void readerMisbehaves();
    void stopEndsAHangingReader();
#endif

private:
    QString path(const QString &name) const { return m_tree.path(name); }

    TempTree m_tree;
    BibleReaderClient m_db{QStringLiteral(CARRIVANE_BIBLE_READER)};
};

void TestBibleDatabase::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(CARRIVANE_BIBLE_READER)).isExecutable(), CARRIVANE_BIBLE_READER);
    QVERIFY(writeBible(m_tree.write(QStringLiteral("HolyBibles/Klein.mdb")), smallBibleBooks()));
    QVERIFY(writeBible(m_tree.write(QStringLiteral("HolyBibles/Groot.mdb")), largeBibleBooks()));
}

void TestBibleDatabase::bibleListInTableOrder()
{
    const QList<BibleVersion> versions{
        {QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")},
        {QStringLiteral("Bible de Genève (Genèse)"), QStringLiteral("Genève 1669.mdb"), QStringLiteral("G1669")},
        {QStringLiteral("Lutherbibel\tRömer"), QStringLiteral("Luther.mdb"), QString()},
        {QStringLiteral("Alpha"), QStringLiteral("A.mdb"), QStringLiteral("A")},
        {QStringLiteral("NBV"), QStringLiteral("NBV2.mdb"), QStringLiteral("NBV2")}, // a second row of one name
    };
    QList<FixtureVersion> rows;
    for (const BibleVersion &v : versions)
        rows.append({v.description, v.fileName, v.name});
    const QString file = m_tree.write(QStringLiteral("Admin/Database/LdBiblesList.mdb"));
    QVERIFY(writeBibleList(file, rows));

    const auto list = m_db.bibleList(file);
    QVERIFY2(list.ok(), qPrintable(why(list)));
    QCOMPARE(list.value, versions);
}

void TestBibleDatabase::booksOrderedByNumber_data()
{
    QTest::addColumn<QString>("bible");
    QTest::addColumn<QList<BibleBook>>("expected");
    const QList<BibleBook> small{{QStringLiteral("Genèse"), 1},
                                 {QStringLiteral("Prediker"), 21},
                                 {QStringLiteral("Hooglied"), 22},
                                 {QStringLiteral("Handelingen"), 44},
                                 {QStringLiteral("Römer"), 45}};
    QList<BibleBook> large = small;
    large.insert(1, {QStringLiteral("Psalmen"), 19});
    QTest::newRow("small Bible") << "HolyBibles/Klein.mdb" << small;
    QTest::newRow("Bible with a chapter of 31,000 verses") << "HolyBibles/Groot.mdb" << large;
}

void TestBibleDatabase::booksOrderedByNumber()
{
    QFETCH(QString, bible);
    QFETCH(QList<BibleBook>, expected);
    const auto books = m_db.books(path(bible));
    QVERIFY2(books.ok(), qPrintable(why(books)));
    QCOMPARE(books.value, expected);
}

void TestBibleDatabase::lastVerse_data()
{
    QTest::addColumn<QString>("bible");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("first book") << "HolyBibles/Klein.mdb" << 1 << 2 << std::optional<int>(25);
    QTest::newRow("last chapter of a book") << "HolyBibles/Klein.mdb" << 22 << 8 << std::optional<int>(14);
    QTest::newRow("chapter without rows") << "HolyBibles/Klein.mdb" << 22 << 9 << std::optional<int>();
    QTest::newRow("chapter past the book") << "HolyBibles/Klein.mdb" << 21 << 12 << std::optional<int>();
    QTest::newRow("book not in the Bible") << "HolyBibles/Klein.mdb" << 66 << 1 << std::optional<int>();
    QTest::newRow("31,000 verses") << "HolyBibles/Groot.mdb" << 19 << 119 << std::optional<int>(kLargeChapterVerses);
    QTest::newRow("chapter before it") << "HolyBibles/Groot.mdb" << 19 << 118 << std::optional<int>(6);
    QTest::newRow("book after it") << "HolyBibles/Groot.mdb" << 44 << 2 << std::optional<int>(47);
}

void TestBibleDatabase::lastVerse()
{
    QFETCH(QString, bible);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(std::optional<int>, expected);
    const auto last = m_db.lastVerse(path(bible), book, chapter);
    QVERIFY2(last.ok(), qPrintable(why(last)));
    QCOMPARE(last.value, expected);
}

void TestBibleDatabase::unreadableFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<BibleReadError::Kind>("kind");
    using Kind = BibleReadError::Kind;
    QTest::newRow("missing") << "missing" << Kind::Missing;
    QTest::newRow("a text file") << "text" << Kind::NotAccess;
    QTest::newRow("an empty file") << "empty" << Kind::NotAccess;
    QTest::newRow("a folder") << "folder" << Kind::NotAccess;
    QTest::newRow("truncated") << "truncated" << Kind::Truncated;
    // The rest of the last page read as rows of empty values: 12:1-12:11 for 21 verses.
    QTest::newRow("cut inside its last page") << "cut" << Kind::Truncated;
    QTest::newRow("one byte short") << "short" << Kind::Truncated;
    QTest::newRow("table definition damaged") << "tdef" << Kind::Damaged;
    // The Access library crashed on it; found by fuzz_bible_reader, it is now refused before.
    QTest::newRow("usage map row missing") << "usage map" << Kind::Damaged;
    QTest::newRow("Bible list instead of a Bible") << "list" << Kind::WrongContents;
}

void TestBibleDatabase::unreadableFile()
{
    QFETCH(QString, damage);
    QFETCH(BibleReadError::Kind, kind);

    const QString name = QStringLiteral("HolyBibles/%1 Römer.mdb").arg(damage);
    const QString file = path(name);
    const QByteArray good = m_tree.read(QStringLiteral("HolyBibles/Groot.mdb"));
    if (damage == u"text") {
        m_tree.write(name, "Genèse 1:1 In den beginne\r\n");
    } else if (damage == u"empty") {
        m_tree.write(name, QByteArray());
    } else if (damage == u"folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (damage == u"truncated") {
        m_tree.write(name, good.left(good.size() / 2 / kPage * kPage));
    } else if (damage == u"cut") {
        m_tree.write(name, good.left(good.size() - kPage + 2000));
    } else if (damage == u"short") {
        m_tree.write(name, good.chopped(1));
    } else if (damage == u"tdef") {
        m_tree.write(name, good);
        QVERIFY(patch(file, kBibleTdefPage * kPage, QByteArray(1, '\0')));
    } else if (damage == u"usage map") {
        m_tree.write(name, good);
        const quint32 row = kUsageMapPage << 8 | 200; // the page holds four rows
        QVERIFY(patch(file, kBibleTdefPage * kPage + kUsageMapPointer,
                      QByteArray::fromRawData(reinterpret_cast<const char *>(&row), 4)));
    } else if (damage == u"list") {
        QVERIFY(writeBibleList(file, {{QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")}}));
    }

    const auto books = m_db.books(file);
    QVERIFY(!books.ok());
    QCOMPARE(books.error->kind, kind);
    QCOMPARE(books.error->file, QDir::toNativeSeparators(file));
    QVERIFY2(books.error->text().contains(QDir::toNativeSeparators(file)), qPrintable(why(books)));
    QVERIFY(books.value.isEmpty());
    if (damage == u"usage map")
        QCOMPARE(books.error->detail, QStringLiteral("the page map of table \"bible\" cannot be read"));

    const auto last = m_db.lastVerse(file, 19, 119);
    QVERIFY(!last.ok());
    QCOMPARE(last.error->kind, kind);

    // The same reader goes on with a sound Bible.
    const auto after = m_db.lastVerse(path(QStringLiteral("HolyBibles/Klein.mdb")), 1, 1);
    QVERIFY(after.ok());
    QCOMPARE(after.value, std::optional<int>(31));
}

void TestBibleDatabase::cutBibleList_data()
{
    QTest::addColumn<int>("cut");
    QTest::newRow("inside the last page: versions without names") << 100;
    QTest::newRow("a whole page short") << kPage;
}

void TestBibleDatabase::cutBibleList()
{
    const QString file = m_tree.write(QStringLiteral("Admin/Database/Cut.mdb"));
    QVERIFY(writeBibleList(file, {{QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")},
                                  {QStringLiteral("HSV"), QStringLiteral("HSV.mdb"), QStringLiteral("HSV")}}));
    QVERIFY(m_db.bibleList(file).ok());
    QFETCH(int, cut);
    const QByteArray good = m_tree.read(QStringLiteral("Admin/Database/Cut.mdb"));
    m_tree.write(QStringLiteral("Admin/Database/Cut.mdb"), good.chopped(cut));

    const auto list = m_db.bibleList(file);
    QVERIFY(!list.ok());
    QVERIFY(list.value.isEmpty());
    QCOMPARE(list.error->kind, BibleReadError::Kind::Truncated);
    QCOMPARE(list.error->subject, BibleReadError::Subject::BibleList);
    // The list is not a version one could choose instead.
    QVERIFY2(list.error->text().contains(QStringLiteral("Replace the Bible list")), qPrintable(why(list)));
}

// Windows hands a program's arguments, and libmdb its file name, in the ANSI code page
// (1252 on the team's PCs), where Greek letters and "ő" are not.
void TestBibleDatabase::namesOutsideTheAnsiCodePage_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("bible");
    QTest::newRow("folder") << QStringLiteral("Bijbels/Ελληνικά ő") << QStringLiteral("Bible.mdb");
    QTest::newRow("file") << QStringLiteral("Bijbels") << QStringLiteral("Βίβλος ő.mdb");
}

void TestBibleDatabase::namesOutsideTheAnsiCodePage()
{
    QFETCH(QString, folder);
    QFETCH(QString, bible);
    const QString file = m_tree.write(folder + u'/' + bible);
    QVERIFY(writeBible(file, smallBibleBooks()));
    const QString listFile = m_tree.write(folder + QStringLiteral("/LdBiblesList ő.mdb"));
    // The texts inside stay within Latin-1, all that a libmdb without iconv gives back.
    const BibleVersion version{QStringLiteral("Bible de Genève"), QStringLiteral("Genève.mdb"), QStringLiteral("G")};
    QVERIFY(writeBibleList(listFile, {{version.description, version.fileName, version.name}}));

    const auto list = m_db.bibleList(listFile);
    QVERIFY2(list.ok(), qPrintable(why(list)));
    QCOMPARE(list.value, QList<BibleVersion>{version});
    const auto books = m_db.books(file);
    QVERIFY2(books.ok(), qPrintable(why(books)));
    QCOMPARE(books.value.size(), 5);
    QCOMPARE(books.value.first(), (BibleBook{QStringLiteral("Genèse"), 1}));
    QCOMPARE(books.value.last(), (BibleBook{QStringLiteral("Römer"), 45}));
    const auto last = m_db.lastVerse(file, 22, 8);
    QVERIFY2(last.ok(), qPrintable(why(last)));
    QCOMPARE(last.value, std::optional<int>(14));

    const QString missing = m_tree.path(folder + QStringLiteral("/Ontbreekt ő.mdb"));
    const auto gone = m_db.books(missing);
    QVERIFY(!gone.ok());
    QCOMPARE(gone.error->kind, BibleReadError::Kind::Missing);
    QCOMPARE(gone.error->file, QDir::toNativeSeparators(missing));
}

void TestBibleDatabase::readerMissing()
{
    const QString reader = path(QStringLiteral("program/CarrivaneBibleReader"));
    const BibleReaderClient db(reader);
    const QString bible = path(QStringLiteral("HolyBibles/Klein.mdb"));
    const auto books = db.books(bible);
    QVERIFY(!books.ok());
    QCOMPARE(books.error->kind, BibleReadError::Kind::NoReader);
    QVERIFY(books.error->text().contains(QDir::toNativeSeparators(bible)));
    QVERIFY(books.error->text().contains(QDir::toNativeSeparators(reader)));
    // The program is missing, not the database damaged.
    QVERIFY2(books.error->text().contains(QStringLiteral("Reinstall Carrivane")), qPrintable(why(books)));
    QVERIFY2(!books.error->text().contains(QStringLiteral("damaged")), qPrintable(why(books)));
}

#ifdef Q_OS_LINUX
void TestBibleDatabase::readerMisbehaves_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<BibleReadError::Kind>("kind");
    QTest::newRow("never answers") << QByteArray("exec sleep 30\n") << BibleReadError::Kind::TimedOut;
    QTest::newRow("stops halfway") << QByteArray("printf 'OK\\n1\\tGen'\n") << BibleReadError::Kind::Damaged;
    QTest::newRow("answer without its end")
        << QByteArray("printf 'OK\\n1\\tGenesis\\n'\n") << BibleReadError::Kind::Damaged;
    // As the Access library still may on a damaged file.
    QTest::newRow("crashes") << QByteArray("printf 'OK\\n1\\tGen'\nkill -SEGV $$\n") << BibleReadError::Kind::Damaged;
}

// A stand-in for the reader shows that the window side never takes a partial answer.
void TestBibleDatabase::readerMisbehaves()
{
    QFETCH(QByteArray, script);
    QFETCH(BibleReadError::Kind, kind);
    const QString reader = m_tree.write(QStringLiteral("standin/reader"), "#!/bin/sh\n" + script);
    QVERIFY(QFile::setPermissions(reader, QFile::permissions(reader) | QFile::ExeOwner));
    const BibleReaderClient db(reader, 500);
    QElapsedTimer t;
    t.start();
    const auto books = db.books(path(QStringLiteral("HolyBibles/Klein.mdb")));
    QVERIFY(!books.ok());
    QCOMPARE(books.error->kind, kind);
    if (QByteArrayView(QTest::currentDataTag()) == "crashes")
        QCOMPARE(books.error->detail, QStringLiteral("reading it made the reader crash"));
    QVERIFY(books.value.isEmpty());
    QVERIFY(t.elapsed() < 10000);
}

// The program's close must not wait for the time-out of a reader that hangs.
void TestBibleDatabase::stopEndsAHangingReader()
{
    const QString pidFile = path(QStringLiteral("standin/pid"));
    const QString reader = m_tree.write(QStringLiteral("standin/hangs"),
                                        "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 30\n");
    QVERIFY(QFile::setPermissions(reader, QFile::permissions(reader) | QFile::ExeOwner));
    BibleReaderClient db(reader, 20000);
    BibleResult<QList<BibleBook>> books;
    QThread *asking = QThread::create([&] { books = db.books(path(QStringLiteral("HolyBibles/Klein.mdb"))); });
    asking->start();
    QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
    const QByteArray pid = m_tree.read(QStringLiteral("standin/pid")).trimmed();
    QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));

    QElapsedTimer t;
    t.start();
    db.stop();
    QVERIFY(asking->wait(5000));
    delete asking;
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!books.ok());
    QCOMPARE(books.error->kind, BibleReadError::Kind::Stopped);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));
    // Nothing more is started.
    const auto after = db.lastVerse(path(QStringLiteral("HolyBibles/Klein.mdb")), 1, 1);
    QCOMPARE(after.error->kind, BibleReadError::Kind::Stopped);
}

#endif

QTEST_GUILESS_MAIN(TestBibleDatabase)
#include "tst_bibledatabase.moc"
