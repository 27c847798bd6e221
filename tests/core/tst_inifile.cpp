/*
 * Drives IniFile against real files in a temporary folder and checks both what it reads and the
 * exact bytes it leaves on disk. Many tests are table driven: a data function fills the columns,
 * and the test body lays out a file, opens an IniFile on it, reads or writes, and compares. After
 * a write a second IniFile is often opened on the same path, so that an answer kept in memory
 * cannot pass for one that was stored. Expected files are Windows-1252 with CR LF line ends unless
 * they start with a UTF-8 byte order mark. The tests share only the constant kSettings, so none
 * depends on another having run.
 */
#include "core/IniFile.h"
#include "platform/AnsiCodec.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"
#include "support/Windows1252.h"

#include <QStringDecoder>
#include <QtTest>

using namespace carrivane;

// Qt Test runs each private slot as a test and, if a slot of the same name plus _data exists,
// calls that first and repeats the test once per row. The pairing is by name alone, so a test and
// its data function must be renamed together.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void namesMatchWithoutCaseAndBlanks_data();
    void namesMatchWithoutCaseAndBlanks();
    void writesReplaceTheFirstKeyAndKeepEveryOtherLine();
    void typedReads_data();
    void typedReads();
    void missingFileReadsDefaultsAndFirstWriteCreatesIt();
    void windows1252AndCrLfOnDisk();
    void unusableFiles_data();
    void unusableFiles();
    void unsafeNamesAndValuesAreRefused_data();
    void unsafeNamesAndValuesAreRefused();
    void thousandsOfKeysInOneParse();
    void keysReadBackAsWritten_data();
    void keysReadBackAsWritten();
    void writesKeepWhatAnotherWriterStored_data();
    void writesKeepWhatAnotherWriterStored();
    void utf8FileWithByteOrderMark();
    void readsAsWindowsDoes_data();
    void readsAsWindowsDoes();
    void writesAsWindowsDoes_data();
    void writesAsWindowsDoes();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
};

namespace {
// The layout is deliberate: ID occurs twice, the section name occurs twice in different case, one
// key has a blank before its equals sign, and one value is quoted to keep its outer blanks. The
// bytes are Windows-1252, so \xEB is the letter ë. The read test and the write test both depend on
// this text, and the write test repeats it almost line for line.
const QByteArray kSettings = "; settings of this PC\r\n"
                             "[ Settings ]\r\n"
                             "ID=Anna\r\n"
                             "Datadir =/home/anna/LumedraData/\r\n"
                             "  taal = NL  \r\n"
                             "ID=Second\r\n"
                             "Quoted=\"  Zo\xEB \"\r\n"
                             "\r\n"
                             "[UpdateInfo]\r\n"
                             "; the self-update's time stamps\r\n"
                             "a=1\r\n"
                             "\r\n"
                             "[settings]\r\n"
                             "Internet=0\r\n";
} // namespace

// All rows query kSettings. The body passes "default" as the fallback, so a row expecting that
// word states that nothing was found.
void TestIniFile::namesMatchWithoutCaseAndBlanks_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("key written with a blank") << "Settings"
                                              << "DataDir"
                                              << "/home/anna/LumedraData/";
    // Blanks and case are ignored on both sides: the caller's " SETTINGS" meets "[ Settings ]",
    // and "Taal " meets the indented "  taal = NL  ", whose value is trimmed to NL.
    QTest::newRow("names with case and blanks") << " SETTINGS"
                                                << "Taal "
                                                << "NL";
    QTest::newRow("first of duplicate keys") << "settings"
                                             << "id"
                                             << "Anna";
    // Only the quotes go. Trimming after taking them off would turn "  Zoë " into "Zoë" and fail
    // here.
    QTest::newRow("quotes taken off, blanks inside kept") << "Settings"
                                                          << "Quoted"
                                                          << "  Zoë ";
    // Internet=0 stands below the second [settings] header. Sections of one name are not merged:
    // the first one answers alone, so the key counts as missing.
    QTest::newRow("later duplicate section is not read") << "Settings"
                                                         << "Internet"
                                                         << "default";
    QTest::newRow("missing key") << "UpdateInfo"
                                 << "b"
                                 << "default";
    QTest::newRow("missing section") << "Other"
                                     << "a"
                                     << "default";
}

void TestIniFile::namesMatchWithoutCaseAndBlanks()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    test::TempTree t;
    const IniFile ini(t.write("Carrivane.INI", kSettings));
    QCOMPARE(ini.readString(section, key, "default"), value);
}

// Compares the whole file after five writes, so a line that was moved, reformatted or dropped by
// accident shows up even if every key still reads correctly.
void TestIniFile::writesReplaceTheFirstKeyAndKeepEveryOtherLine()
{
    test::TempTree t;
    IniFile ini(t.write("Carrivane.INI", kSettings));
    // The line is found without regard to case, and its key keeps the file's spelling: writing
    // dataDir turns "Datadir =/home/anna/LumedraData/" into "Datadir=/media/data/". The blank
    // before the equals sign goes, since the line is built anew.
    QVERIFY(ini.writeString("SETTINGS", "dataDir", "/media/data/"));
    // Only the first ID line changes. The second stays "ID=Second", in line with reads, which take
    // the first one too.
    QVERIFY(ini.writeString("settings", " ID", "Bob"));
    // A new key goes below the last filled line of the first matching section, before the empty
    // line that separates it from the next header. So LDPC=0 lands under Quoted and not in the
    // later [settings].
    QVERIFY(ini.writeBool("Settings", "LDPC", false));
    QVERIFY(ini.writeInteger("updateinfo", "b", -2));
    // No section has this name, so its header is appended at the end of the file. Dates are stored
    // as day-month-year with two digits each, here 08-12-2013.
    QVERIFY(ini.writeDate("Dates", "CleanLDDirsDone", QDate(2013, 12, 8)));
    QCOMPARE(t.read("Carrivane.INI"), QByteArray("; settings of this PC\r\n"
                                                 "[ Settings ]\r\n"
                                                 "ID=Bob\r\n"
                                                 "Datadir=/media/data/\r\n"
                                                 "  taal = NL  \r\n"
                                                 "ID=Second\r\n"
                                                 "Quoted=\"  Zo\xEB \"\r\n"
                                                 "LDPC=0\r\n"
                                                 "\r\n"
                                                 "[UpdateInfo]\r\n"
                                                 "; the self-update's time stamps\r\n"
                                                 "a=1\r\n"
                                                 "b=-2\r\n"
                                                 "\r\n"
                                                 "[settings]\r\n"
                                                 "Internet=0\r\n"
                                                 "[Dates]\r\n"
                                                 "CleanLDDirsDone=08-12-2013\r\n"));
    // A fresh object parses the file again, which shows that the new lines can be found by name
    // and not merely that the bytes look right.
    const IniFile again(t.path("Carrivane.INI"));
    QCOMPARE(again.readString("Settings", "ID"), QStringLiteral("Bob"));
    // Keys come in file order, and the comment line inside the section is not listed as one.
    QCOMPARE(again.sectionKeys("updateinfo"), (QStringList{"a", "b"}));
    QCOMPARE(again.readDate("dates", "cleanlddirsdone", {}), QDate(2013, 12, 8));
}

// Each row gives one line of the file, the default passed to the reader and the expected result.
// Where the text does not fit the type, the default must come back, never a partly read value.
void TestIniFile::typedReads_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("line"); // empty: the key is missing
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");
    const QVariant five(5);
    QTest::newRow("integer") << "integer"
                             << "K=42" << five << QVariant(42);
    QTest::newRow("negative integer with blanks") << "integer"
                                                  << "K = -7 " << five << QVariant(-7);
    // The whole text has to be a number: 12abc gives the default 5, not 12.
    QTest::newRow("integer with text") << "integer"
                                       << "K=12abc" << five << five;
    // 99999999999 is beyond the 32-bit maximum of 2147483647, so the default comes back and not a
    // wrapped or clipped number.
    QTest::newRow("integer too large") << "integer"
                                       << "K=99999999999" << five << five;
    QTest::newRow("empty integer") << "integer"
                                   << "K=" << five << five;
    QTest::newRow("missing integer") << "integer"
                                     << "" << five << five;
    QTest::newRow("flag 0") << "flag"
                            << "K=0" << QVariant(true) << QVariant(false);
    QTest::newRow("flag 1") << "flag"
                            << "K=1" << QVariant(false) << QVariant(true);
    // Any number other than 0 counts as true, so -1 is true although the default is false.
    QTest::newRow("flag other number") << "flag"
                                       << "K=-1" << QVariant(false) << QVariant(true);
    // Words are not flags: "yes" is not a number and leaves the default, here false.
    QTest::newRow("flag not a number") << "flag"
                                       << "K=yes" << QVariant(false) << QVariant(false);
    QTest::newRow("missing flag") << "flag"
                                  << "" << QVariant(true) << QVariant(true);
    const QVariant def(QDate(2013, 12, 8));
    QTest::newRow("date") << "date"
                          << "K=18-12-2013" << def << QVariant(QDate(2013, 12, 18));
    // Reading is more lenient than writing: 8-1-2014 is accepted, though dates are written with
    // two digits.
    QTest::newRow("date with single digits") << "date"
                                             << "K=8-1-2014" << def << QVariant(QDate(2014, 1, 8));
    QTest::newRow("date in another format") << "date"
                                            << "K=2013-12-18" << def << def;
    QTest::newRow("date with slashes") << "date"
                                       << "K=18/12/2013" << def << def;
    // The form is right but February has no 31st, so the default comes back instead of a date
    // rolled over into March.
    QTest::newRow("date that does not exist") << "date"
                                              << "K=31-02-2013" << def << def;
    QTest::newRow("missing date") << "date"
                                  << "" << def << def;
    // A null string as default stands for no folder. The expected value is the same object where
    // the result must stay empty.
    const QVariant noFolder{QString()};
    // A folder is given back with a separator at its end, so callers can append a file name
    // directly. The next row shows that one already there is not doubled.
    QTest::newRow("folder") << "folder"
                            << "K=/home/anna/Dropbox" << noFolder << QVariant("/home/anna/Dropbox/");
    QTest::newRow("folder with separator") << "folder"
                                           << "K=/home/anna/Dropbox/" << noFolder << QVariant("/home/anna/Dropbox/");
    // A Windows path is accepted too, and its closing backslash counts as the separator.
    QTest::newRow("Windows folder") << "folder"
                                    << "K=D:\\Dropbox\\" << noFolder << QVariant("D:\\Dropbox\\");
    QTest::newRow("empty folder") << "folder"
                                  << "K=" << noFolder << noFolder;
    // A separator with no folder name in front of it counts as no folder, like an empty value.
    QTest::newRow("lone separator") << "folder"
                                    << "K=\\" << noFolder << noFolder;
    QTest::newRow("missing folder") << "folder"
                                    << "" << noFolder << noFolder;
    // The default gets its closing separator as well, so the caller sees one form whether or not
    // the key exists.
    QTest::newRow("missing folder with default")
        << "folder"
        << "" << QVariant("/d/Lumidra databases etc") << QVariant("/d/Lumidra databases etc/");
}

// The type column picks the reader, and any name other than the first three ends up at readFolder.
// A new type therefore needs its own branch, or its rows would be read as folders.
void TestIniFile::typedReads()
{
    QFETCH(QString, type);
    QFETCH(QString, line);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);
    test::TempTree t;
    // An empty line column leaves just an empty line below the header, which is how the rows for
    // missing keys are made.
    const IniFile ini(t.write("Carrivane.INI", "[Settings]\r\n" + line.toLatin1() + "\r\n"));
    QVariant got;
    if (type == "integer")
        got = ini.readInteger("Settings", "K", def.toInt());
    else if (type == "flag")
        got = ini.readBool("Settings", "K", def.toBool());
    else if (type == "date")
        got = ini.readDate("Settings", "K", def.toDate());
    else
        got = ini.readFolder("Settings", "K", def.toString());
    // Folders hold separators, so they go through the path comparison; the other types are
    // compared as variants.
    if (type == "folder")
        QCOMPARE_PATHS(got.toString(), expected.toString());
    else
        QCOMPARE(got, expected);
}

// Opening and reading must not create the file. Only the first write does, and it brings the
// section header along.
void TestIniFile::missingFileReadsDefaultsAndFirstWriteCreatesIt()
{
    test::TempTree t;
    IniFile ini(t.path("Carrivane.INI"));
    QCOMPARE(ini.status(), IniFile::Status::Missing);
    QCOMPARE(ini.readString("Settings", "Taal", "UK"), QStringLiteral("UK"));
    QCOMPARE(ini.readBool("Settings", "LDPC", true), true);
    // Has to stand before the write: it proves that the constructor and the two reads left the
    // disk alone.
    QVERIFY(!t.exists("Carrivane.INI"));
    QVERIFY(ini.writeString("Settings", "Taal", "NL"));
    QCOMPARE(t.read("Carrivane.INI"), QByteArray("[Settings]\r\nTaal=NL\r\n"));
}

// Each of the four letters takes one byte, the euro sign being \x80 in Windows-1252. The second
// value shows that two blanks inside a text are neither merged nor a reason for quotes.
void TestIniFile::windows1252AndCrLfOnDisk()
{
    test::TempTree t;
    IniFile ini(t.path("Carrivane.INI"));
    QVERIFY(ini.writeString("Settings", "ID", QStringLiteral("é ë ü €")));
    QVERIFY(ini.writeString("Settings", "Time1", QStringLiteral("09:00  uur")));
    QCOMPARE(t.read("Carrivane.INI"), QByteArray("[Settings]\r\nID=\xE9 \xEB \xFC \x80\r\nTime1=09:00  uur\r\n"));
    const IniFile again(t.path("Carrivane.INI"));
    QCOMPARE(again.readString("Settings", "ID"), QStringLiteral("é ë ü €"));
    QCOMPARE(again.readString("Settings", "Time1"), QStringLiteral("09:00  uur"));
}

// The rows differ in two independent ways: whether ID can be read, and whether a write may
// succeed. The broken file gives no value yet accepts writes, while the write-protected one gives
// its value and refuses them.
void TestIniFile::unusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id"); // what reading ID gives (default "none")
    QTest::addColumn<bool>("writable");
    // "[Settings" without "]" opens no section, as on Windows: ID=Anna belongs to none.
    QTest::newRow("broken lines") << "broken"
                                  << "none" << true;
    // A readable [Settings] with ID=Anna is inside, but the NUL bytes make the file count as
    // binary. Nothing is read from it and nothing may be written to it.
    QTest::newRow("binary file") << "binary"
                                 << "none" << false;
    QTest::newRow("folder with the INI's name") << "folder"
                                                << "none" << false;
    QTest::newRow("write-protected") << "protected"
                                     << "Anna" << false;
    QTest::newRow("folder missing") << "no folder"
                                    << "none" << false;
}

// Builds the situation named by the row, then makes the same calls for all of them. A refused
// write must return false, set lastError and leave both the disk and the object as they were.
void TestIniFile::unusableFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(bool, writable);
    test::TempTree t;
    QString path = t.path("Carrivane.INI");
    if (kind == "broken")
        t.write("Carrivane.INI", "no equals sign\r\n=no key\r\n[Settings\r\n\x01\x02\x7F\r\nID=Anna\r\n[]\r\n]\r\n");
    else if (kind == "binary")
        t.write("Carrivane.INI", QByteArray("MZ\x90\0\3\0[Settings]\r\nID=Anna\r\n\0\xFF", 29));
    else if (kind == "folder")
        t.mkdir("Carrivane.INI");
    else if (kind == "protected")
        t.write("Carrivane.INI", "[Settings]\r\nID=Anna\r\n");
    else
        path = t.path("gone/Carrivane.INI");
    // Comes after the file has been written, because the protection would otherwise hit the test's
    // own setup.
    if (kind == "protected")
        QVERIFY(t.writeProtect("Carrivane.INI"));
    // Taken before IniFile is opened and compared after the refused write. In the row with the
    // missing folder it looks at the path beside it, so a file created there instead would be
    // noticed.
    const QByteArray before = t.read("Carrivane.INI");

    IniFile ini(path);
    QCOMPARE(ini.readString("Settings", "ID", "none"), id);
    // The same in every row: ID is either not found or holds Anna, which is no number, so the
    // default 3 comes back.
    QCOMPARE(ini.readInteger("Settings", "ID", 3), 3);
    QCOMPARE(ini.writeString("Settings", "ID", "Bob"), writable);
    if (writable) {
        // Lines that mean nothing to the parser are carried over unchanged in front of what the
        // write adds.
        QVERIFY(t.read("Carrivane.INI").startsWith("no equals sign\r\n=no key\r\n"));
        QCOMPARE(IniFile(path).readString("Settings", "ID"), QStringLiteral("Bob"));
        return;
    }
    QVERIFY(!ini.lastError().isEmpty());
    QCOMPARE(t.read("Carrivane.INI"), before);
    // The value that did not reach the file is not read back either.
    QCOMPARE(ini.readString("Settings", "ID", "none"), id);
}

// Each row would, if written as given, make a file that reads back as something else. The write
// has to be refused as a whole and not repaired, since a changed name would be a different
// setting.
void TestIniFile::unsafeNamesAndValuesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as it is, this value would add a second line, DataDir=/etc, and so set another key.
    QTest::newRow("line break in value") << "Settings"
                                         << "ID"
                                         << "Anna\r\nDataDir=/etc";
    // A lone line feed is enough to end a line, and the rest would then open a section named
    // Other.
    QTest::newRow("line feed in value") << "Settings"
                                        << "ID"
                                        << "Anna\n[Other]";
    // It would make the whole file read as binary, so every setting as its default.
    QTest::newRow("NUL in value") << "Settings"
                                  << "ID" << QStringLiteral("Anna") + QChar(0);
    // Split at its first equals sign, the line would read as key /d/a with value b/file.ldw=1.
    // IniFile::keyFor gives such texts a key that can be stored.
    QTest::newRow("equals sign in key") << "UpdateInfo"
                                        << "/d/a=b/file.ldw"
                                        << "1";
    QTest::newRow("line break in key") << "Settings"
                                       << "ID\r\nLDPC"
                                       << "0";
    // Names are trimmed, so a single blank is left as an empty name.
    QTest::newRow("empty key") << "Settings"
                               << " "
                               << "x";
    QTest::newRow("key read as a comment") << "Settings"
                                           << ";ID"
                                           << "x";
    QTest::newRow("key read as a section") << "Settings"
                                           << "[ID"
                                           << "x";
    // Writing is stricter here than reading: a name such as a]b is read from an existing file but
    // is not accepted for a write.
    QTest::newRow("bracket in section") << "Set]tings"
                                        << "ID"
                                        << "x";
    QTest::newRow("line break in section") << "Set\ntings"
                                           << "ID"
                                           << "x";
    QTest::newRow("empty section") << ""
                                   << "ID"
                                   << "x";
    // Stored in its closest form it would be found under another name ("Lukasz").
    QTest::newRow("key letter the code page lacks") << "UpdateInfo" << QStringLiteral("/d/\u0141ukasz/t.ldt") << "1";
    QTest::newRow("section letter the code page lacks") << QStringLiteral("\u03A9") << "ID"
                                                        << "x";
    // Found by fuzz_ini: it was taken for a byte order mark and left out of the check.
    QTest::newRow("section starting with U+FEFF") << QStringLiteral("\uFEFFSettings") << "ID"
                                                  << "x";
}

// All rows start from the same small file, so the checks at the end can be the same too: the bytes
// are untouched and the object still answers Anna.
void TestIniFile::unsafeNamesAndValuesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    test::TempTree t;
    const QByteArray before("[Settings]\r\nID=Anna\r\n");
    IniFile ini(t.write("Carrivane.INI", before));
    QVERIFY(!ini.writeString(section, key, value));
    QVERIFY(!ini.lastError().isEmpty());
    QCOMPARE(t.read("Carrivane.INI"), before);
    QCOMPARE(ini.readString("Settings", "ID"), QStringLiteral("Anna"));
}

// Covers a batch of many writes and the lookups after it. Inside a batch writes stay in memory
// until commitBatch, and a reader works from what it parsed on opening.
void TestIniFile::thousandsOfKeysInOneParse()
{
    test::TempTree t;
    const int n = 5000;
    const auto key = [](int i) {
        return QStringLiteral("/home/anna/Dropbox/Lumidra databases etc/Songs/%1.xml").arg(i);
    };
    IniFile writer(t.path("Carrivane.INI"));
    // Written before the batch begins, so this line is on disk at once. It is what the check
    // before the commit expects to find.
    QVERIFY(writer.writeString("Settings", "ID", "Anna"));
    writer.beginBatch();
    for (int i = 0; i < n; ++i)
        QVERIFY(writer.writeInteger("UpdateInfo", key(i), 1000 + i));
    QVERIFY(writer.writeString("Settings", "Taal", "NL"));
    // The line added above every stamp moved them all: the index must still find each.
    QVERIFY(writer.writeInteger("UpdateInfo", key(0), 7));
    QVERIFY(writer.writeInteger("UpdateInfo", key(n - 1), 8));
    QCOMPARE(t.read("Carrivane.INI"), QByteArray("[Settings]\r\nID=Anna\r\n")); // nothing yet
    QVERIFY(writer.commitBatch());

    // The reader must be opened before the file is overwritten in the next statement. From then on
    // the disk holds no keys, so each value below can only come from the first parse.
    const IniFile reader(t.path("Carrivane.INI"));
    t.write("Carrivane.INI", "[Settings]\r\n"); // reads come from the one parse
    QCOMPARE(reader.sectionKeys("UpdateInfo").size(), n);
    QCOMPARE(reader.sectionKeys("UpdateInfo").last(), key(n - 1));
    // Looks up each key in upper case, which the file does not use. Key 1 gives 1001, while key 0
    // gives 7 and key 4999 gives 8 from the later writes.
    for (int i = 0; i < n; ++i)
        QCOMPARE(reader.readInt64("updateinfo", key(i).toUpper(), 0), i == 0 ? 7 : i == n - 1 ? 8 : qint64(1000 + i));
    QCOMPARE(reader.readString("Settings", "Taal"), QStringLiteral("NL"));
    QCOMPARE(reader.readString("Settings", "ID"), QStringLiteral("Anna"));
}

// Any text gets a key that reads back, and two texts never share one; a text the file can
// hold as it is keeps itself as key, so keys stored before still match.
void TestIniFile::keysReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line"); // as the file holds it
    const QByteArray stamp("=42");
    // These letters all have a byte in Windows-1252, so nothing is escaped: ë is EB, the euro sign
    // 80 and Š 8A.
    QTest::newRow("Windows-1252 letters")
        << QStringLiteral("/d/Zo\u00EB \u20AC \u0160.ldt") << "/d/Zo\xEB \x80 \x8A.ldt" + stamp;
    // A character the code page lacks becomes its UTF-16 code in four hex digits between angle
    // brackets, and the rest of the text stays readable.
    QTest::newRow("profile folder with \u0141")
        << QStringLiteral("/home/\u0141ukasz/Dropbox/t.ldt") << "/home/<0141>ukasz/Dropbox/t.ldt" + stamp;
    QTest::newRow("omega") << QStringLiteral("/d/\u03A9.xml") << "/d/<03A9>.xml" + stamp;
    QTest::newRow("name with =") << QStringLiteral("/d/a=b.xml") << "/d/a<003D>b.xml" + stamp;
    // Without this escape the text a<003D>b would get the same key as a=b in the row above.
    // Replacing just its opening bracket by <003C> keeps the two apart.
    QTest::newRow("the escape itself") << QStringLiteral("/d/a<003D>b.xml") << "/d/a<003C>003D>b.xml" + stamp;
    // Only the first character decides how a line is read, so the semicolon is escaped and the
    // bracket after it stays.
    QTest::newRow("comment and section marks in front") << QStringLiteral(";[x") << "<003B>[x" + stamp;
    // Blanks at the ends would be trimmed away on reading and are escaped; the one in the middle
    // stays.
    QTest::newRow("blanks at the ends") << QStringLiteral(" a b ") << "<0020>a b<0020>" + stamp;
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << "a<000D><000A>b" + stamp;
    // The character takes two UTF-16 units, D83D and DE00, and each gets an escape of its own.
    QTest::newRow("outside 16 bits") << QStringLiteral("\U0001F600") << "<D83D><DE00>" + stamp;
}

// Writes a number under the key made from the text and checks the bytes, the reading through a new
// object, and what a reader knowing nothing of the escapes would see.
void TestIniFile::keysReadBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);
    test::TempTree t;
    const QString path = t.path("Carrivane.INI");
    const QString key = IniFile::keyFor(text);
    IniFile ini(path);
    QVERIFY2(ini.writeInteger("UpdateInfo", key, 42), qPrintable(ini.lastError()));
    // A second, plain key shows that the first line ends where it should and that the two do not
    // share a line.
    QVERIFY(ini.writeInteger("UpdateInfo", IniFile::keyFor(QStringLiteral("/d/other")), 7));
    QCOMPARE(IniFile(path).readInt64("UpdateInfo", key, 0), 42);
    // A plain Windows-1252 reader sees the line as written.
    const QByteArray bytes = t.read("Carrivane.INI");
    QCOMPARE(bytes, "[UpdateInfo]\r\n" + line + "\r\n/d/other=7\r\n");
    QVERIFY(test::decodeWindows1252(bytes).split(QStringLiteral("\r\n")).contains(key + QStringLiteral("=42")));
    // The closest form of the text is another key.
    const QString closest = ansiDecode(ansiEncode(text));
    // Skipped where the code page can hold the text, because its closest form is then the text
    // itself and must of course be found.
    if (closest != text)
        QCOMPARE(IniFile(path).readInt64("UpdateInfo", IniFile::keyFor(closest), 0), 0);
}

// A write puts its own keys into the file as it is then: the settings dialog, opened while
// the self-update walks, stores what it stores, and the walk's stamps join it.
void TestIniFile::writesKeepWhatAnotherWriterStored_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("batch") << true;
    QTest::newRow("single writes") << false;
}

void TestIniFile::writesKeepWhatAnotherWriterStored()
{
    QFETCH(bool, batch);
    test::TempTree t;
    const QString path = t.write("Carrivane.INI", "[Settings]\r\nID=Anna\r\nTaal=UK\r\n[UpdateInfo]\r\n/d/a=1\r\n");
    // Parses the file now, so from here on it knows Taal=UK and /d/a=1. Neither may come back when
    // it writes later.
    IniFile walk(path);
    if (batch)
        walk.beginBatch();
    QVERIFY(walk.writeInteger("UpdateInfo", "/d/b", 2));
    {
        // A second object changes the same file while the first is still open: it replaces one
        // key, adds one and removes one.
        IniFile dialog(path);
        QVERIFY(dialog.writeString("Settings", "Taal", "NL"));
        QVERIFY(dialog.writeString("Settings", "LDPC", "0"));
        QVERIFY(dialog.removeKey("UpdateInfo", "/d/a"));
    }
    QVERIFY(walk.writeInteger("UpdateInfo", "/d/c", 3));
    QVERIFY(walk.writeString("Settings", "ID", "Bob")); // the later writer wins its own key
    if (batch)
        QVERIFY(walk.commitBatch());
    // Each side keeps its own changes: NL, LDPC=0 and the removal of /d/a from the dialog, ID=Bob
    // and the two stamps from the walk.
    QCOMPARE(t.read("Carrivane.INI"), QByteArray("[Settings]\r\nID=Bob\r\nTaal=NL\r\nLDPC=0\r\n"
                                                 "[UpdateInfo]\r\n/d/b=2\r\n/d/c=3\r\n"));
    // The first object never wrote Taal, so NL shows that it also takes over the file's newer
    // values for reading when it stores its own.
    QCOMPARE(walk.readString("Settings", "Taal"), QStringLiteral("NL"));

    // Replaced meanwhile by something that is no text: refused, and left as it is.
    walk.beginBatch();
    // Succeeds because a batch write touches only memory. The changed file is noticed at
    // commitBatch, so callers have to check that result as well.
    QVERIFY(walk.writeInteger("UpdateInfo", "/d/d", 4));
    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    const QByteArray binary("MZ\0\0[Settings]\r\n", 16);
    t.write("Carrivane.INI", binary);
    QVERIFY(!walk.commitBatch());
    QVERIFY(!walk.lastError().isEmpty());
    QCOMPARE(t.read("Carrivane.INI"), binary);
}

void TestIniFile::utf8FileWithByteOrderMark()
{
    // As an editor may save it: read as UTF-8, written back in the same form.
    test::TempTree t;
    // The three bytes EF BB BF in front decide the encoding, so C3 AB is read as the one letter ë
    // and not as two Windows-1252 letters.
    IniFile ini(t.write("CarrivaneDefaults.ini", "\xEF\xBB\xBF[Settings]\r\nID=Zo\xC3\xAB\r\n"));
    QCOMPARE(ini.readString("Settings", "ID"), QStringLiteral("Zoë"));
    // Stored as the three UTF-8 bytes E2 82 AC, where a Windows-1252 file would get the single
    // byte 80.
    QVERIFY(ini.writeString("Settings", "Taal", QStringLiteral("€")));
    QCOMPARE(t.read("CarrivaneDefaults.ini"),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nID=Zo\xC3\xAB\r\nTaal=\xE2\x82\xAC\r\n"));
    // Every letter reads back there, in key names too.
    QVERIFY(ini.writeString("Settings", QStringLiteral("\u0141ukasz"), "1"));
    // A file without the mark refuses a key with this letter, because Windows-1252 has no byte for
    // it.
    QCOMPARE(IniFile(t.path("CarrivaneDefaults.ini")).readString("Settings", QStringLiteral("\u0141ukasz")), "1");
}

// Cases where the Windows profile functions were seen to differ from a plain reader; the
// Windows build checks the same rules against the system itself.
void TestIniFile::readsAsWindowsDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "none": missing
    // Quotes are taken off only as a matching pair around the value. The next two rows keep a
    // single quote and a pair of unlike ones.
    QTest::newRow("single quotes taken off") << QByteArray("[S]\r\nID='Jan'\r\n") << "S"
                                             << "ID"
                                             << "Jan";
    QTest::newRow("lone quote kept") << QByteArray("[S]\r\nID='\r\n") << "S"
                                     << "ID"
                                     << "'";
    QTest::newRow("mixed quotes kept") << QByteArray("[S]\r\nID='Jan\"\r\n") << "S"
                                       << "ID"
                                       << "'Jan\"";
    // The byte \x1A after the last line must neither make the file count as binary nor show up as
    // text. In the next row it follows the value directly and is still left out.
    QTest::newRow("DOS end-of-file mark") << QByteArray("[S]\r\nID=Jan\r\n\x1A") << "S"
                                          << "ID"
                                          << "Jan";
    QTest::newRow("end-of-file mark after the value") << QByteArray("[S]\r\nID=Jan\x1A") << "S"
                                                      << "ID"
                                                      << "Jan";
    // Trimming covers control blanks such as tabs but not the no-break space, which is part of the
    // value.
    QTest::newRow("no-break space kept") << QByteArray("[S]\r\nID=Jan\xA0\r\n") << "S"
                                         << "ID" << QStringLiteral("Jan\u00A0");
    QTest::newRow("tab and vertical tab trimmed") << QByteArray("[S]\r\n\tID\x0B=\tJan\x0C\r\n") << "S"
                                                  << "ID"
                                                  << "Jan";
    // The same file is asked twice. Since [T opens nothing, b=2 still belongs to S here, and the
    // next row finds no section T.
    QTest::newRow("[ without ] opens no section") << QByteArray("[S]\r\na=1\r\n[T\r\nb=2\r\n") << "S"
                                                  << "b"
                                                  << "2";
    QTest::newRow("... nor is it the section") << QByteArray("[S]\r\na=1\r\n[T\r\nb=2\r\n") << "T"
                                               << "b"
                                               << "none";
    QTest::newRow("section name runs to the last ]") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b"
                                                     << "k"
                                                     << "1";
    QTest::newRow("text after ] ignored") << QByteArray("[S] ; note\r\nk=1\r\n") << "S"
                                          << "k"
                                          << "1";
    // The first line named ID settles the matter even without a value, so ID=Jan below it is never
    // reached.
    QTest::newRow("key without = reads as missing") << QByteArray("[S]\r\nID\r\nID=Jan\r\n") << "S"
                                                    << "ID"
                                                    << "none";
    QTest::newRow("lone CR ends a line") << QByteArray("[S]\rID=Jan\rX=1") << "S"
                                         << "ID"
                                         << "Jan";
    // Case is ignored beyond A to Z too: É (C9) matches é, and Ë (CB) matches ë.
    QTest::newRow("case of accented letters")
        << QByteArray("[\xC9T\xC9]\r\nZO\xCB=1\r\n") << QStringLiteral("été") << QStringLiteral("zoë") << "1";
}

void TestIniFile::readsAsWindowsDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    test::TempTree t;
    const IniFile ini(t.write("Carrivane.INI", file));
    QCOMPARE(ini.readString(section, key, "none"), value);
}

void TestIniFile::writesAsWindowsDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    // The counterpart of the read rule for a bare key: a write completes that line in place and
    // keeps its spelling, so asking for id gives ID=Jan and no second line.
    QTest::newRow("key without = filled in") << QByteArray("[S]\r\nID\r\nX=1\r\n") << "S"
                                             << "id"
                                             << "Jan" << QByteArray("[S]\r\nID=Jan\r\nX=1\r\n");
    // Values may lose detail where names may not: ř has no byte and is stored as r, while á is E1
    // and stays.
    QTest::newRow("closest letter, not ?") << QByteArray() << "S"
                                           << "ID" << QStringLiteral("Dvořák") << QByteArray("[S]\r\nID=Dvor\xE1k\r\n");
    // Comments count as filled lines, so the new key goes below ;c and above the empty line before
    // [T].
    QTest::newRow("new key after the section's comment") << QByteArray("[S]\r\na=1\r\n;c\r\n\r\n[T]\r\n") << "s"
                                                         << "b"
                                                         << "2" << QByteArray("[S]\r\na=1\r\n;c\r\nb=2\r\n\r\n[T]\r\n");
    QTest::newRow("new key after a [ line in its section") << QByteArray("[S]\r\na=1\r\n[T\r\n") << "S"
                                                           << "b"
                                                           << "2" << QByteArray("[S]\r\na=1\r\n[T\r\nb=2\r\n");
    // The last line has no line break, so one is added before the new key. The mark stays where it
    // was.
    QTest::newRow("end-of-file mark stays out of the value") << QByteArray("[S]\r\nID=Jan\x1A") << "S"
                                                             << "X"
                                                             << "1" << QByteArray("[S]\r\nID=Jan\x1A\r\nX=1\r\n");
}

void TestIniFile::writesAsWindowsDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    test::TempTree t;
    // An empty column means that no file exists at all, so the first write also has to create it.
    const QString path = file.isEmpty() ? t.path("Carrivane.INI") : t.write("Carrivane.INI", file);
    IniFile ini(path);
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(t.read("Carrivane.INI"), expected);
    // The writing object and a fresh parse of the file must give the same value, whatever form it
    // was stored in.
    QCOMPARE(IniFile(path).readString(section, key), ini.readString(section, key));
}

// A value reads back from the object and from the file as the file holds it. Found by
// fuzz_ini: blanks and quotes at the ends were lost, a leading U+FEFF or U+FFFE was taken
// for a byte order mark, and a UTF-8 file held another text than the object read.
void TestIniFile::valuesReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("readBack");
    const QByteArray bom("\xEF\xBB\xBF");
    // Reading trims blanks at the ends, so the writer puts quotes around such a value, and reading
    // takes them off again.
    QTest::newRow("tab at the end") << QByteArray() << "Settin\t" << QByteArray("[S]\r\nID=\"Settin\t\"\r\n")
                                    << "Settin\t";
    QTest::newRow("blanks at both ends") << QByteArray() << " Jan " << QByteArray("[S]\r\nID=\" Jan \"\r\n") << " Jan ";
    // The value has quotes of its own, which reading would remove. An extra pair outside is
    // removed in their place, so the inner ones survive.
    QTest::newRow("in quotes") << QByteArray() << "\"Jan\"" << QByteArray("[S]\r\nID=\"\"Jan\"\"\r\n") << "\"Jan\"";
    QTest::newRow("in single quotes") << QByteArray() << "''" << QByteArray("[S]\r\nID=\"''\"\r\n") << "''";
    QTest::newRow("end-of-file mark at the end")
        << QByteArray() << "Jan\x1A" << QByteArray("[S]\r\nID=\"Jan\x1A\"\r\n") << "Jan\x1A";
    // Needs no extra quotes, because a quote at one end makes no pair and reading leaves it alone.
    QTest::newRow("quote at one end only") << QByteArray() << "\"Jan" << QByteArray("[S]\r\nID=\"Jan\r\n") << "\"Jan";
    // The code page has neither this character nor a close one, so a question mark is stored, and
    // the object must report that too instead of the text it was handed.
    QTest::newRow("U+FFFE in front, closest form")
        << QByteArray() << QStringLiteral("\uFFFEab") << QByteArray("[S]\r\nID=?ab\r\n") << "?ab";
    // In a UTF-8 file the character has the same bytes as the mark at the start. Only those at the
    // very start are a mark; these belong to the value.
    QTest::newRow("U+FEFF in front, UTF-8 file") << bom + "[S]\r\n"
                                                 << QStringLiteral("\uFEFFJan") << bom + "[S]\r\nID=\xEF\xBB\xBFJan\r\n"
                                                 << QStringLiteral("\uFEFFJan");
    // Half of a surrogate pair has no UTF-8 form and becomes a question mark, on disk and in the
    // object alike.
    QTest::newRow("lone surrogate, UTF-8 file")
        << bom + "[S]\r\n"
        << QStringLiteral("a") + QChar(0xD800) + u'b' << bom + "[S]\r\nID=a?b\r\n"
        << "a?b";
}

void TestIniFile::valuesReadBackAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    QFETCH(QString, readBack);
    test::TempTree t;
    const QString path = file.isEmpty() ? t.path("Carrivane.INI") : t.write("Carrivane.INI", file);
    IniFile ini(path);
    QVERIFY2(ini.writeString("S", "ID", value), qPrintable(ini.lastError()));
    QCOMPARE(t.read("Carrivane.INI"), expected);
    // Asked of the object first and then of a fresh parse, since both have to match what the file
    // holds and not what the caller passed.
    QCOMPARE(ini.readString("S", "ID"), readBack);
    QCOMPARE(IniFile(path).readString("S", "ID"), readBack);
}

// Runs without a GUI application, as nothing here needs a window. The .moc include that follows is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
