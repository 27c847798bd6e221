/*
 * Edits document files in place and checks the bytes left on disk. UpdateLDNameinXML,
 * rewriteDataFolder and ExtractImageNaam are tested on small rows, then on names split between
 * read blocks and on files larger than the memory allowed; editLoadedDocument, which does their
 * work in one read, is held against their combined result. Other tests make an edit fail, by a
 * full disk, a failing sync, a result that is not XML or a character the encoding lacks, and
 * require the old bytes to stay. The code needs fork and /proc, so it runs on Linux.
 */
#include "documents/DocumentRewrite.h"
#include "platform/FileOps.h"

#include "support/DocumentFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/TempTree.h"
#include "support/XmlCheck.h"

#include <QTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace carrivane;
using namespace carrivane::test;

class TestDocumentRewrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extractImage_data();
    void extractImage();
    void rootElement_data();
    void rootElement();
    void dataFolder_data();
    void dataFolder();
    void pathsInWindowsForm_data();
    void pathsInWindowsForm();
    void untouchedFileIsNotRewritten();
    void otherKindsAreLeftAlone();
    void failedRewriteKeepsTheFile();
    void rewriteNotOnTheDeviceKeepsTheFile();
    void matchesAcrossBlocks_data();
    void matchesAcrossBlocks();
    void hugeOneLineDocumentInFlatMemory();
    void oneReadEditsAsTheSingleCalls_data();
    void oneReadEditsAsTheSingleCalls();
    void oneReadFailureKeepsTheFile();
    void rewriteThatWouldNotBeXmlIsRefused_data();
    void rewriteThatWouldNotBeXmlIsRefused();
    void singleByteDocumentKeepsItsEncoding();
};

namespace {

// Runs `work` in a child process whose address space may grow by `headroom` bytes at most;
// its exit code, or 100 + the signal that ended it.
int runWithMemoryLimit(rlim_t headroom, const std::function<int()> &work)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    rlim_t vmSize = 0;
    // VmSize is given in kB: a line "VmSize:   200000 kB" loses its first seven characters, is cut
    // at the blank and becomes 200000 * 1024 = 204800000 bytes.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            vmSize = rlim_t(line.mid(7).trimmed().split(' ').first().toLongLong()) * 1024;
    // The limit is set in the child, since the parent has to go on without it. The child works on
    // a copy of the memory: what it assigns to captured variables is lost, and just its exit code
    // and its changes on disk come back.
    const pid_t pid = fork();
    if (pid == 0) {
        // RLIMIT_AS counts mapped address space, so what the process has mapped already is added
        // to the headroom.
        const rlimit limit{vmSize + headroom, vmSize + headroom};
        setrlimit(RLIMIT_AS, &limit);
        int rc = 98;
        try {
            rc = work();
        } catch (...) {
            rc = 97; // out of memory
        }
        // _exit skips the destructors of static objects and the exit handlers inherited from the
        // parent, which must run once, in the parent.
        _exit(rc);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 100 + WTERMSIG(st);
}

// A file of `head`, `gap` zero bytes left as a hole on disk, and `tail`.
bool writeSparse(const QString &path, const QByteArray &head, qint64 gap, const QByteArray &tail)
{
    // The chain stops at the first step that fails. resize makes the file longer without writing,
    // then seek moves to its new end, where the tail goes.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size()
           && f.resize(head.size() + gap) && f.seek(head.size() + gap) && f.write(tail) == tail.size();
}

QByteArray bytesAt(const QString &path, qint64 at, qint64 count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(at))
        return {};
    return f.read(count);
}

} // namespace

void TestDocumentRewrite::extractImage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture between 61 and 62")
        << withImage(".\\Images\\Scenery\\a.jpg") << QStringLiteral(".\\Images\\Scenery\\a.jpg");
    QTest::newRow("blanks and UTF-8 in the name") << withImage(".\\Images\\Scenery\\open bijbel \xC3\x81.jpg")
                                                  << QStringLiteral(".\\Images\\Scenery\\open bijbel \u00C1.jpg");
    QTest::newRow("empty 61") << infoscreen("55=1&gt;61=&gt;62=2&gt;") << QString();
    // Here field 63 follows the value instead of 62, and the result is empty.
    QTest::newRow("no 62 after 61") << infoscreen("55=1&gt;61=.\\Images\\a.jpg&gt;63=0&gt;") << QString();
    QTest::newRow("no FormatData line") << QByteArray("<Lumedra>\r\n<Item>61=.\\a.jpg&gt;62=2</Item>\r\n</Lumedra>\r\n")
                                        << QString();
    // A FormatData line that no line end follows is not used, though its fields are complete.
    QTest::newRow("FormatData on the last line")
        << QByteArray("<Lumedra><Item><FormatData>61=.\\Images\\a.jpg&gt;62=2&gt;</FormatData></Item></Lumedra>")
        << QString();
    QTest::newRow("61 on a line after FormatData")
        << QByteArray("<FormatData>6=1&gt;\n55=1&gt;61=.\\Images\\b.png&gt;62=2&gt;</FormatData>\n<Image/>\n")
        << QStringLiteral(".\\Images\\b.png");
    // What an XML reader reads, as the set check and the presentation program do.
    QTest::newRow("& in the name") << withImage(".\\Images\\Kerst &amp; Nieuwjaar.jpg")
                                   << QStringLiteral(".\\Images\\Kerst & Nieuwjaar.jpg");
    // Decimal, hexadecimal and named references are decoded alike: 233 gives U+00E9, hex 26 gives
    // an ampersand.
    QTest::newRow("character references")
        << withImage(".\\Images\\Caf&#233; &#x26; &apos;t.jpg") << QStringLiteral(".\\Images\\Caf\u00E9 & 't.jpg");
}

void TestDocumentRewrite::extractImage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    TempTree t;
    const QString path = t.write(QStringLiteral("s.ldi"), content);
    QCOMPARE(ExtractImageNaam(path), expected);
    // And the name as the file holds it, for an edit of the file's text.
    const ImageReference ref = readImageReference(path);
    QCOMPARE(ref.path, expected);
    // written keeps the escapes that path has lost, for example "Kerst &amp; Nieuwjaar" against
    // "Kerst & Nieuwjaar", so it can be found again in the raw content. Without a picture there is
    // nothing to find.
    if (!expected.isEmpty())
        QVERIFY(content.contains("61=" + ref.written + "&gt;62="));
    // A missing file gives an empty name, the same answer as a file without a picture.
    QCOMPARE(ExtractImageNaam(t.path(QStringLiteral("missing.ldi"))), QString());
}

void TestDocumentRewrite::rootElement_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Every byte besides the element name stays: the UTF-8 "Á" (C3 81), LF-only and CR LF
    // line ends, the missing final line end.
    const QByteArray body = "\r\n<Item><Title1>\xC3\x81gnes 18:00</Title1></Item>\n";
    // Generation 4 gets Lumedra and 5 gets Lumidra. The old name is matched in any case: the
    // closing tag here is in capitals.
    QTest::newRow("generation 4 reads Lumedra") << 4 << "<Lumidra>" + body + "</LUMIDRA>"
                                                << "<Lumedra>" + body + "</Lumedra>";
    QTest::newRow("generation 5 reads Lumidra") << 5 << "<lumedra>" + body + "</Lumedra>"
                                                << "<Lumidra>" + body + "</Lumidra>";
    QTest::newRow("already right") << 5 << "<Lumidra>" + body + "</Lumidra>"
                                   << "<Lumidra>" + body + "</Lumidra>";
    // The name is replaced when ">" comes right after it; with a line break between them both tags
    // stay as they are, so they still match each other.
    QTest::newRow("split over lines stays") << 4 << QByteArray("<Lumidra\r\n>" + body + "</Lumidra\n>")
                                            << QByteArray("<Lumidra\r\n>" + body + "</Lumidra\n>");
}

void TestDocumentRewrite::rootElement()
{
    QFETCH(int, generation);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempTree t;
    // An extension in capitals is still taken for a list: the edit goes through.
    const QString path = t.write(QStringLiteral("Admin/WorshipLists/Dienst.LDW"), before);
    const RewriteResult r = UpdateLDNameinXML(path, generation);
    QVERIFY(r.ok);
    QCOMPARE(t.read(QStringLiteral("Admin/WorshipLists/Dienst.LDW")), after);
    QCOMPARE(xmlProblem(after), QString());
    QCOMPARE(t.files(QStringLiteral("Admin/WorshipLists")), QStringList{QStringLiteral("Dienst.LDW")});
}

void TestDocumentRewrite::dataFolder_data()
{
    QTest::addColumn<QString>("oldFolder");
    QTest::addColumn<QByteArray>("written");
    // The folder is matched without regard to case, whichever side has the capitals.
    QTest::newRow("same case") << QStringLiteral("D:\\Data\\") << QByteArray("D:\\Data\\");
    QTest::newRow("lower case in the file") << QStringLiteral("D:\\Data\\") << QByteArray("d:\\data\\");
    QTest::newRow("upper case in the file") << QStringLiteral("d:\\data\\") << QByteArray("D:\\DATA\\");
}

void TestDocumentRewrite::dataFolder()
{
    QFETCH(QString, oldFolder);
    QFETCH(QByteArray, written);
    TempTree t;
    const QString path = t.write(QStringLiteral("a.ldw"), worshipList(written));
    const RewriteResult r = rewriteDataFolder(path, oldFolder, QStringLiteral("C:\\LumedraData\\"));
    QVERIFY(r.ok);
    QVERIFY(r.changed);
    QCOMPARE(t.read(QStringLiteral("a.ldw")), worshipList("C:\\LumedraData\\"));
    QCOMPARE(xmlProblem(t.read(QStringLiteral("a.ldw"))), QString());
}

void TestDocumentRewrite::pathsInWindowsForm_data()
{
    QTest::addColumn<QString>("oldFolder");
    QTest::addColumn<QString>("newFolder");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // empty: not changed, not written
    const QString linux = QStringLiteral("/home/anna/LumedraData/");
    const QString church = QStringLiteral("C:\\LumedraData\\");
    QTest::newRow("list made on Linux") << linux << church
                                        << QByteArray("<Title1>/home/anna/LumedraData/InfoScreens/x.ldi</Title1>\r\n")
                                        << QByteArray("<Title1>C:\\LumedraData\\InfoScreens\\x.ldi</Title1>\r\n");
    // The match ignores both case and the kind of separator, so one stored folder fits either way
    // of writing.
    QTest::newRow("folder stored with /, list with \\")
        << linux << church << QByteArray("<Title1>\\home\\ANNA\\LumedraData\\InfoScreens\\x.ldi</Title1>\r\n")
        << QByteArray("<Title1>C:\\LumedraData\\InfoScreens\\x.ldi</Title1>\r\n");
    QTest::newRow("folder stored with \\, list with /")
        << QStringLiteral("\\home\\anna\\LumedraData\\") << church
        << QByteArray("<Title1>/home/anna/LumedraData/InfoScreens/x.ldi</Title1>\r\n")
        << QByteArray("<Title1>C:\\LumedraData\\InfoScreens\\x.ldi</Title1>\r\n");
    // The separators are turned from the folder to the end of its path. The path ends at the next
    // "<", so 1/2 and /y/z keep their slashes.
    QTest::newRow("a path ends with its element")
        << linux << church
        << QByteArray("<r><Title1>/home/anna/LumedraData/a.ppt</Title1><Notes>1/2</Notes>\r\n<x>/y/z</x></r>\n")
        << QByteArray("<r><Title1>C:\\LumedraData\\a.ppt</Title1><Notes>1/2</Notes>\r\n<x>/y/z</x></r>\n");
    QTest::newRow("a path ends with its FormatData value")
        << linux << church
        << QByteArray("<FormatData>61=/home/anna/LumedraData/Images/a.jpg&gt;62=2/3&gt;</FormatData>\n")
        << QByteArray("<FormatData>61=C:\\LumedraData\\Images\\a.jpg&gt;62=2/3&gt;</FormatData>\n");
    // An escaped ampersand does not end the path, unlike the escaped ">" of the row above, so the
    // slashes after it are turned too.
    QTest::newRow("& and ' in the path")
        << linux << church << QByteArray("<Title1>/home/anna/LumedraData/Kerst &amp; Co/Foto's/a.jpg</Title1>\n")
        << QByteArray("<Title1>C:\\LumedraData\\Kerst &amp; Co\\Foto's\\a.jpg</Title1>\n");
    QTest::newRow("a path ends at the line end")
        << linux << church << QByteArray("<r>/home/anna/LumedraData/a/b\n/c/d</r>\n")
        << QByteArray("<r>C:\\LumedraData\\a\\b\n/c/d</r>\n");
    // The new folder is itself written with backslashes, even when it is given with slashes.
    QTest::newRow("this PC writes its folder with /")
        << QStringLiteral("D:\\Data\\") << QStringLiteral("/srv/Lumedra Data/")
        << QByteArray("<Title1>D:\\Data\\InfoScreens\\x.ldi</Title1>\n")
        << QByteArray("<Title1>\\srv\\Lumedra Data\\InfoScreens\\x.ldi</Title1>\n");
    QTest::newRow("the same text") << church << church << QByteArray("<Title1>C:\\LumedraData\\x.ldi</Title1>\n")
                                   << QByteArray();
}

// Paths leave a load in the form the presentation program reads on Windows, whichever way the
// PC that made the document wrote them.
void TestDocumentRewrite::pathsInWindowsForm()
{
    QFETCH(QString, oldFolder);
    QFETCH(QString, newFolder);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempTree t;
    const QString path = t.write(QStringLiteral("a.ldw"), before);
    const RewriteResult r = rewriteDataFolder(path, oldFolder, newFolder);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.changed, !after.isEmpty());
    QCOMPARE(t.read(QStringLiteral("a.ldw")), after.isEmpty() ? before : after);
}

void TestDocumentRewrite::untouchedFileIsNotRewritten()
{
    TempTree t;
    const QString path = t.write(QStringLiteral("a.ldw"), worshipList("C:\\LumedraData\\"));
    // A date in the past shows a rewrite even if it put back identical bytes, which a comparison
    // of contents would miss.
    const QDateTime stamp(QDate(2013, 12, 1), QTime(9, 0));
    t.touch(QStringLiteral("a.ldw"), stamp);
    const RewriteResult r = rewriteDataFolder(path, QStringLiteral("D:\\Data\\"), QStringLiteral("C:\\LumedraData\\"));
    QVERIFY(r.ok);
    QVERIFY(!r.changed);
    QCOMPARE(QFileInfo(path).lastModified(), stamp);
}

void TestDocumentRewrite::otherKindsAreLeftAlone()
{
    TempTree t;
    // The extension decides what is edited: an .ldt file keeps the name that generation 4 would
    // replace, and the call still reports success, as it does for a file that does not exist.
    const QByteArray doc = "<Lumidra></Lumidra>\r\n";
    const QString path = t.write(QStringLiteral("a.ldt"), doc);
    QVERIFY(UpdateLDNameinXML(path, 4).ok);
    QCOMPARE(t.read(QStringLiteral("a.ldt")), doc);
    QVERIFY(UpdateLDNameinXML(t.path(QStringLiteral("gone.ldw")), 4).ok);
    QVERIFY(!t.exists(QStringLiteral("gone.ldw")));
}

void TestDocumentRewrite::failedRewriteKeepsTheFile()
{
    // The disk fills up while the new text is written: the document stays as it was.
    for (const int size : {2 << 20, 2000}) {
        TempTree t;
        // The name edit keeps the length, so the new text needs more than size bytes, and half of
        // that, 1 MiB or 1000 bytes, is sure to run out. The larger text spans many 64 KiB read
        // blocks, the smaller fits in one.
        const QByteArray doc = "<Lumidra>\r\n" + QByteArray(size, 'x') + "\r\n</Lumidra>\r\n";
        const QString path = t.write(QStringLiteral("a.ldi"), doc);
        RewriteResult r;
        {
            FileSizeLimit diskNearlyFull(size / 2);
            r = UpdateLDNameinXML(path, 4);
        }
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(t.read(QStringLiteral("a.ldi")), doc);
        QCOMPARE(t.files(QString()), QStringList{QStringLiteral("a.ldi")});
    }
}

void TestDocumentRewrite::rewriteNotOnTheDeviceKeepsTheFile()
{
    // The old text is replaced only by a new one known to be on the device.
    TempTree t;
    const QByteArray doc = "<Lumidra>\r\n<a/>\r\n</Lumidra>\r\n";
    const QString path = t.write(QStringLiteral("a.ldi"), doc);
    // Makes each sync fail as a lost device would: the bytes are written, but they are not known
    // to be stored. errno is set as a failing system call would set it.
    files::testing::setSyncCall([](int) {
        errno = EIO;
        return -1;
    });
    const RewriteResult r = UpdateLDNameinXML(path, 4);
    // The hook is reset before the first check, because a failing check leaves the function at
    // once and later tests would inherit it.
    files::testing::setSyncCall(nullptr);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("the medium is gone")), qPrintable(r.error));
    QCOMPARE(t.read(QStringLiteral("a.ldi")), doc);
    QCOMPARE(t.files(QString()), QStringList{QStringLiteral("a.ldi")});
}

void TestDocumentRewrite::matchesAcrossBlocks_data()
{
    // The files are read in blocks of 64 KiB: a name split between two blocks, or a line
    // that runs on over several, is found as in a short line.
    QTest::addColumn<int>("lead"); // bytes before the names on their line
    // The opening tag is nine bytes long. A lead of 65536 - 9 ends it exactly at the block border,
    // - 5 splits it into "<lumi" and "dra>", - 1 leaves just "<" in the first block, and 3 * 65536
    // - 7 cuts it after "<lumidr" at the end of the third.
    for (const int lead : {0, 65536 - 12, 65536 - 9, 65536 - 5, 65536 - 1, 65536, 3 * 65536 - 7})
        QTest::newRow(qPrintable(QString::number(lead))) << lead;
}

void TestDocumentRewrite::matchesAcrossBlocks()
{
    QFETCH(int, lead);
    TempTree t;
    // A comment of `lead` bytes, so that the document stays one.
    const QByteArray pad = lead == 0 ? QByteArray() : "<!--" + QByteArray(lead - 7, 'x') + "-->";
    const QByteArray before = pad + "<lumidra><Title1>d:\\DATA\\a.ldi</Title1><Lumidra></Lumidra>\n</Lumidra>\r\n";
    const QString path = t.write(QStringLiteral("a.ldw"), before);
    QVERIFY(UpdateLDNameinXML(path, 4).ok);
    QVERIFY(rewriteDataFolder(path, QStringLiteral("D:\\Data\\"), QStringLiteral("C:\\LumedraData\\")).changed);
    QCOMPARE(t.read(QStringLiteral("a.ldw")),
             pad + "<Lumedra><Title1>C:\\LumedraData\\a.ldi</Title1><Lumedra></Lumedra>\n</Lumedra>\r\n");
    const QString slashes = t.write(QStringLiteral("b.ldw"),
                                    pad + "<Title1>/home/a/LD/Kerst &amp; Co/x.ldi</Title1>\n");
    QVERIFY(rewriteDataFolder(slashes, QStringLiteral("/home/a/LD/"), QStringLiteral("C:\\LD\\")).changed);
    QCOMPARE(t.read(QStringLiteral("b.ldw")), pad + "<Title1>C:\\LD\\Kerst &amp; Co\\x.ldi</Title1>\n");

    // The length of the name varies with the row, from 0 for a lead of 0 to 136 for 65536, so the
    // end of the value falls in different places as well.
    const QByteArray picture = ".\\Images\\Scenery\\" + QByteArray(lead % 300, 'p') + ".jpg";
    const QByteArray formatData = pad + "<FormatData>55=1&gt;61=" + picture
                                  + "&gt;62=2&gt;</FormatData>\r\n<Image/>\r\n";
    QCOMPARE(ExtractImageNaam(t.write(QStringLiteral("s.ldi"), formatData)), QString::fromUtf8(picture));
    // The FormatData line decides only when a line follows it.
    QCOMPARE(ExtractImageNaam(t.write(QStringLiteral("s.ldi"), formatData.first(formatData.indexOf("\r\n<Image")))),
             QString());
}

// A one-line document far larger than the memory of the process that rewrites it (and
// checks it with a standard reader) and searches it.
void TestDocumentRewrite::hugeOneLineDocumentInFlatMemory()
{
    TempTree t;
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves its own address space, so a limit on it proves nothing here");
#endif
    // Far less than either file: neither the 64 MiB document nor the 136 MiB infoscreen fits into
    // it whole.
    constexpr rlim_t headroom = rlim_t(32) << 20;
    // Real elements, not a hole of zero bytes: the rewrite must leave a document behind.
    const QByteArray unit = "<p>" + QByteArray(121, 'x') + "</p>";
    constexpr int units = (64 << 20) / 128;
    const qint64 gap = qint64(units) * unit.size();
    const QString doc = t.path(QStringLiteral("Lied.xml"));
    const QByteArray head = "<Lumidra><Title1>D:\\Data\\</Title1>";
    const QByteArray tail = "<Title2>d:\\data\\x</Title2></Lumidra>";
    {
        // The braces close the file, and so flush it, before the child opens it.
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(head) == head.size());
        const QByteArray block = unit.repeated(8192);
        for (int i = 0; i < units / 8192; ++i)
            QVERIFY(f.write(block) == block.size());
        QVERIFY(f.write(tail) == tail.size());
    }
    const QString ldi = t.path(QStringLiteral("s.ldi"));
    // A hole will do here, because this file is searched and not parsed. The name lies 128 MiB
    // into the first line and that line goes on for another 8 MiB, so the name has to be held
    // until the line end is met.
    QVERIFY(writeSparse(ldi, "<Item>", qint64(128) << 20,
                        "<FormatData>61=.\\Images\\a.jpg&gt;62=2&gt;</FormatData>" + QByteArray(8 << 20, ' ')
                            + "\r\n</Item>\r\n"));

    // A code from 1 to 3 names the step that failed. The picture is searched in a file of its own,
    // the two edits build on each other.
    const int rc = runWithMemoryLimit(headroom, [&] {
        if (ExtractImageNaam(ldi) != QLatin1String(".\\Images\\a.jpg"))
            return 1;
        if (!UpdateLDNameinXML(doc, 4).ok)
            return 2;
        if (!rewriteDataFolder(doc, QStringLiteral("D:\\Data\\"), QStringLiteral("C:\\LumedraData\\")).ok)
            return 3;
        return 0;
    });
    QCOMPARE(rc, 0);
    const QByteArray newHead = "<Lumedra><Title1>C:\\LumedraData\\</Title1>";
    const QByteArray newTail = "<Title2>C:\\LumedraData\\x</Title2></Lumedra>";
    const qint64 size = newHead.size() + gap + newTail.size();
    QCOMPARE(QFileInfo(doc).size(), size);
    QCOMPARE(bytesAt(doc, 0, newHead.size()), newHead);
    // Half the gap is 32 MiB, a multiple of 128, so the piece read starts at the beginning of a
    // unit.
    QCOMPARE(bytesAt(doc, newHead.size() + gap / 2, unit.size()), unit);
    QCOMPARE(bytesAt(doc, size - newTail.size(), newTail.size()), newTail);
    QCOMPARE(t.files(QString()), (QStringList{QStringLiteral("Lied.xml"), QStringLiteral("s.ldi")}));
}

void TestDocumentRewrite::oneReadEditsAsTheSingleCalls_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("oldFolder");
    const QByteArray big(3 * 1024 * 1024 + 17, 'x'); // more than is held before a first change
    const QByteArray list = worshipList("D:\\Data\\", "Lumidra");
    // The list is written with the root Lumidra, so generation 4 changes the root and generation
    // 5, in the next two rows, does not.
    QTest::newRow("list: root and folder") << list << 4 << QStringLiteral("d:\\data\\");
    QTest::newRow("list: folder only") << list << 5 << QStringLiteral("D:\\Data\\");
    QTest::newRow("list: nothing to do") << list << 5 << QStringLiteral("E:\\Other\\");
    QTest::newRow("infoscreen with picture")
        << infoscreen("6=1&gt;55=1&gt;61=.\\Images\\a.jpg&gt;62=2&gt;", "Lumedra", "D:\\Data\\InfoScreens\\x.ldi") << 5
        << QStringLiteral("D:\\Data\\");
    // Over 3 MiB pass before the first match, so text already let go must still reach the new file
    // unchanged.
    QTest::newRow("first change after a long text")
        << QByteArray("<!--" + big + "-->\r\n<Lumidra>D:\\Data\\</Lumidra>") << 4 << QStringLiteral("D:\\Data\\");
    QTest::newRow("first change after a long line")
        << QByteArray("<x>" + big + "D:\\DATA\\y</x>\n") << 5 << QStringLiteral("D:\\Data\\");
    // A folder is found as the file writes it: XML text, either separator.
    QTest::newRow("folder with & and / paths")
        << QByteArray("<Lumidra><Title1>/home/Tom &amp; Jerry/x.ldi</Title1></Lumidra>\n") << 4
        << QStringLiteral("/home/Tom & Jerry/");
}

// One read does what the root-name and data-folder calls one after the other do, byte for
// byte, and finds the picture in the bytes as they were.
void TestDocumentRewrite::oneReadEditsAsTheSingleCalls()
{
    QFETCH(QByteArray, doc);
    QFETCH(int, generation);
    QFETCH(QString, oldFolder);
    const QString newFolder = QStringLiteral("C:\\Lumedra Data\\");
    TempTree t;
    // The same bytes go into two folders: the copy in single takes the calls one after the other
    // and supplies the expected result for the copy in once.
    const QString single = t.write(QStringLiteral("single/a.ldi"), doc);
    const QString image = ExtractImageNaam(single);
    QVERIFY(UpdateLDNameinXML(single, generation).ok);
    QVERIFY(rewriteDataFolder(single, oldFolder, newFolder).ok);
    const QByteArray expected = t.read(QStringLiteral("single/a.ldi"));

    const QString once = t.write(QStringLiteral("once/a.ldi"), doc);
    const QDateTime stamp(QDate(2013, 12, 1), QTime(9, 0));
    t.touch(QStringLiteral("once/a.ldi"), stamp);
    LoadedDocumentEdit edit;
    edit.findImage = true;
    edit.rootName = true;
    edit.generation = generation;
    edit.oldFolder = oldFolder;
    edit.newFolder = newFolder;
    const LoadedDocumentResult r = editLoadedDocument(once, edit);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.image, image);
    QVERIFY(t.read(QStringLiteral("once/a.ldi")) == expected);
    QCOMPARE(xmlProblem(expected), QString());
    QCOMPARE(r.changed, expected != doc);
    if (!r.changed)
        QCOMPARE(QFileInfo(once).lastModified(), stamp); // not written at all
    QCOMPARE(t.files(QStringLiteral("once")), QStringList{QStringLiteral("a.ldi")});
}

void TestDocumentRewrite::oneReadFailureKeepsTheFile()
{
    // The disk fills up while the new text is written, after more than is held in memory.
    TempTree t;
    // The blanks go in after the picture, so the name is found long before the limit of 1 MiB is
    // reached; that is why it is still expected in the result of a failed edit.
    const QByteArray doc = withImage(".\\Images\\b.png").replace("</Item>", QByteArray(3 << 20, ' ') + "</Item>");
    const QString path = t.write(QStringLiteral("a.ldi"), doc);
    LoadedDocumentEdit edit;
    edit.findImage = true;
    edit.rootName = true;
    edit.generation = 5;
    LoadedDocumentResult r;
    {
        FileSizeLimit diskNearlyFull(1 << 20);
        r = editLoadedDocument(path, edit);
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(r.image, QStringLiteral(".\\Images\\b.png"));
    QVERIFY(t.read(QStringLiteral("a.ldi")) == doc);
    QCOMPARE(t.files(QString()), QStringList{QStringLiteral("a.ldi")});
}

void TestDocumentRewrite::rewriteThatWouldNotBeXmlIsRefused_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QString>("cause");
    // The blank before ">" hides this end tag from the edit. The start tag becomes Lumedra, the
    // end tag stays Lumidra, and the pair no longer fits.
    QTest::newRow("end tag the root name edit does not see")
        << QByteArray("<Lumidra>\r\n<Title1>D:\\Data\\a.ldi</Title1>\r\n</Lumidra >\r\n") << QStringLiteral("mismatch");
    QTest::newRow("raw & in the list") << QByteArray(
        "<Lumedra><Title1>D:\\Data\\Kerst & Nieuwjaar.ldi</Title1></Lumedra>")
                                       << QStringLiteral("line 1");
    // Each pair of tags fits after the edit, but a document may have one root.
    QTest::newRow("two roots") << QByteArray("<Lumidra></Lumidra>\r\n<Lumidra>D:\\Data\\</Lumidra>\r\n")
                               << QStringLiteral("Extra content");
    // A lone E9 is an accented e in windows-1252; in UTF-8 it would need two continuation bytes,
    // and a dot follows.
    QTest::newRow("not UTF-8 under its declaration")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra><Title1>D:\\Data\\Caf\xE9.ldi</Title1>"
                      "</Lumidra>\r\n")
        << QStringLiteral("not valid UTF-8");
}

// A rewrite never leaves a file that a standard reader refuses: the document stays as it
// was and the caller is told why.
void TestDocumentRewrite::rewriteThatWouldNotBeXmlIsRefused()
{
    QFETCH(QByteArray, doc);
    QFETCH(QString, cause);
    TempTree t;
    const QString path = t.write(QStringLiteral("Dienst.ldw"), doc);
    LoadedDocumentEdit edit;
    edit.rootName = true;
    edit.generation = 4;
    edit.oldFolder = QStringLiteral("D:\\Data\\");
    edit.newFolder = QStringLiteral("C:\\LumedraData\\");
    const LoadedDocumentResult r = editLoadedDocument(path, edit);
    QVERIFY(!r.ok);
    QVERIFY(!r.changed);
    QVERIFY2(r.error.contains(path) && r.error.contains(QStringLiteral("not be an XML document"))
                 && r.error.contains(cause),
             qPrintable(r.error));
    QCOMPARE(t.read(QStringLiteral("Dienst.ldw")), doc);
    QCOMPARE(t.files(QString()), QStringList{QStringLiteral("Dienst.ldw")});
}

// A list the presentation program saved in the ANSI code page gets the new data folder in
// that code page; a folder it cannot hold leaves the list as it was.
void TestDocumentRewrite::singleByteDocumentKeepsItsEncoding()
{
    TempTree t;
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
    // The literal is split after \xEB because a hex escape takes in every hex digit that follows,
    // and the next letter is an e.
    const QString path = t.write(QStringLiteral("a.ldw"), decl
                                                              + "<Lumedra><Title1>D:\\Gem\xEB"
                                                                "ente\\InfoScreens\\a.ldi</Title1></Lumedra>\r\n");
    // The folders are passed as Unicode, but the file holds single bytes: U+00EB is found as EB,
    // and U+00F6 goes in as F6, where UTF-8 would take two bytes.
    RewriteResult r = rewriteDataFolder(path, QStringLiteral("D:\\Gem\u00EBente\\"), QStringLiteral("C:\\J\u00F6rg\\"));
    QVERIFY2(r.ok && r.changed, qPrintable(r.error));
    const QByteArray rewritten = decl + "<Lumedra><Title1>C:\\J\xF6rg\\InfoScreens\\a.ldi</Title1></Lumedra>\r\n";
    QCOMPARE(t.read(QStringLiteral("a.ldw")), rewritten);
    QCOMPARE(xmlProblem(rewritten), QString());
    QCOMPARE(xmlTexts(rewritten, QStringLiteral("Title1")),
             QStringList{QStringLiteral("C:\\J\u00F6rg\\InfoScreens\\a.ldi")});

    // U+0141 has no place in windows-1252. The call fails, names the encoding, and the file keeps
    // the result of the first edit.
    r = rewriteDataFolder(path, QStringLiteral("C:\\J\u00F6rg\\"), QStringLiteral("C:\\\u0141ukasz\\"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("windows-1252")), qPrintable(r.error));
    QCOMPARE(t.read(QStringLiteral("a.ldw")), rewritten);
}

QTEST_GUILESS_MAIN(TestDocumentRewrite)
#include "tst_documentrewrite.moc"
