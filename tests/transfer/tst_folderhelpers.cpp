/*
 * Checks the two folder helpers: DelTree, which puts a folder in the trash, and CopyDir, which
 * copies a folder under its own name into another and asks before it replaces a file. Both must
 * find a folder whose path is given in other case. The tests work on a temporary tree, with
 * scripted answers for the questions, and compare what is on disk afterwards, including what must
 * have stayed untouched.
 */
#include "support/FakePlatform.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "transfer/FolderHelpers.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include "platform/linux/LinuxPlatform.h"
#endif

using namespace carrivane;

class TestFolderHelpers : public QObject {
    Q_OBJECT

private slots:
#ifdef Q_OS_LINUX
    // Linux only: drives LinuxPlatform's trash.
    void delTree_data();
    void delTree();
#endif
    void copyDirAsksBeforeEachReplace_data();
    void copyDirAsksBeforeEachReplace();
    void copyDirRefusesItsOwnSubfolder();
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void copyDirStaysInsideTheSource();
#endif
};

#ifdef Q_OS_LINUX
// The last row differs from the real folder by one letter: the call must fail and leave that
// neighbour alone.
void TestFolderHelpers::delTree_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("ok");
    QTest::newRow("tree with subfolders") << "Dropbox/Carrivane/Anna/Carrivane" << true;
    QTest::newRow("other case, trailing separator") << "dropbox/carrivane/anna/carrivane/" << true;
    QTest::newRow("missing folder") << "Dropbox/Carrivane/Anna/Carrivale" << false;
}

void TestFolderHelpers::delTree()
{
    QFETCH(QString, given);
    QFETCH(bool, ok);
    test::TempTree t;
    const QByteArray oldHome = qgetenv("HOME");
    // The trash lies below HOME, so HOME points into the temporary tree for the call and the
    // user's own trash is not touched.
    qputenv("HOME", t.mkdir("home").toUtf8());
    t.write("Dropbox/Carrivane/Anna/Carrivane/list.ldw", "x");
    t.write("Dropbox/Carrivane/Anna/Carrivane/backup/Images/a.jpg", "x");
    t.write("Dropbox/Carrivane/Anna/keep.txt", "x");
    LinuxPlatformConfig c;
    c.homeFolder = t.path("home");
    LinuxPlatform platform(c);

    const bool result = DelTree(platform, t.path(given));
    // Put back before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave HOME changed for the tests that follow.
    qputenv("HOME", oldHome);
    QCOMPARE(result, ok);
    QCOMPARE(t.exists("Dropbox/Carrivane/Anna/Carrivane"), !ok);
    // The folder arrives in the trash with its subfolders, under its own name without the folders
    // above it.
    QCOMPARE(t.exists("home/.local/share/Trash/files/Carrivane/backup/Images/a.jpg"), ok);
    QVERIFY(t.exists("Dropbox/Carrivane/Anna/keep.txt"));
}
#endif

void TestFolderHelpers::copyDirAsksBeforeEachReplace_data()
{
    // Walked in name order: a.ldw, b.ldw, c.ldw, Images/x.jpg; a, b and x exist already.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("result"); // a, b, c, x afterwards
    QTest::addColumn<bool>("ok");
    // Three answers suffice for four files: c.ldw does not exist in the target and is copied
    // without a question.
    QTest::newRow("No to each") << "No,No,No"
                                << "old,old,new,old" << true;
    // One answer covers a.ldw and the later replacements, so b.ldw and x.jpg are not asked about.
    QTest::newRow("Yes to all") << "YesToAll"
                                << "new,new,new,new" << true;
    QTest::newRow("Yes and No") << "Yes,No,Yes"
                                << "new,old,new,new" << true;
    // Cancel at b.ldw ends the walk: a.ldw is already replaced and stays so, while c.ldw and x.jpg
    // are not reached.
    QTest::newRow("Cancel") << "Yes,Cancel"
                            << "new,old,none,old" << false;
    // A question closed without an answer counts as Cancel, not as No; otherwise c.ldw would have
    // been copied.
    QTest::newRow("question closed") << "None"
                                     << "old,old,none,old" << false;
}

void TestFolderHelpers::copyDirAsksBeforeEachReplace()
{
    QFETCH(QString, answers);
    QFETCH(QString, result);
    QFETCH(bool, ok);
    test::TempTree t;
    for (const char *f : {"a.ldw", "b.ldw", "c.ldw", "Images/x.jpg"})
        t.write(QStringLiteral("Dropbox/Piet/Carrivane/") + f, "new");
    for (const char *f : {"a.ldw", "b.ldw", "Images/x.jpg"})
        t.write(QStringLiteral("Dropbox/Anna/Carrivane/") + f, "old");
    ScriptedMessages messages;
    const QHash<QString, MsgAnswer> byName{{"Yes", MsgAnswer::Yes},
                                           {"No", MsgAnswer::No},
                                           {"YesToAll", MsgAnswer::YesToAll},
                                           {"Cancel", MsgAnswer::Cancel},
                                           {"None", MsgAnswer::None}};
    for (const QString &a : answers.split(u','))
        messages.answers.append(byName.value(a));
    // The number of answers is also the number of questions expected, so one question too many or
    // too few fails the test.
    const int asked = int(messages.answers.size());
    FakePlatform platform;

    // The target is the parent folder in other case: the copy must land in the existing
    // Dropbox/Anna/Carrivane. The source ends in a separator, and its name must still be found.
    QCOMPARE(CopyDir(platform, messages, t.path("Dropbox/Piet/Carrivane/"), t.path("dropbox/anna")), ok);

    QCOMPARE(messages.shown.size(), asked);
    for (const auto &s : messages.shown)
        QCOMPARE(s.buttons, MsgButtons::YesYesToAllNoCancel);
    QStringList got;
    QStringList present; // no temporary copies left beside them
    for (const QString f : {"a.ldw", "b.ldw", "c.ldw", "Images/x.jpg"}) {
        const QString p = "Dropbox/Anna/Carrivane/" + f;
        got << (t.exists(p) ? QString::fromLatin1(t.read(p)) : QStringLiteral("none"));
        // Only names without a folder are gathered, as the later comparison lists just the top
        // level of the target.
        if (t.exists(p) && !f.contains(u'/'))
            present << f;
    }
    QCOMPARE(got.join(u','), result);
    QCOMPARE(t.files("Dropbox/Anna/Carrivane"), present);
    QCOMPARE(t.read("Dropbox/Piet/Carrivane/a.ldw"), QByteArray("new"));
}

// A copy into the source itself would keep finding its own output, so such targets are refused
// before anything is made or asked.
void TestFolderHelpers::copyDirRefusesItsOwnSubfolder()
{
    test::TempTree t;
    t.write("Anna/Carrivane/list.ldw", "x");
    ScriptedMessages messages;
    FakePlatform platform;
    QVERIFY(!CopyDir(platform, messages, t.path("Anna/Carrivane"), t.path("anna/carrivane/backup")));
    // The target is the source's own parent, so the copy would be the source itself.
    QVERIFY(!CopyDir(platform, messages, t.path("Anna/Carrivane"), t.path("Anna")));
#ifdef Q_OS_LINUX
    // Linux only: Wine shows a link as what it points to.
    QVERIFY(QFile::link(t.path("Anna"), t.path("Link")));
    // Link points to Anna, so this target lies inside the source although its text does not show
    // it and its last two folders do not exist yet.
    QVERIFY(!CopyDir(platform, messages, t.path("Anna/Carrivane"), t.path("Link/Carrivane/new/deeper")));
#endif
    // A missing source is refused too, without leaving an empty target folder behind.
    QVERIFY(!CopyDir(platform, messages, t.path("Anna/Missing"), t.path("Piet")));
    QCOMPARE(t.files("Anna/Carrivane"), QStringList{"list.ldw"});
    QVERIFY(!t.exists("Anna/Carrivane/backup"));
    QVERIFY(!t.exists("Anna/Carrivane/new"));
    QVERIFY(!t.exists("Piet"));
    QVERIFY(messages.shown.isEmpty());
}

#ifdef Q_OS_LINUX
void TestFolderHelpers::copyDirStaysInsideTheSource()
{
    // Links in a shared folder must not carry files from elsewhere into it.
    test::TempTree t;
    t.write("private/secret.txt", "secret");
    t.write("Piet/Carrivane/list.ldw", "x");
    QVERIFY(QFile::link(t.path("private/secret.txt"), t.path("Piet/Carrivane/notes.txt")));
    QVERIFY(QFile::link(t.path("private"), t.path("Piet/Carrivane/Images")));
    // This link leads back to a folder above the source; following it would never end.
    QVERIFY(QFile::link(t.path("Piet"), t.path("Piet/Carrivane/loop")));
    ScriptedMessages messages;
    FakePlatform platform;
    // Links are left out without a question, and the copy still counts as complete.
    QVERIFY(CopyDir(platform, messages, t.path("Piet/Carrivane"), t.path("Anna")));
    // QDir::System makes the listing show broken links as well, so a link copied as a link could
    // not go unnoticed.
    QCOMPARE(QDir(t.path("Anna/Carrivane")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"list.ldw"});
}
#endif

QTEST_GUILESS_MAIN(TestFolderHelpers)
#include "tst_folderhelpers.moc"
