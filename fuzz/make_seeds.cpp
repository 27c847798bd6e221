// Writes the seed corpora of the fuzz targets into <folder>/<target>/ from the project's own
// fixtures: the built-in templates, the test documents, the shared defaults file the program
// writes, the Bible fixtures in Access files, and the cases of the tests' tables.
//   fuzz_make_seeds <corpus folder>
#include "admin/SharedDefaults.h"
#include "core/IniFile.h"
#include "documents/BuiltInTemplates.h"
#include "documents/FormatDataStrings.h"
#include "platform/AnsiCodec.h"
#include "support/BibleFixtures.h"
#include "support/DocumentFixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// Set once by main from the command line. It has to hold before the first seed() call: with an
// empty root the folder would become "/<target>", at the top of the file system.
QString g_root;
// Counts writes, not distinct files: two equal inputs for one target get the same name, land in
// one file and still count as two.
int g_count = 0;

// Writes one input as <root>/<target>/<SHA-1 of the bytes>, creating the folder when needed. A
// second run over the same folder therefore rewrites the same files instead of adding copies, but
// a seed whose bytes were changed gets a new name and its old file stays behind.
void seed(const char *target, const QByteArray &bytes)
{
    const QString folder = g_root + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    // Named by content, as libFuzzer names what it adds.
    QFile f(folder + u'/' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    // A short write counts as a failure too. The program stops at the first one, so a corpus with
    // gaps does not pass for a complete one.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    ++g_count;
}

// Expects bare "\n" only: a text that already holds "\r\n" would come out with "\r\r\n". The copy
// is needed because replace() works in place and the argument is const.
QByteArray crlf(const QByteArray &text) { return QByteArray(text).replace("\n", "\r\n"); }

// The INI target's input: operations with their section, key and value lines, then the file.
QByteArray iniInput(const QByteArray &ops, const QList<QByteArray> &fields, const QByteArray &file)
{
    // Every seed below gives three fields per operation letter, so "wk" comes with six. An empty
    // field still gets its line, else the later ones would move up. ("w", {"S", "ID", "x"}) gives
    // "w\nS\nID\nx\n" and then the file, so neither the letters nor a field may contain a newline.
    QByteArray out = ops + '\n';
    for (const QByteArray &f : fields)
        out += f + '\n';
    return out + file;
}

void iniSeeds()
{
    // Irregular on purpose where a rewrite could lose something: a blank before the '=' of
    // "Datadir", two blanks inside the value of Time1, and a path with blanks as a key.
    const QByteArray local = crlf("[Settings]\nID=Anna\nLDPC=0\nTaal=NL\nDatadir =C:\\LumedraData\\\n"
                                  "Dropboxfolder=C:\\Users\\anna\\Dropbox\\\nCleanLDDirsDone=18-12-2013\n"
                                  "TimeSlots=3\nTime1=09:00  uur\nTime2=10:45 uur\n\n[UpdateInfo]\n"
                                  "C:\\Dropbox\\Lumidra databases etc\\Admin\\a.ldt=1133871366\n");
    // "DataDir" meets the file's "Datadir ", which differs in case and in the blank. The bytes C5
    // 81 are a letter that Windows-1252 does not have.
    seed("fuzz_ini",
         iniInput("wk", {"Settings", "DataDir", "D:\\Data\\", "UpdateInfo", "/d/\xC5\x81ukasz/t.ldt", "-1"}, local));
    seed("fuzz_ini", iniInput("wr", {" SETTINGS", "id ", "\"Jan\"", "Settings", "Taal", ""}, local));
    // Line forms at the edge of the syntax: a quote closed by the other kind, a section without
    // its bracket, one with a bracket too many, and a key without '='.
    seed("fuzz_ini", iniInput("k", {"Media", "a=b <x>.mp3", " a b "},
                              crlf("; note\n[S]\nID='Jan'\nX='Jan\"\n[T\nb=2\n[a]b]\nk=1\nID\n")));
    seed("fuzz_ini", iniInput("ww", {"S", "ID", "Jan\x1A", "S", "K", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
                              "\xEF\xBB\xBF[S]\r\nID=J\xC3\xA1n\r\n"));
    // Lone carriage returns as line ends, without any line feed.
    seed("fuzz_ini", iniInput("w", {"S", "ID", "x"}, "[S]\rID=Jan\rX=1"));
    // The length is given because the value is a zero byte: built from the bare literal, the array
    // would end after "ID=".
    seed("fuzz_ini", iniInput("w", {"S", "ID", "x"}, QByteArray("[S]\r\nID=\0\r\n", 12)));
}

void transferIniSeeds()
{
    // The well-behaved case: plain file names under [Media], and a section named after a picture
    // whose key of the same name gives its place below the data folder.
    seed("fuzz_transfer_ini_names",
         crlf("[DataDir]\nDataDir=C:\\LumedraData\\\n[Settings]\nLDTVersion=1.0.0.0\n[Media]\n"
              "Opwekking 733.mp4=Opwekking 733.mp4\nshow.smz=show.smz\n[open bijbel_logo.jpg]\n"
              "open bijbel_logo.jpg=Images\\Scenery\\open bijbel_logo.jpg\n[PPT]\nnaam=Preek.pptx\n"));
    // Names and places that lead elsewhere: parent steps, a drive letter, a server path, and parts
    // made only of dots and blanks.
    seed("fuzz_transfer_ini_names",
         crlf("[Media]\n..\\..\\x.mp3=x\n...=x\n[a.jpg]\na.jpg=..\\a.jpg\n[b.jpg]\nb.jpg=C:\\b.jpg\n"
              "[c.jpg]\nc.jpg=\\\\server\\c.jpg\n[d.jpg]\nd.jpg=Images\\. .\\d.jpg\n"));
}

void sharedDefaultsSeeds()
{
    // No INI file is ever created in this fresh folder, so the seed does not depend on the
    // settings of the PC that makes it.
    QTemporaryDir dir;
    const IniFile local(dir.filePath(QStringLiteral("Carrivane.INI")));
    seed("fuzz_shared_defaults", ansiEncode(joinLinesCrLf(sharedDefaultsLines(local))));
    seed("fuzz_shared_defaults", crlf("[Settings]\nDefaultTemplate=..\\..\\Default.ldt\nDefaultInfoscreenSongList= "
                                      "\"Psalmbord.ldi\" \nDefaultWorshipFile=C:\\x.ldw\nPass=Quortavine\n"));
}

void documentSeeds()
{
    using documents::BuiltInTemplate;
    // In all seeds of this target the document starts after the first newline; here the line
    // before it is empty.
    for (const BuiltInTemplate t : {BuiltInTemplate::SongList, BuiltInTemplate::Reading, BuiltInTemplate::WorshipList})
        seed("fuzz_document", "\n" + documents::builtInTemplateText(t));
    // The first line carries a lone carriage return, the control character 0B and U+FFFE, neither
    // of which XML 1.0 allows, and the characters that need escaping.
    seed("fuzz_document", "Regel 1\r[region 2]\x0B\xEF\xBF\xBE&<>\n" + withImage(".\\Images\\Scenery\\a.jpg"));
    seed("fuzz_document", "\n" + worshipList("D:\\Data\\", "Lumidra"));
    // The bytes E9 and E8 are single-byte letters, as the declared encoding wants; read as UTF-8
    // they would be invalid.
    seed("fuzz_document",
         "\n<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- c -->\n<Lumedra a=\"x&quot;y\">"
         "<Item><Title1>G\xE9n\xE8se</Title1><Contents><![CDATA[a > b]]></Contents><Folder></Folder><Capo/>"
         "</Item></Lumedra>\n<?pi x?>\n");
    QByteArray utf16("\xFF\xFE", 2);
    // Puts a zero after each byte, which is UTF-16 little-endian only as long as the text is plain
    // ASCII: '<' becomes 3C 00.
    for (const char c : QByteArray("<?xml version=\"1.0\" encoding=\"utf-16\"?><Lumedra><Item/></Lumedra>")) {
        utf16 += c;
        utf16 += '\0';
    }
    seed("fuzz_document", "\n" + utf16);
}

void settingsMergeSeeds()
{
    const QByteArray split("\0\1\2", 3);
    // Takes the merge through its cases: EditMainFontSize replaces a value, NewValue is added, and
    // Empty, the group Unknown that the user file lacks, and the empty Config are skipped.
    const QByteArray shared = crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LumedraSettings>\n  <Options>\n"
                                   "    <EditMainFontSize>24</EditMainFontSize>\n    <NewValue>a &amp; b</NewValue>\n"
                                   "    <Empty/>\n  </Options>\n  <Unknown><A>1</A></Unknown>\n  <Config/>\n"
                                   "</LumedraSettings>\n");
    // Of the two font sizes only the last changes, from 13 to 24; the 12 stays. The closing
    // comment repeats the root's end tag, so a search for that tag would cut the file at the wrong
    // place.
    const QByteArray user = crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LumedraSettings>\n  <Config>\n"
                                 "    <User>Anna</User>\n  </Config>\n  <Options>\n"
                                 "    <EditMainFontSize>12</EditMainFontSize>\n"
                                 "    <EditMainFontSize>13</EditMainFontSize>\n    <Other>x</Other>\n  </Options>\n"
                                 "</LumedraSettings>\n<!-- </LumedraSettings> -->\n");
    seed("fuzz_settings_merge", shared + split + user);
    // Two groups of one name: the 12 in the first becomes 24 and keeps its attribute, while the 9
    // in the second must stay.
    seed("fuzz_settings_merge", shared + split
                                    + "<?xml version=\"1.0\" encoding=\"windows-1252\"?><LumedraSettings><Options>"
                                      "<EditMainFontSize a=\"1\">12<!-- x --></EditMainFontSize></Options>"
                                      "<Options><EditMainFontSize>9</EditMainFontSize></Options></LumedraSettings>");
}

void formatDataSeeds()
{
    for (const QString &s : {documents::songlistScreenFormatData(), documents::readingScreenFormatData(),
                             documents::listHeaderFormatData(), documents::bibleEntryFormatData()})
        seed("fuzz_formatdata", s.toUtf8());
    seed("fuzz_formatdata", "51=>");
    seed("fuzz_formatdata", "61=.\\Images\\a.jpg>61=.\\..\\b.jpg>x>=y>43");
}

void passageSeeds()
{
    seed("fuzz_passage", "  3:16-  3:18\nNBV.mdb\n43\nJohannes\nNBV\n31");
    seed("fuzz_passage", "23:  -   :   \nNBV.mdb\n19\nPsalmen\nNBV\n6");
    seed("fuzz_passage", "3:16\nNBV.mdb\n43\nJohannes\nNBV\nnone");
    seed("fuzz_passage", "119:99-119:176\nHSV.mdb\n19\nPsalmen\nHSV\nerror");
    seed("fuzz_passage", "9\nNBV.mdb\n22\nHooglied\nNBV\nnone");
}

void dateSeeds()
{
    // Year-first and day-first forms, some with single digits or blanks around them, next to days
    // that do not exist, such as 29 February 2013 and 31 April, and a name that is no date.
    for (const char *s : {"2013-12-22", "2014-01-05", "2013-02-29", "0000-01-01", "9999-12-31", "2013-1-05", ".dropbox",
                          "18-12-2013", " 1-2-2013 ", "31-04-2013"})
        seed("fuzz_dates", s);
}

void dropboxSeeds()
{
    const QByteArray head("\x00\x00\x00\x00", 4);
    // The letter on the first line tells the two kinds of seed apart. A "P" seed goes on with four
    // zero bytes, the number as text and a closing zero, which is added as a single character
    // because a literal would lose it.
    for (const QByteArray &n : {QByteArray("1"), QByteArray("-2"), QByteArray("-1"), QByteArray("3"), QByteArray("x")})
        seed("fuzz_dropbox_reply", "P\n" + head + n + '\0');
    seed("fuzz_dropbox_reply", "S\n\x03\x01\nok\nstatus\tup to date\ndone\n");
    seed("fuzz_dropbox_reply", "S\n\x00\nok\npath\t/db/x\nstatus\tsyncing\ndone\n");
    seed("fuzz_dropbox_reply", "S\n\x10\nnotok\nerror\tbusy\ndone\n");
    seed("fuzz_dropbox_reply", "S\n\x01\nok\nstatus\tsparkling\ndone\n");
}

void bibleSeeds()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("Bibles.mdb"));
    const QString bible = dir.filePath(QStringLiteral("NBV.mdb"));
    writeBibleList(list, {{QStringLiteral("Nieuwe Bijbelvertaling"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")},
                          {QStringLiteral("Statenvertaling \u00E9"), QStringLiteral("SV.mdb"), QStringLiteral("SV")}});
    writeBible(bible, {{QStringLiteral("R\u00F6mer"), 45, {3, 2}}, {QStringLiteral("Hooglied"), 22, {2, 0}}});
    // The databases are read back as raw bytes before dir goes out of scope and deletes them. One
    // that cannot be opened adds no seed and does not stop the run.
    for (const QString &f : {list, bible}) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            seed("fuzz_bible_reader", file.readAll());
    }
}

void bibleClientSeeds()
{
    // After the leading letter comes what reader_standin.cpp reads: action, exit code, output.
    // Here 'x' means a normal exit, the newline fills the place of the code, which 'x' ignores,
    // and the output starts at "OK".
    seed("fuzz_bible_client", "lx\nOK\nNieuwe Bijbelvertaling\tNBV.mdb\tNBV\nStaten\\tvertaling\tSV.mdb\tSV\nEND\n");
    seed("fuzz_bible_client", "bx\nOK\n1\tGen\xC3\xA8se\n45\tR\xC3\xB6mer\nEND\n");
    seed("fuzz_bible_client", "vx\nOK\n31\nEND\n");
    seed("fuzz_bible_client", "vx\nOK\nEND\n");
    // The literal is split because a hex escape takes every hex digit that follows: in "\x01ERROR"
    // the E would become part of the number.
    seed("fuzz_bible_client", "lE\x01"
                              "ERROR\tnot-access\tnot an Access database\n");
    seed("fuzz_bible_client", "bE\x00OK\n1\tGenesis\n");
    seed("fuzz_bible_client", "vC\x00OK\n31\n");
    seed("fuzz_bible_client", "lH\x00OK\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    iniSeeds();
    transferIniSeeds();
    sharedDefaultsSeeds();
    documentSeeds();
    settingsMergeSeeds();
    formatDataSeeds();
    passageSeeds();
    dateSeeds();
    dropboxSeeds();
    bibleSeeds();
    bibleClientSeeds();
    std::printf("%d seeds written below %s\n", g_count, argv[1]);
    return 0;
}
