/*
 * Lays out one PC in a temporary tree from a PcLayout and points the fake platform, the log and
 * the run state at its folders. The constructor does all the setup; the other methods build paths
 * from the state, make a member's folder or read the log back. With presetRun off it stops before
 * the stick and Dropbox, and the state keeps its starting values.
 */
#include "support/PcRig.h"

#include "core/Languages.h"
#include "platform/AnsiCodec.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace carrivane::test {

namespace {

// A folder below the tree with a trailing "/"; the tree's root when unnamed.
QString folderIn(TempTree &tree, const QString &relative)
{
    return relative.isEmpty() ? tree.root() : QDir(tree.mkdir(relative)).path() + u'/';
}

} // namespace

PcRig::PcRig(const QString &dataFolder) : PcRig(PcLayout{.dataFolder = dataFolder}) {}

// The log is built before the body runs, so its folder is worked out here and again for the
// platform. It uses `tree` and `clock`, which must stay declared before it.
PcRig::PcRig(const PcLayout &layout)
    : log(folderIn(tree, layout.programFolder) + QStringLiteral("Carrivane.Log"), clock)
{
    platform.programFolderPath = folderIn(tree, layout.programFolder);
    if (!layout.fixedRoot.isEmpty())
        platform.fixedRoot = folderIn(tree, layout.fixedRoot);
    if (!layout.temp.isEmpty())
        platform.temp = folderIn(tree, layout.temp);
    const QString &dataFolder = layout.dataFolder;
    if (!dataFolder.isEmpty()) {
        const QString made = tree.mkdir(dataFolder);
        if (layout.presetRun)
            state.dataFolder = made;
    }
    if (!dataFolder.isEmpty() && layout.workFolders)
        for (const char *f : {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Media", "Documents", "Info",
                              "Images/InfoscreenImages", "Images/Scenery"})
            tree.mkdir(dataFolder + u'/' + QLatin1String(f));
    if (!layout.presetRun)
        return;
    state.chosenDriveRoot = tree.mkdir(QStringLiteral("stick"));
    state.dropboxFolder = tree.mkdir(QStringLiteral("Dropbox"));
    state.memberName = QStringLiteral("Anna");
    // Dereferenced unchecked: the "UK" table must exist.
    state.texts = languageTable(QStringLiteral("UK"))->texts;
    state.preferredMedium = 0;
}

QString PcRig::data(const QString &relative) const { return paths::join(state.dataFolder, relative); }

QString PcRig::transfer(const QString &name) const { return paths::join(root(), QStringLiteral("Carrivane/") + name); }

QString PcRig::backup(const QString &name) const
{
    return paths::join(root(), QStringLiteral("Carrivane/backup/") + name);
}

// Spelled from the tree's root, so it must agree with the Dropbox folder set in the constructor.
QString PcRig::memberFolder(const QString &member) { return tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + member); }

QString PcRig::localIni() const { return programFile(platform.programBaseName() + QStringLiteral(".INI")); }

QStringList PcRig::logLines() const
{
    // A log that cannot be opened, such as one not yet written, reads as no lines.
    QFile f(log.path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &l : splitLines(ansiDecode(f.readAll())))
        out << l.mid(20); // after "dd-mm-yyyy hh:mm:ss "
    return out;
}

} // namespace carrivane::test
