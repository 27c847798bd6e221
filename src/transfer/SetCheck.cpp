/*
 * Checks whether the files that worship lists and infoscreens refer to will go along with a store,
 * or are on this PC after a load. Both checks hand their starting documents to a Checker, which
 * reads them through a cached view of the data folder, adds the infoscreens they refer to, and
 * turns each unmet reference into a problem. For a store the panels decide what is in the set;
 * after a load there are no panels and only presence on disk counts. The problems carry panel and
 * item numbers, so missing files can be ticked from the result, and they are worded in one of
 * three languages.
 */
#include "transfer/SetCheck.h"

#include "documents/DefaultTemplate.h"
#include "documents/Infoscreen.h"
#include "documents/LDFormatData.h"
#include "documents/LiturgieXML.h"
#include "documents/LumedraDocument.h"
#include "documents/XmlText.h"
#include "platform/Paths.h"

#include <QDir>
#include <QHash>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace carrivane {

namespace {

constexpr int kBackgroundCode = 61;

// The store's source folder of each panel, as a lookup key (SetPanelKind order).
const std::array<QString, kSetPanelCount> &panelFolderKeys()
{
    // Lower case and joined with "\" because they are compared with what keyOf returns; a capital
    // here would never match.
    static const std::array<QString, kSetPanelCount> keys{QStringLiteral("admin\\worshiplists"),
                                                          QStringLiteral("infoscreens"),
                                                          QStringLiteral("powerpoint"),
                                                          QStringLiteral("media"),
                                                          QStringLiteral("documents"),
                                                          QStringLiteral("info")};
    return keys;
}

using paths::windowsForm;

// One spelling for comparing paths: {"Infoscreens", "A.ldi"} gives "infoscreens\a.ldi". An empty
// list gives an empty key, which stands for the data folder itself.
QString keyOf(const QStringList &parts) { return parts.join(u'\\').toLower(); }

// "C:\a.jpg" and "\\server\a.jpg" are absolute, "C:a.jpg" is not; as a background that last form
// is turned down later because of its colon.
bool isAbsolute(const QString &windowsPath)
{
    if (windowsPath.startsWith(u'\\'))
        return true; // a root or a share
    return windowsPath.size() >= 3 && windowsPath.at(0).isLetter() && windowsPath.at(1) == u':'
           && windowsPath.at(2) == u'\\';
}

// The data folder as references are compared with it: Windows form, one closing "\".
QString dataFolderWindows(const QString &dataFolder)
{
    QString w = windowsForm(paths::withTrailingSeparator(dataFolder));
    // The closing "\" keeps a prefix comparison honest: with "C:\Data\" a file in "C:\Database"
    // does not pass as being inside "C:\Data".
    if (!w.endsWith(u'\\'))
        w += u'\\';
    return w;
}

// Where a reference leads: to parts below the data folder, outside it, or nowhere (text
// that is not a path).
struct Target {
    enum class Kind { None, Inside, Outside } kind = Kind::None;
    QStringList parts;
};

// Backgrounds are paths relative to the data folder (".\Images\a.jpg") or absolute; other
// entry texts count only when they are written as a path.
Target resolveReference(const QString &text, const QString &dataFolderWindows, bool background)
{
    const QString w = windowsForm(text);
    QString relative;
    if (isAbsolute(w)) {
        if (!w.startsWith(dataFolderWindows, Qt::CaseInsensitive))
            return {Target::Kind::Outside, {}};
        relative = w.mid(dataFolderWindows.size());
    } else if (w.startsWith(QLatin1String(".\\"))) {
        relative = w.mid(2);
    } else if (background && !w.trimmed().isEmpty()) {
        // "Images\a.jpg" is accepted here as a background; the same words in another element of an
        // entry give None, since any title or lyric could contain them.
        relative = w;
    } else {
        return {};
    }
    Target t{Target::Kind::Inside, {}};
    // Empty parts are dropped, so ".\Images\\a.jpg" still gives {"Images", "a.jpg"}.
    for (const QString &part : relative.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // Never resolved upwards, and no part that Windows would read as a drive or strip to nothing.
        const bool dotsAndBlanks = std::all_of(part.begin(), part.end(),
                                               [](QChar c) { return c == u'.' || c == u' '; });
        // This also rejects paths that would come back inside: ".\Images\..\a.jpg" is Outside,
        // because ".." consists of dots only.
        if (dotsAndBlanks || part.contains(u':'))
            return {Target::Kind::Outside, {}};
        t.parts.append(part);
    }
    // A reference to the data folder itself, such as ".\", leaves no parts and counts as no
    // reference. Inside therefore means at least one part, which callers rely on when they take
    // the last one.
    if (t.parts.isEmpty())
        return {};
    return t;
}

// The data folder as Windows finds names in it: one directory read per folder, names
// matched without regard to case. Where the disk holds names that differ only in case
// ("Admin" and "admin" side by side), every one is searched, the spelling asked for first.
class FolderIndex {
public:
    explicit FolderIndex(const QString &dataFolder) : m_root(paths::resolve(paths::withTrailingSeparator(dataFolder)))
    {
    }

    bool hasFolder(const QStringList &parts) { return !folders(parts).empty(); }

    // The file on disk, or empty.
    QString file(const QStringList &parts)
    {
        // Needs at least one part, the file name. A name without a folder is looked up in the data
        // folder itself, because the empty list left over stands for it. The first folder that
        // holds the name in some spelling wins.
        for (const Folder *f : folders(parts.mid(0, parts.size() - 1))) {
            const QStringList names = spellings(f->files, parts.back());
            if (!names.isEmpty())
                return f->path + names.front();
        }
        return {};
    }

private:
    struct Folder {
        QString path;                       // with a trailing separator
        QMultiHash<QString, QString> files; // lower case -> as on disk
        QMultiHash<QString, QString> dirs;
    };

    // The names on disk for `name`, the exact spelling first.
    static QStringList spellings(const QMultiHash<QString, QString> &names, const QString &name)
    {
        // The hash gives equal keys in an order of its own, so the names are sorted first; the
        // stable partition then brings the exact spelling forward and leaves the others sorted.
        QStringList out = names.values(name.toLower());
        std::sort(out.begin(), out.end());
        std::stable_partition(out.begin(), out.end(), [&](const QString &n) { return n == name; });
        return out;
    }

    // Works down from the data folder by asking for the parent's folders first, then listing each
    // subfolder that matches the last part. The outcome is kept per lower-case path, an empty one
    // included, so a missing folder is not looked for again. What changes on disk after a folder
    // was listed is not noticed by this index. The returned reference stays valid while others are
    // added, since a std::map does not move its elements.
    const std::vector<const Folder *> &folders(const QStringList &parts)
    {
        const QString key = keyOf(parts);
        if (const auto it = m_folders.find(key); it != m_folders.end())
            return it->second;
        std::vector<const Folder *> found;
        if (parts.isEmpty()) {
            if (auto f = list(m_root))
                found.push_back(keep(std::move(*f)));
        } else {
            for (const Folder *parent : folders(parts.mid(0, parts.size() - 1)))
                for (const QString &name : spellings(parent->dirs, parts.back()))
                    if (auto f = list(parent->path + name + u'/'))
                        found.push_back(keep(std::move(*f)));
        }
        return m_folders.insert_or_assign(key, std::move(found)).first->second;
    }

    // m_listed owns every listed folder through its own pointer, so the addresses held in
    // m_folders survive when the vector grows.
    const Folder *keep(Folder &&f)
    {
        m_listed.push_back(std::make_unique<Folder>(std::move(f)));
        return m_listed.back().get();
    }

    static std::optional<Folder> list(const QString &path)
    {
        // A folder that does not exist gives no value, whereas an empty one gives a Folder without
        // names; only the second makes hasFolder true.
        QDir dir(path);
        if (!dir.exists())
            return std::nullopt;
        Folder f;
        f.path = paths::withTrailingSeparator(path);
        // Hidden and system files are listed too, so a file with such an attribute is not reported
        // as missing.
        for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            f.files.insert(n.toLower(), n);
        for (const QString &n : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            f.dirs.insert(n.toLower(), n);
        return f;
    }

    QString m_root;
    std::vector<std::unique_ptr<Folder>> m_listed;
    std::map<QString, std::vector<const Folder *>> m_folders;
};

// The text is kept as written in the document and resolved only when it is needed, since the two
// flags change how it is judged.
struct Reference {
    QString text;
    bool background = false;
    bool folder = false; // the Folder field of an entry
};

// One file that was found on disk. An unreadable one is kept as well, without references, so that
// it is counted and reported.
struct Document {
    QString name; // file name as on disk
    QString key;  // relative path, lower case
    bool infoscreen = false;
    bool unreadable = false;
    QString error;
    QList<Reference> references;
};

// Add all roots first, then call run once: it completes the list of documents, collects the
// backgrounds that are carried, and only then judges the references. Without panels nothing counts
// as ticked or carried.
class Checker {
public:
    Checker(const QString &dataFolder, const SetPanels *panels)
        : m_dataWindows(dataFolderWindows(dataFolder)), m_index(dataFolder), m_panels(panels)
    {
    }

    // A document of the set, by its folder below the data folder and its name.
    void addRoot(const QString &folder, const QString &name)
    {
        // A name that is more than a plain file name is passed over without a problem in the
        // result.
        if (!paths::isBareFileName(name))
            return;
        QStringList parts = folder.split(u'\\', Qt::SkipEmptyParts);
        parts.append(name);
        read(parts);
    }

    SetCheckResult run()
    {
        // Referenced infoscreens are read too (their backgrounds count); the list grows meanwhile.
        for (qsizetype i = 0; i < m_documents.size(); ++i) {
            // A copy, because read appends to m_documents and may move its contents while this
            // loop is still going through the references.
            const QList<Reference> refs = m_documents.at(i).references;
            for (const Reference &r : refs) {
                if (r.background)
                    continue;
                const Target t = resolveReference(r.text, m_dataWindows, false);
                // Exactly two parts: "infoscreens\a.ldi" is read, "infoscreens\old\a.ldi" is not.
                // Infoscreens contribute only a background, so the reading goes no deeper than
                // from a worship list to its infoscreens.
                if (t.kind == Target::Kind::Inside && t.parts.size() == 2
                    && t.parts.front().compare(QLatin1String("infoscreens"), Qt::CaseInsensitive) == 0
                    && t.parts.back().endsWith(QLatin1String(".ldi"), Qt::CaseInsensitive))
                    read(t.parts);
            }
        }
        // The store carries the backgrounds of the ticked infoscreens by itself.
        for (const Document &d : std::as_const(m_documents)) {
            // This pass must be complete before evaluate runs, because a background of one
            // document may be carried by an infoscreen that comes later in the list. After a load
            // nothing is ticked and m_carried stays empty.
            if (!d.infoscreen || !isTicked(d.key))
                continue;
            for (const Reference &r : d.references) {
                const Target t = resolveReference(r.text, m_dataWindows, true);
                if (r.background && t.kind == Target::Kind::Inside)
                    m_carried.insert(keyOf(t.parts));
            }
        }
        SetCheckResult result;
        result.documentsRead = int(m_documents.size());
        // Documents are judged one after another, so the problems of one document stand together;
        // problemLines depends on that for its blank lines.
        for (const Document &d : std::as_const(m_documents))
            evaluate(d, result);
        return result;
    }

private:
    // The key is marked as seen before the file is looked up, so a path that is not found is tried
    // once too, and a root that is also referred to by another document is read once.
    void read(const QStringList &parts)
    {
        const QString key = keyOf(parts);
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        const QString path = m_index.file(parts);
        if (path.isEmpty())
            return; // not on this PC: the store or the load names it
        Document d;
        d.name = paths::fileNameOf(path);
        d.key = key;
        d.infoscreen = d.name.endsWith(QLatin1String(".ldi"), Qt::CaseInsensitive);
        documents::LumedraDocument doc;
        if (const auto r = doc.load(path); !r.ok) {
            d.unreadable = true;
            d.error = r.error;
        } else if (d.infoscreen) {
            const auto item = documents::infoscreen::TXMLLumedraType(doc).Item();
            addBackground(d, item.FormatData());
        } else {
            // A worship list gives the background of its header and, for each entry, the text of
            // every child element. Which of those texts are paths is settled later by
            // resolveReference.
            const auto list = documents::LiturgieXML::TXMLLumedraType(doc).ListItem();
            addBackground(d, list.ListHeader().FormatData());
            const auto entries = list.Item();
            for (int i = 0, n = entries.count(); i < n; ++i) {
                const pugi::xml_node entry = entries.item(i).node();
                for (pugi::xml_node c = entry.first_child(); c; c = c.next_sibling()) {
                    if (c.type() != pugi::node_element)
                        continue;
                    // FormatData is searched for a background; any other element is taken over
                    // whole. "Psalm 23" resolves to None and drops out, ".\Powerpoint\a.pptx"
                    // becomes {"Powerpoint", "a.pptx"}.
                    if (std::strcmp(c.name(), "FormatData") == 0)
                        addBackground(d, documents::xml::text(c));
                    else
                        d.references.append({documents::xml::text(c), false, std::strcmp(c.name(), "Folder") == 0});
                }
            }
        }
        m_documents.append(d);
    }

    static void addBackground(Document &d, const QString &formatData)
    {
        // Format data without a background adds nothing, so an empty value never reaches the
        // resolving step.
        const QString value = documents::FormatData::parse(formatData).lookup(kBackgroundCode);
        if (!value.isEmpty())
            d.references.append({value, true});
    }

    // The panel item a relative path names: {panel, item}, or {-1, -1}.
    QPair<int, int> panelItem(const QStringList &parts) const
    {
        if (!m_panels || parts.size() < 2)
            return {-1, -1};
        // The whole folder part must equal a panel's key: "media\a.mp4" belongs to the media
        // panel, "media\old\a.mp4" to none.
        const QString folderKey = keyOf(parts.mid(0, parts.size() - 1));
        const auto &keys = panelFolderKeys();
        for (int p = 0; p < kSetPanelCount; ++p) {
            if (keys[size_t(p)] != folderKey)
                continue;
            const QStringList &items = (*m_panels)[size_t(p)].items;
            int found = -1;
            for (int i = 0; i < items.size(); ++i) {
                // An exact match wins at once, even after a looser one; otherwise the first item
                // that sameName accepts is used.
                if (items.at(i) == parts.back())
                    return {p, i};
                if (found < 0 && paths::sameName(items.at(i), parts.back()))
                    found = i;
            }
            if (found >= 0)
                return {p, found};
        }
        return {-1, -1};
    }

    static bool isPanelFolder(const QStringList &parts)
    {
        const auto &keys = panelFolderKeys();
        return parts.size() >= 2
               && std::find(keys.begin(), keys.end(), keyOf(parts.mid(0, parts.size() - 1))) != keys.end();
    }

    // Safe without panels, since panelItem then gives -1 and m_panels is not touched. An item
    // beyond the end of `ticked` counts as not ticked.
    bool isTicked(const QPair<int, int> &item) const
    {
        if (item.first < 0)
            return false;
        const SetPanel &panel = (*m_panels)[size_t(item.first)];
        return item.second < panel.ticked.size() && panel.ticked.at(item.second);
    }

    // The key is in lower case, so an item written with capitals can be found only through
    // sameName, not by the exact comparison.
    bool isTicked(const QString &key) const { return isTicked(panelItem(key.split(u'\\'))); }

    // Puts each reference through the tests in a fixed order: path or not, outside, the document
    // itself, folder, panel item, file on disk, carried. The first test that applies decides, so a
    // reference gives one problem at most.
    void evaluate(const Document &d, SetCheckResult &result)
    {
        const auto add = [&](const QString &reference, SetProblem::Reason reason, QPair<int, int> item = {-1, -1}) {
            // Reported once per document: a picture used in five entries of one list gives one
            // problem, while a second list that needs it gets its own.
            const QString once = d.key + u'|' + reference.toLower();
            if (m_reported.contains(once))
                return;
            m_reported.insert(once);
            SetProblem p;
            p.document = d.name;
            p.reference = reference;
            p.reason = reason;
            p.panel = item.first;
            p.item = item.second;
            if (reason == SetProblem::Reason::Unreadable)
                p.detail = d.error;
            result.problems.append(p);
        };
        if (d.unreadable) {
            add(QString(), SetProblem::Reason::Unreadable);
            return;
        }
        for (const Reference &r : d.references) {
            const Target t = resolveReference(r.text, m_dataWindows, r.background);
            if (t.kind == Target::Kind::None)
                continue;
            if (t.kind == Target::Kind::Outside) {
                add(r.text, SetProblem::Reason::Outside);
                continue;
            }
            const QString key = keyOf(t.parts);
            if (key == d.key)
                continue; // an infoscreen names itself
            // A folder (the Folder field of PowerPoint and media entries) is never ticked or
            // carried: it only has to be there.
            const bool folderHere = m_index.hasFolder(t.parts);
            // Folders are sorted out before the panels are searched. The closing slash has to be
            // looked for in the original text, because ".\Media\clips\" and ".\Media\clips" give
            // the same parts.
            if (folderHere || r.folder || r.text.endsWith(u'\\') || r.text.endsWith(u'/')) {
                if (!folderHere)
                    add(t.parts.join(u'\\'), SetProblem::Reason::NotFound);
                continue;
            }
            const QPair<int, int> item = panelItem(t.parts);
            // The panel's word is enough: a ticked item passes without a look at the disk. An
            // unticked one is reported by the panel's own spelling, with the numbers that
            // tickMissing needs.
            if (item.first >= 0) {
                if (!isTicked(item))
                    add((*m_panels)[size_t(item.first)].items.at(item.second), SetProblem::Reason::NotTicked, item);
                continue;
            }
            // Files of the panels by their name, as the panels show them.
            const QString shown = isPanelFolder(t.parts) ? t.parts.back() : t.parts.join(u'\\');
            // Reached only by files that no panel lists. Being absent from disk goes before being
            // left out of the store, so NotCarried always concerns a file that does exist here.
            if (m_index.file(t.parts).isEmpty()) {
                add(shown, SetProblem::Reason::NotFound);
                continue;
            }
            // After a load, being on this PC is all that counts. Before a store, an
            // infoscreen carries its own background once ticked; other files must be in the set.
            if (!m_panels || (r.background && (d.infoscreen || m_carried.contains(key))))
                continue;
            // For example ".\Images\a.jpg" as the background of a worship list, present on disk
            // but not used by a ticked infoscreen.
            add(shown, SetProblem::Reason::NotCarried);
        }
    }

    QString m_dataWindows;
    FolderIndex m_index;
    // Null after a load. Not owned: the panels must outlive the Checker.
    const SetPanels *m_panels;
    QList<Document> m_documents;
    QSet<QString> m_seen;
    // Keys of the backgrounds that go along with ticked infoscreens; a worship list using the same
    // picture then has no problem with it.
    QSet<QString> m_carried;
    QSet<QString> m_reported;
};

} // namespace

// Gives the path below the data folder without a leading ".\": with "C:\Data", both
// ".\Images\a.jpg" and "C:\Data\Images\a.jpg" become "Images\a.jpg". The result is empty for a
// blank value, for "D:\a.jpg" and when no data folder is configured. The disk is not consulted, so
// the file need not exist.
QString backgroundInDataFolder(const QString &value, const QString &dataFolder)
{
    if (!paths::isConfiguredFolder(dataFolder))
        return {};
    const Target t = resolveReference(value, dataFolderWindows(dataFolder), true);
    return t.kind == Target::Kind::Inside ? t.parts.join(u'\\') : QString();
}

// Unreadable documents and references outside the data folder do not count here, so this can be
// false while `problems` is not empty.
bool SetCheckResult::missing() const
{
    return std::any_of(problems.begin(), problems.end(), [](const SetProblem &p) {
        return p.reason == SetProblem::Reason::NotTicked || p.reason == SetProblem::Reason::NotCarried
               || p.reason == SetProblem::Reason::NotFound;
    });
}

// An unticked file that two documents need is in `problems` twice but is returned once, at the
// place where it was first met.
QList<QPair<int, int>> SetCheckResult::itemsToTick() const
{
    QList<QPair<int, int>> out;
    for (const SetProblem &p : problems)
        if (p.reason == SetProblem::Reason::NotTicked && !out.contains(qMakePair(p.panel, p.item)))
            out.append({p.panel, p.item});
    return out;
}

// Only ticked worship lists and infoscreens are starting points; the other panels serve to look up
// what those refer to. Item numbers in the result are positions in these panels, so they hold only
// while the item lists stay in the same order.
SetCheckResult checkStoreSet(const QString &dataFolder, const SetPanels &panels)
{
    // Without a data folder every path would count as inside the file system's root.
    if (!paths::isConfiguredFolder(dataFolder))
        return {};
    Checker c(dataFolder, &panels);
    const auto &keys = panelFolderKeys();
    for (SetPanelKind kind : {SetPanelKind::Worship, SetPanelKind::InfoScreens}) {
        const SetPanel &panel = panels[size_t(kind)];
        for (qsizetype i = 0; i < panel.items.size(); ++i)
            if (i < panel.ticked.size() && panel.ticked.at(i))
                c.addRoot(keys[size_t(kind)], panel.items.at(i));
    }
    return c.run();
}

// The extension decides where a name is looked for: "a.ldw" in admin\worshiplists, "b.LDI" in
// infoscreens; other names are passed over. Without panels the reasons NotTicked and NotCarried
// cannot occur.
SetCheckResult checkLoadedSet(const QString &dataFolder, const QStringList &loadedNames)
{
    if (!paths::isConfiguredFolder(dataFolder))
        return {};
    Checker c(dataFolder, nullptr);
    const auto &keys = panelFolderKeys();
    for (SetPanelKind kind : {SetPanelKind::Worship, SetPanelKind::InfoScreens}) {
        const QString extension = kind == SetPanelKind::Worship ? QStringLiteral(".ldw") : QStringLiteral(".ldi");
        for (const QString &name : loadedNames)
            if (name.endsWith(extension, Qt::CaseInsensitive))
                c.addRoot(keys[size_t(kind)], name);
    }
    return c.run();
}

// Changes only the ticks, not the result, which still lists the old problems afterwards. The
// bounds are tested because the numbers may come from panels that have changed since; `ticked` is
// not made longer.
void tickMissing(const SetCheckResult &result, SetPanels &panels)
{
    for (const auto &[panel, item] : result.itemsToTick()) {
        if (panel < 0 || panel >= kSetPanelCount)
            continue;
        SetPanel &p = panels[size_t(panel)];
        if (item >= 0 && item < p.ticked.size())
            p.ticked[item] = true;
    }
}

const SetCheckTexts &setCheckTexts(const QString &language)
{
    // The texts are matched to the members by position, so a new text must be put at the same
    // place in all three languages.
    static const SetCheckTexts nl{
        QStringLiteral("Controle van de set"),
        QStringLiteral("Niet alles wat de aangevinkte liturgielijsten en mededelingenschermen nodig hebben, "
                       "gaat mee:"),
        QStringLiteral("Niet alles wat de geladen liturgielijsten nodig hebben, staat op deze PC:"),
        QStringLiteral("Ontbrekende bestanden aanvinken en doorgaan"),
        QStringLiteral("Zo opslaan"),
        QStringLiteral("Annuleren"),
        QStringLiteral("OK"),
        QStringLiteral("%1 heeft %2 nodig"),
        QStringLiteral("niet aangevinkt"),
        QStringLiteral("gaat niet mee"),
        QStringLiteral("niet gevonden op deze PC"),
        QStringLiteral("buiten de datamap"),
        QStringLiteral("%1 kan niet gelezen worden"),
    };
    static const SetCheckTexts uk{
        QStringLiteral("Set check"),
        QStringLiteral("Not everything the ticked worship lists and infoscreens need will be stored:"),
        QStringLiteral("Not everything the loaded worship lists need is on this PC:"),
        QStringLiteral("Tick the missing files and go on"),
        QStringLiteral("Store as it is"),
        QStringLiteral("Cancel"),
        QStringLiteral("OK"),
        QStringLiteral("%1 needs %2"),
        QStringLiteral("not ticked"),
        QStringLiteral("not carried by the store"),
        QStringLiteral("not found on this PC"),
        QStringLiteral("outside the data folder"),
        QStringLiteral("%1 cannot be read"),
    };
    static const SetCheckTexts de{
        QStringLiteral("Prüfung der Dateien"),
        QStringLiteral("Nicht alles, was die angehakten Liturgielisten und Infoscreens brauchen, wird gespeichert:"),
        QStringLiteral("Nicht alles, was die geladenen Liturgielisten brauchen, ist auf diesem PC:"),
        QStringLiteral("Fehlende Dateien anhaken und weiter"),
        QStringLiteral("So speichern"),
        QStringLiteral("Abbrechen"),
        QStringLiteral("OK"),
        QStringLiteral("%1 braucht %2"),
        QStringLiteral("nicht angehakt"),
        QStringLiteral("wird nicht mitgenommen"),
        QStringLiteral("auf diesem PC nicht gefunden"),
        QStringLiteral("außerhalb des Datenordners"),
        QStringLiteral("%1 kann nicht gelesen werden"),
    };
    // Case does not matter, and any code other than NL or DE, an empty one included, gets the
    // English texts.
    if (language.compare(QLatin1String("NL"), Qt::CaseInsensitive) == 0)
        return nl;
    if (language.compare(QLatin1String("DE"), Qt::CaseInsensitive) == 0)
        return de;
    return uk;
}

QString problemLine(const SetProblem &problem, const SetCheckTexts &texts)
{
    QString reason;
    switch (problem.reason) {
    case SetProblem::Reason::Unreadable:
        // replace does not search the text it has just put in, so a name that itself contains "%1"
        // comes through unchanged.
        return QString(texts.unreadable).replace(QLatin1String("%1"), problem.document);
    case SetProblem::Reason::NotTicked:
        reason = texts.notTicked;
        break;
    case SetProblem::Reason::NotCarried:
        reason = texts.notCarried;
        break;
    case SetProblem::Reason::NotFound:
        reason = texts.notFound;
        break;
    case SetProblem::Reason::Outside:
        reason = texts.outside;
        break;
    }
    // Names may hold "%": filled in one pass.
    return texts.needs.arg(problem.document, problem.reference) + QStringLiteral(" (") + reason + u')';
}

QStringList problemLines(const SetCheckResult &result, const SetCheckTexts &texts)
{
    QStringList out;
    QString last;
    for (const SetProblem &p : result.problems) {
        // A blank line goes between documents, not before the first: two problems of a.ldw and one
        // of b.ldw give four lines, the third of them empty.
        if (!out.isEmpty() && p.document != last)
            out.append(QString());
        last = p.document;
        out.append(problemLine(p, texts));
    }
    return out;
}

} // namespace carrivane
