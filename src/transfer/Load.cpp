#include "transfer/Load.h"

#include "app/EventLog.h"
#include "app/IniFile.h"
#include "app/RunState.h"
#include "dropbox/DropboxChecks.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/DocumentRewrite.h"

#include <algorithm>

namespace carrivane {

using namespace transferpaths;

QStringList MediumItems::tickedItems() const
{
    QStringList out;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (i < ticked.size() && ticked.at(i))
            out.append(items.at(i));
    return out;
}

TransferLoad::TransferLoad(TransferContext ctx, TransferView *view) : m_ctx(ctx), m_view(view) {}

TransferLoad::Outcome TransferLoad::run(const MediumItems &panel)
{
    RunState &st = m_ctx.state;
    const bool dropbox = st.preferredMedium == 1;
    const QString root = usableMediumRoot(st);
    if (root.isEmpty()) {
        m_ctx.log.WriteLog(QStringLiteral("Load refused: no medium to load from"));
        return Outcome::NotStarted;
    }
    if (dropbox && !checkUpToDateOrWarn(m_ctx.platform, m_ctx.messages, memberFolder(st)))
        return Outcome::NotStarted;
    m_ctx.log.WriteLog(QStringLiteral("Loaded data into the church PC from ") + root);
    m_ctx.messages.processEvents();

    st.handledNames.clear();
    m_ini.reset();
    m_failures.clear();
    m_refused.clear();
    if (panel.items.isEmpty())
        return Outcome::NothingToDo;
    m_step = 0;
    if (m_view)
        m_view->progressStart(1, int(panel.items.size()));
    for (qsizetype i = 0; i < panel.items.size(); ++i) {
        if (i >= panel.ticked.size() || !panel.ticked.at(i))
            continue;
        MoveItem1(root, panel.items.at(i));
        ++m_step;
        if (m_view)
            m_view->progressPosition(m_step, 0, 0);
        m_ctx.messages.processEvents();
    }
    RemoveDuplicates(st.handledNames);

    // Whatever else the set carries goes into the media folder.
    const QString transfer = transferFolder(root);
    const QString media = paths::join(st.dataFolder, QStringLiteral("Media\\"));
    for (const QString &item : panel.items) {
        if (st.handledNames.contains(item))
            continue;
        if (!paths::isBareFileName(item)) {
            refused(QStringLiteral("Not a plain file name, skipped: ") + item);
            continue;
        }
        if (!files::isDir(media) && !files::makePath(media))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + media);
        if (!files::isFile(transfer + item))
            continue; // already moved into place
        const auto r = copy(transfer + item, media + item, false, item);
        if (!r.ok)
            failed(item, r.error);
    }

    if (m_view) {
        m_view->refreshPanels();
        m_view->progressEnd();
    }
    m_ctx.messages.processEvents();
    if (m_view)
        m_view->showRestoreButton();
    if (!m_failures.isEmpty())
        m_ctx.messages.show(MsgKind::Warning,
                            QStringLiteral("These files could not be loaded:\r")
                                + m_failures.join(u'\r'),
                            MsgButtons::OK, MsgAnswer::OK);
    m_ctx.messages.plain(QStringLiteral("Lumidra wil automatically started!"));
    return Outcome::Loaded;
}

void TransferLoad::MoveItem1(const QString &mediumRoot, const QString &name)
{
    if (!paths::isBareFileName(name)) {
        refused(QStringLiteral("Not a plain file name, skipped: ") + name);
        return;
    }
    QStringList &handled = m_ctx.state.handledNames;
    const auto is = [&](std::initializer_list<const char *> exts) {
        for (const char *e : exts)
            if (hasExtension(name, QLatin1String(e)))
                return true;
        return false;
    };
    QString target;
    if (is({".ldw"})) {
        if (moveTo(mediumRoot, name, QStringLiteral("Admin\\worshiplists\\"), &target))
            adjustDocument(mediumRoot, target, true);
        handled.append(name);
    }
    if (is({".ldi"})) {
        placeImage(mediumRoot, name);
        if (moveTo(mediumRoot, name, QStringLiteral("infoscreens\\"), &target))
            adjustDocument(mediumRoot, target, true);
        handled.append(name);
    }
    if (is({".ppt", ".pptx"})) {
        moveTo(mediumRoot, name, QStringLiteral("powerpoint\\"), &target);
        handled.append(name);
    }
    if (is({".flv", ".avi"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
    }
    if (is({".smx", ".smz"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
        // ScreenMonkey takes its show files in when they are opened.
        if (files::isFile(target))
            m_ctx.platform.shellOpen(files::info(target).absoluteFilePath());
    }
    if (is({".xml"})) {
        if (moveTo(mediumRoot, name, QStringLiteral("documents\\"), &target))
            adjustDocument(mediumRoot, target, false);
        handled.append(name);
    }
    if (is({".mp4", ".mp3", ".wmv", ".wma"})) {
        moveTo(mediumRoot, name, QStringLiteral("media\\"), &target);
        handled.append(name);
    }
    if (is({".doc", ".docx"}) && !name.startsWith(u'~')) {
        moveTo(mediumRoot, name, QStringLiteral("info\\"), &target);
        handled.append(name);
    }
    if (is({".pdf", ".txt"})) {
        moveTo(mediumRoot, name, QStringLiteral("info\\"), &target);
        handled.append(name);
    }
    moveSetMedia(mediumRoot);
}

void TransferLoad::RemoveDuplicates(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    for (const QString &s : std::as_const(list))
        if (out.isEmpty() || QString::compare(out.back(), s, Qt::CaseInsensitive) != 0)
            out.append(s);
    list = out;
}

bool TransferLoad::moveTo(const QString &mediumRoot, const QString &name, const QString &targetFolder,
                          QString *target)
{
    const QString folder = paths::join(m_ctx.state.dataFolder, targetFolder);
    *target = folder + name;
    const QString source = transferFolder(mediumRoot) + name;
    if (!files::isFile(source))
        return false; // moved by an earlier step, or gone: nothing of it to lose
    if (!files::isDir(folder) && !files::makePath(folder))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    const auto r = copy(source, *target, true, name);
    if (!r.ok) {
        failed(name, r.error);
        return false;
    }
    if (!r.error.isEmpty())
        m_ctx.log.WriteLog(QStringLiteral("Loaded, but left on the medium: ") + name + QStringLiteral(" (") + r.error
                           + u')');
    return true;
}

void TransferLoad::placeImage(const QString &mediumRoot, const QString &infoscreen)
{
    const QString transfer = transferFolder(mediumRoot);
    const QString value = ExtractImageNaam(transfer + infoscreen);
    if (value.isEmpty())
        return;
    const QString relative = value.mid(2);
    m_ctx.state.handledNames.append(relative);
    const QString imageName = paths::fileNameOf(relative);
    if (!paths::isBareFileName(imageName)) {
        refused(QStringLiteral("Background picture with an unusable name skipped: ") + value
                + QStringLiteral(" in ") + infoscreen);
        return;
    }
    const QString stored = setIni(mediumRoot).readString(imageName, imageName);
    if (stored.isEmpty())
        return; // not described by the set: it has no place to go
    if (!paths::isSafeRelativePath(stored)) {
        refused(QStringLiteral("Background picture outside the data folder refused: ") + stored
                + QStringLiteral(" for ") + infoscreen);
        return;
    }
    const QString source = transfer + imageName;
    if (!files::isFile(source))
        return;
    const QString target = paths::join(m_ctx.state.dataFolder, stored);
    const QString folder = paths::folderPartOf(target);
    if (!folder.isEmpty() && !files::isDir(folder) && !files::makePath(folder))
        m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    const auto r = copy(source, target, true, imageName);
    if (!r.ok)
        failed(imageName, r.error);
}

void TransferLoad::adjustDocument(const QString &mediumRoot, const QString &target, bool rewritePaths)
{
    const QString name = paths::fileNameOf(target);
    const QString notAdjusted = name + QStringLiteral(" (not adjusted to this PC)");
    const RewriteResult r = UpdateLDNameinXML(target, m_ctx.state.ldGeneration);
    if (!r.ok)
        failed(notAdjusted, r.error);
    if (!rewritePaths)
        return;
    const QString oldFolder = setIni(mediumRoot).readString(QStringLiteral("DataDir"), QStringLiteral("DataDir"));
    const QString newFolder = paths::withTrailingSeparator(m_ctx.state.dataFolder);
    if (oldFolder.isEmpty() || oldFolder == newFolder)
        return;
    const RewriteResult p = rewriteDataFolder(target, oldFolder, newFolder);
    if (!p.ok)
        failed(notAdjusted, p.error);
}

void TransferLoad::moveSetMedia(const QString &mediumRoot)
{
    const QString transfer = transferFolder(mediumRoot);
    for (const QString &name : setIni(mediumRoot).sectionKeys(QStringLiteral("Media"))) {
        if (!paths::isBareFileName(name)) {
            refused(QStringLiteral("Not a plain file name, skipped: ") + name);
            continue;
        }
        if (!files::isFile(transfer + name))
            continue;
        const QString folder = paths::join(m_ctx.state.dataFolder, QStringLiteral("media\\"));
        if (!files::isDir(folder) && !files::makePath(folder))
            m_ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
        const auto r = copy(transfer + name, folder + name, true, name);
        if (!r.ok)
            failed(name, r.error);
    }
}

const IniFile &TransferLoad::setIni(const QString &mediumRoot)
{
    // Read once per load: a set whose INI carries a huge line must not cost that per item.
    const QString path = transferIni(m_ctx.platform, mediumRoot);
    if (!m_ini || m_ini->path() != path)
        m_ini.emplace(path);
    return *m_ini;
}

files::CopyResult TransferLoad::copy(const QString &from, const QString &to, bool move, const QString &label)
{
    const auto progress = [&](qint64 done, qint64 total) {
        m_ctx.messages.progress(label, done, total);
        if (m_view)
            m_view->progressPosition(m_step, done, total);
        m_ctx.messages.processEvents();
        return true;
    };
    return move ? files::moveVerified(from, to, true, progress) : files::copyVerified(from, to, true, progress);
}

void TransferLoad::refused(const QString &line)
{
    // A key of the transfer INI is looked at for every item: say each refusal once.
    if (m_refused.contains(line))
        return;
    m_refused.insert(line);
    m_ctx.log.WriteLog(line);
}

void TransferLoad::failed(const QString &name, const QString &why)
{
    if (m_failures.contains(name))
        return;
    m_ctx.log.WriteLog(QStringLiteral("Not loaded: ") + name + QStringLiteral(" (") + why + u')');
    m_failures.append(name);
}

} // namespace carrivane
