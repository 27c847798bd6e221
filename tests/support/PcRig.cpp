#include "support/PcRig.h"

#include "core/Languages.h"
#include "platform/AnsiCodec.h"
#include "platform/Paths.h"

#include <QFile>

namespace carrivane::test {

PcRig::PcRig(const QString &dataFolder) : log(tree.path(QStringLiteral("Carrivane.Log")), clock)
{
    platform.programFolderPath = tree.root();
    state.dataFolder = tree.mkdir(dataFolder);
    for (const char *f : {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Media", "Documents", "Info",
                          "Images/InfoscreenImages", "Images/Scenery"})
        tree.mkdir(dataFolder + u'/' + QLatin1String(f));
    state.chosenDriveRoot = tree.mkdir(QStringLiteral("stick"));
    state.dropboxFolder = tree.mkdir(QStringLiteral("Dropbox"));
    state.memberName = QStringLiteral("Anna");
    state.texts = languageTable(QStringLiteral("UK"))->texts;
    state.preferredMedium = 0;
}

QString PcRig::data(const QString &relative) const { return paths::join(state.dataFolder, relative); }

QString PcRig::transfer(const QString &name) const { return paths::join(root(), QStringLiteral("Carrivane/") + name); }

QString PcRig::backup(const QString &name) const
{
    return paths::join(root(), QStringLiteral("Carrivane/backup/") + name);
}

QString PcRig::memberFolder(const QString &member) { return tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + member); }

QString PcRig::localIni() const { return tree.path(platform.programBaseName() + QStringLiteral(".INI")); }

QStringList PcRig::logLines() const
{
    QFile f(log.path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &l : splitLines(ansiDecode(f.readAll())))
        out << l.mid(20); // after "dd-mm-yyyy hh:mm:ss "
    return out;
}

} // namespace carrivane::test
