// Drives the program's transfers and its worship-list maker on the system it runs on, with the
// system's own platform, for the demo under Wine; the demo script checks the files on disk.
//   transferrun <step> <home data folder> <church data folder> <Dropbox folder> <member> <date>
// store-drive: the home PC stores its whole data folder to the first removable drive;
// load-drive: a projection PC with the church data folder loads that set; store-dropbox: the
// home PC stores the set to the member's Dropbox folder; worship-list: a list for the date
// (yyyy-mm-dd) with a reading from the Bible list's first Bible, read by the Bible reader
// beside this program. Every message is printed;
// a question is answered Yes, as a user going ahead does. Exit code 0 when each step did its work.

#include "core/EventLog.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/SystemPlatform.h"
#include "transfer/Load.h"
#include "transfer/Store.h"
#include "worship/BibleReaderClient.h"
#include "worship/WorshipListGeneration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace carrivane;

namespace {

QTextStream out(stdout);

struct PrintedMessages final : MessageService {
    MsgAnswer show(MsgKind, const QString &text, MsgButtons buttons, MsgAnswer) override
    {
        const bool question = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel
                              || buttons == MsgButtons::YesYesToAllNoCancel;
        out << "  message: " << QString(text).replace(u'\r', u' ') << (question ? " - Yes\n" : " - OK\n");
        return question ? MsgAnswer::Yes : MsgAnswer::OK;
    }
    void processEvents() override { QCoreApplication::processEvents(); }
};

QStringList filesIn(const QString &folder, const QStringList &patterns = {})
{
    return QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
}

bool report(const QString &what, bool ok)
{
    out << (ok ? "ok: " : "FAILED: ") << what << "\n";
    out.flush();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList steps{"store-drive", "load-drive", "store-dropbox", "worship-list"};
    if (args.size() != 7 || !steps.contains(args[1])) {
        out << "usage: transferrun store-drive|load-drive|store-dropbox|worship-list <home data folder> "
               "<church data folder> <Dropbox folder> <member> <yyyy-mm-dd>\n";
        return 2;
    }
    const QString step = args[1];
    const QString home = paths::withTrailingSeparator(args[2]);
    const std::unique_ptr<Platform> platform = makeSystemPlatform(QCoreApplication::applicationDirPath());
    PrintedMessages messages;
    SystemClock clock;
    EventLog log(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("transferrun.log")), clock);

    const QStringList drives = platform->removableDriveRoots();
    out << "removable drives: " << drives.join(u' ') << "\n";
    if (!report(QStringLiteral("a removable drive"), !drives.isEmpty()))
        return 1;
    RunState pc;
    pc.dataFolder = home;
    pc.dropboxFolder = paths::withTrailingSeparator(args[4]);
    pc.memberName = args[5];
    pc.projectionPC = false;
    pc.texts = languageTable(QStringLiteral("UK"))->texts;
    pc.chosenDriveRoot = drives.first();
    pc.startingUp = false;
    const TransferContext ctx{pc, *platform, messages, clock, log};

    if (step == "store-drive" || step == "store-dropbox") {
        if (step == "store-dropbox") {
            pc.preferredMedium = 1;
            pc.mediumName = QStringLiteral("Dropbox");
        }
        StoreSelection all;
        all.worshipLists = filesIn(home + "Admin/WorshipLists", {"*.ldw"});
        all.infoscreens = filesIn(home + "InfoScreens", {"*.ldi"});
        all.powerpoints = filesIn(home + "Powerpoint");
        all.exported = filesIn(home + "Documents", {"*.xml"});
        all.media = filesIn(home + "Media");
        all.documents = filesIn(home + "Info");
        TransferStore store(ctx);
        const bool ran = store.run(all);
        return report("store of " + QString::number(all.count()) + " files to " + pc.mediumRoot(),
                      ran && store.failures().isEmpty() && store.storedCount() == all.count())
                   ? 0
                   : 1;
    }

    if (step == "load-drive") {
        pc.dataFolder = paths::withTrailingSeparator(args[3]);
        pc.projectionPC = true;
        MediumItems panel;
        const QString ini = QFileInfo(transferpaths::transferIni(*platform, pc.chosenDriveRoot)).fileName();
        for (const QString &name : filesIn(transferpaths::transferFolder(pc.chosenDriveRoot))) {
            if (name.compare(ini, Qt::CaseInsensitive) == 0)
                continue;
            panel.items << name;
            panel.ticked << true;
        }
        TransferLoad load(ctx);
        const TransferLoad::Outcome outcome = load.run(panel);
        return report("load of " + QString::number(panel.items.size()) + " files from " + pc.chosenDriveRoot,
                      outcome == TransferLoad::Outcome::Loaded && load.failures().isEmpty())
                   ? 0
                   : 1;
    }

    const BibleReaderClient bibles(BibleReaderClient::installedReader());
    const auto versions = bibles.bibleList(home + "Admin/Database/LdBiblesList.mdb");
    if (!report("the Bible list", versions.ok() && !versions.value.isEmpty()))
        return 1;
    WorshipListRequest request;
    request.serviceDate = args[6];
    request.timeSlot = QStringLiteral("09:00  uur");
    request.songs = {QStringLiteral("Psalm 98: 1, 2"), QStringLiteral("Ere zij God")};
    request.bibleFileName = versions.value.first().fileName;
    request.bibleName = versions.value.first().name;
    request.readings[0] = {QStringLiteral("  2:1 -  2:7 "), QStringLiteral("Lucas"), QStringLiteral("42")};
    for (size_t k = 1; k < 3; ++k)
        request.readings[k] = {QString::fromUtf16(kEmptyPassage), {}, QStringLiteral("0")};
    WorshipListSetup setup;
    setup.dataFolder = home;
    setup.language = QStringLiteral("NL");
    const WorshipListResult list = generateWorshipList(request, setup, bibles);
    for (const QString &f : list.written)
        out << "written: " << f << "\n";
    return report("a new worship list " + list.listFile + (list.ok ? QString() : ": " + list.error), list.ok) ? 0 : 1;
}
