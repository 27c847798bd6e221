/*
 * Tests copying another member's transfer set from the shared Dropbox folder into the own one, and
 * waiting until the Dropbox has finished. Each test starts from a fresh ImportRig; the import
 * itself runs through a MemberImport built on the rig's context. The rig's messages object plays
 * the user and its platform object the Dropbox client, so answers and statuses must be set before
 * the call. Afterwards the tests compare the files, the messages shown and the log lines. The wait
 * tests also replace the pause callback, which is where the fake clock moves on.
 */
#include "transfer/Import.h"

#include "TransferRig.h"
#include "dropbox/DropboxChecks.h"

#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {
// Three team members in the shared folder; this PC belongs to Anna.
struct ImportRig : Rig {
    ImportRig()
    {
        state.preferredMedium = 1;
        // Carla and LumidraPC stay without files: they are here to be listed by otherMemberNames.
        for (const char *m : {"Bert", "Carla", "LumidraPC"})
            tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + QLatin1String(m));
        // Dienst.ldw lies on both sides with different bytes, so a merge has one name to ask about
        // and the bytes tell which side won. Eigen.ldw is Anna's alone: an overwrite must remove
        // it and a merge must keep it.
        writeFile(member("Bert", "Carrivane/Dienst.ldw"), "Bert's list");
        writeFile(member("Bert", "Carrivane/Carrivane.INI"), "[DataDir]\r\nDataDir=E:\\Bert\\\r\n");
        writeFile(member("Bert", "Carrivane/backup/Dienst.ldw"), "Bert's list");
        writeFile(member("Anna", "Carrivane/Eigen.ldw"), "Anna's list");
        writeFile(member("Anna", "Carrivane/Dienst.ldw"), "Anna's Dienst");
    }
    // An empty rel names the member's folder itself, which the status test uses as the key for its
    // query result.
    QString member(const QString &name, const QString &rel) const
    {
        return tree.path("Dropbox/Carrivane/" + name + "/" + rel);
    }
};
} // namespace

class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void otherMembers();
    void overwriteReplacesOwnSet();
    void overwriteAbortedMerges();
    void mergeAsksBeforeReplacing_data();
    void mergeAsksBeforeReplacing();
    void failedCopyIsNotReportedAsCopied_data();
    void failedCopyIsNotReportedAsCopied();
    void refusesUnusableNames();
    void setNotYetBroughtInIsNotCopied_data();
    void setNotYetBroughtInIsNotCopied();
    void waitEndsWhenUpToDate();
    void waitCancelled();
    void waitTimesOut();
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void memberFolderLinkIsNotFollowed_data();
    void memberFolderLinkIsNotFollowed();
#endif
};

void TestImport::otherMembers()
{
    ImportRig rig;
    rig.tree.mkdir("Dropbox/Carrivane/anna"); // the own folder in another case is still the own folder
    QStringList names = MemberImport::otherMemberNames(rig.state);
    // Sorted so that the test does not depend on the order in which the folders are listed.
    names.sort();
    QCOMPARE(names, (QStringList{"Bert", "Carla", "LumidraPC"}));
}

void TestImport::overwriteReplacesOwnSet()
{
    ImportRig rig;
    // An own backup file that Bert does not have shows whether the backup folder is cleared as
    // well as the top of the set.
    writeFile(rig.member("Anna", "Carrivane/backup/Eigen.ldw"), "Anna's list");
    MemberImport import(rig.ctx());
    QVERIFY(import.copyFromMember("Bert", MemberImport::Mode::Overwrite));
    // One message in all: once the overwrite is agreed to, Dienst.ldw is replaced without the
    // question a merge would ask.
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.at(0).buttons, MsgButtons::OKAbort);
    QCOMPARE(rig.messages.shown.at(0).text, rig.state.texts.storeWarningDropbox);
    // The exact list shows two things: Eigen.ldw is gone, and Bert's Carrivane.INI has come
    // across. The backup folder is not part of this list, hence the separate checks below.
    QCOMPARE(filesIn(rig.member("Anna", "Carrivane")), (QStringList{"Carrivane.INI", "Dienst.ldw"}));
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/Dienst.ldw")), QByteArray("Bert's list"));
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/backup/Dienst.ldw")), QByteArray("Bert's list"));
    QVERIFY(!QFileInfo::exists(rig.member("Anna", "Carrivane/backup/Eigen.ldw")));
    const QStringList log = rig.logLines();
    QVERIFY(log.contains("Deleted Dropbox LDT file, user: Anna"));
    QVERIFY(log.contains("Dropbox LDT content copied from Bert to Anna"));
    // The other member's set stays as it was.
    QCOMPARE(readFile(rig.member("Bert", "Carrivane/Dienst.ldw")), QByteArray("Bert's list"));
}

void TestImport::overwriteAbortedMerges()
{
    ImportRig rig;
    writeFile(rig.member("Anna", "Carrivane/backup/Eigen.ldw"), "Anna's list");
    // Abort answers the overwrite warning and Yes the question about Dienst.ldw. Abort turns down
    // the clearing of the own set, not the import: the call still succeeds and goes on as a merge.
    rig.messages.answers = {MsgAnswer::Abort, MsgAnswer::Yes};
    MemberImport import(rig.ctx());
    QVERIFY(import.copyFromMember("Bert", MemberImport::Mode::Overwrite));
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/Eigen.ldw")), QByteArray("Anna's list"));
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/backup/Eigen.ldw")), QByteArray("Anna's list"));
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/Dienst.ldw")), QByteArray("Bert's list"));
}

void TestImport::mergeAsksBeforeReplacing_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QByteArray>("dienst");
    QTest::newRow("replace") << MsgAnswer::Yes << QByteArray("Bert's list");
    QTest::newRow("keep own") << MsgAnswer::No << QByteArray("Anna's Dienst");
}

void TestImport::mergeAsksBeforeReplacing()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(QByteArray, dienst);
    ImportRig rig;
    rig.messages.fallback = answer;
    MemberImport import(rig.ctx());
    // Keeping the own file counts as success too, so both rows expect true. Cancel is different,
    // see failedCopyIsNotReportedAsCopied.
    QVERIFY(import.copyFromMember("Bert", MemberImport::Mode::Merge));
    QCOMPARE(rig.messages.shown.size(), 1); // only Dienst.ldw exists on both sides
    QCOMPARE(rig.messages.shown.at(0).buttons, MsgButtons::YesYesToAllNoCancel);
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/Dienst.ldw")), dienst);
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/Eigen.ldw")), QByteArray("Anna's list"));
    // Anna had no such backup file, so it arrives without a question, also when she keeps her own
    // Dienst.ldw.
    QCOMPARE(readFile(rig.member("Anna", "Carrivane/backup/Dienst.ldw")), QByteArray("Bert's list"));
}

void TestImport::failedCopyIsNotReportedAsCopied_data()
{
    QTest::addColumn<bool>("blockTarget");
    QTest::newRow("replace question cancelled") << false;
    QTest::newRow("own transfer folder cannot be made") << true;
}

void TestImport::failedCopyIsNotReportedAsCopied()
{
    QFETCH(bool, blockTarget);
    ImportRig rig;
    rig.messages.fallback = MsgAnswer::Cancel;
    if (blockTarget) {
        // The folder has to go first, as a file cannot take its name while it exists. With the
        // file in place the transfer folder cannot be created.
        QVERIFY(QDir(rig.member("Anna", "Carrivane")).removeRecursively());
        writeFile(rig.member("Anna", "Carrivane"), "a file where the folder belongs");
    }
    MemberImport import(rig.ctx());
    QVERIFY(!import.copyFromMember("Bert", MemberImport::Mode::Merge));
    const QStringList log = rig.logLines();
    // Both lines are checked: a failed copy has to leave the failure line and may not claim
    // success as well.
    QVERIFY(log.contains("Dropbox LDT content not copied from Bert to Anna"));
    QVERIFY(!log.contains("Dropbox LDT content copied from Bert to Anna"));
}

void TestImport::refusesUnusableNames()
{
    ImportRig rig;
    const auto before = snapshot(rig.tree.path("Dropbox"));
    MemberImport import(rig.ctx());
    // Both names lead from Dropbox/Carrivane to Dropbox itself. With Carrivane added that is the
    // shared folder, which exists, so the refusal cannot come from a missing source.
    QVERIFY(!import.copyFromMember("..", MemberImport::Mode::Overwrite));
    QVERIFY(!import.copyFromMember("Bert/../..", MemberImport::Mode::Merge));
    // The name is refused before the overwrite warning would be shown.
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(snapshot(rig.tree.path("Dropbox")), before);
}

void TestImport::setNotYetBroughtInIsNotCopied_data()
{
    QTest::addColumn<int>("status"); // of the other member's folder
    QTest::addColumn<bool>("copied");
    QTest::newRow("up to date") << 3 << true;
    QTest::newRow("still syncing") << 4 << false;
    QTest::newRow("sync problem") << 5 << false;
    QTest::newRow("client does not answer") << 0 << false;
}

// The import copies what the Dropbox has brought onto this PC: a set still coming in would
// be loaded in part without a word.
void TestImport::setNotYetBroughtInIsNotCopied()
{
    QFETCH(int, status);
    QFETCH(bool, copied);
    ImportRig rig;
    // Status 0 also makes the first field false, which is how the row without an answer is made;
    // the other rows hand back an answered query.
    rig.platform.dropboxStatus.insert(rig.member("Bert", {}), DropboxQueryResult{status != 0, status, {}});
    const auto before = snapshot(rig.tree.path("Dropbox"));
    MemberImport import(rig.ctx());
    QCOMPARE(import.copyFromMember("Bert", MemberImport::Mode::Overwrite), copied);
    if (copied)
        return;
    QCOMPARE(snapshot(rig.tree.path("Dropbox")), before);
    // The mode is Overwrite, yet this is the one message: the status is checked before the user is
    // asked to give up the own set.
    QCOMPARE(rig.messages.texts(), QStringList{dropboxNotUpToDateWarning()});
    QVERIFY(rig.logLines().contains("Import refused: the Dropbox has not yet brought in the set of Bert"));
}

void TestImport::waitEndsWhenUpToDate()
{
    ImportRig rig;
    // Traced: 4 leads to a pause, 4 to a second pause, and 3 ends the wait, hence two pauses. A
    // fourth query would find the list empty, which takeFirst does not allow.
    QList<int> answers{4, 4, 3};
    QStringList asked;
    rig.platform.dropboxHandler = [&](const QString &path) {
        asked << path;
        return DropboxQueryResult{true, answers.takeFirst(), {}};
    };
    MemberImport import(rig.ctx());
    // The callback stands in for real waiting: it counts the rounds and moves the fake clock on by
    // one second.
    int pauses = 0;
    import.pause = [&] { ++pauses;
    rig.clock.advanceSecs(1);
};
QCOMPARE(import.waitForDropbox(), MemberImport::Wait::UpToDate);
QCOMPARE(pauses, 2);
QCOMPARE(asked.first(), rig.tree.path("Dropbox/Carrivane/Anna"));
QCOMPARE(rig.messages.notices, QStringList{"Please be patient, the Dropbox has to synchronize."});
// The notice has to come down however the wait ends; the next two tests check the same.
QVERIFY(!rig.messages.noticeUp);
QVERIFY(rig.messages.shown.isEmpty());
}

void TestImport::waitCancelled()
{
    ImportRig rig;
    // The status stays at 4, so the wait cannot end by the Dropbox getting ready.
    rig.platform.defaultDropboxStatus = {true, 4, {}};
    MemberImport import(rig.ctx());
    int pauses = 0;
    import.pause = [&] { if (++pauses == 3) rig.messages.cancelNotice = true;
    rig.clock.advanceSecs(1);
};
QCOMPARE(import.waitForDropbox(), MemberImport::Wait::Cancelled);
// The cancel comes during the third pause and the count stays at 3, so it is noticed before a
// fourth pause begins.
QCOMPARE(pauses, 3);
QVERIFY(!rig.messages.noticeUp);
QVERIFY(rig.messages.shown.isEmpty());
QVERIFY(rig.logLines().last().contains("cancelled"));
}

void TestImport::waitTimesOut()
{
    ImportRig rig;
    // A client that gives no answer is waited for like one that is still syncing, not given up at
    // the first query.
    rig.platform.defaultDropboxStatus = {false, 0, QStringLiteral("no answer")};
    MemberImport import(rig.ctx());
    int pauses = 0;
    import.pause = [&] { ++pauses;
    rig.clock.advanceSecs(1);
};
QCOMPARE(import.waitForDropbox(), MemberImport::Wait::TimedOut);
// 120 pauses of one second on the fake clock make the 2 minutes named in the message.
QCOMPARE(pauses, 120);
QVERIFY(!rig.messages.noticeUp);
QCOMPARE(rig.messages.shown.size(), 1);
QVERIFY(rig.messages.shown.at(0).text.startsWith("The Dropbox has not finished synchronizing after 2 minutes."));
}

#ifdef Q_OS_LINUX
void TestImport::memberFolderLinkIsNotFollowed_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("member folder") << "Dora";
    QTest::newRow("member's transfer folder") << "Dora/Carrivane";
}

void TestImport::memberFolderLinkIsNotFollowed()
{
    QFETCH(QString, link);
    ImportRig rig;
    // Dora's folder points at someone's key folder.
    const QString keys = rig.tree.mkdir("home/user/.ssh");
    rig.tree.write("home/user/.ssh/id_rsa", "KEY");
    // The key lies at two depths so that a followed link would find something in both rows. With
    // Dora linked, Dora/Carrivane leads to .ssh/Carrivane; with Dora/Carrivane linked, it leads to
    // .ssh itself.
    rig.tree.write("home/user/.ssh/Carrivane/id_rsa", "KEY");
    // A link inside Dora needs Dora as a real folder. In the other row the name has to stay free
    // for the link.
    if (link.contains('/'))
        rig.tree.mkdir("Dropbox/Carrivane/Dora");
    QVERIFY(QFile::link(paths::withoutTrailingSeparator(keys), rig.tree.path("Dropbox/Carrivane/" + link)));
    const auto before = snapshot(rig.tree.path("Dropbox/Carrivane/Anna"));
    MemberImport import(rig.ctx());
    QVERIFY(!import.copyFromMember("Dora", MemberImport::Mode::Merge));
    QCOMPARE(snapshot(rig.tree.path("Dropbox/Carrivane/Anna")), before);
    QVERIFY(rig.logLines().last().startsWith("Import refused: a link in the shared folder: "));
}
#endif

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below it is
// needed because the Q_OBJECT class stands in a .cpp file.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
