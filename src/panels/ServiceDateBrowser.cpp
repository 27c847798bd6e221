/*
 * Steps through dated folders on disk and keeps the rows, title and button states for the folder
 * now shown. ZoekZondag reads the date folders afresh, picks one and replaces the shown state in
 * one go; click opens a folder row or calls ZoekZondag again to return. The dates folder and title
 * prefix must be set before the first search, since an empty dates folder yields no names and the
 * search fails.
 */
#include "panels/ServiceDateBrowser.h"

#include "core/Calendar.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <algorithm>

namespace carrivane {

namespace {

const QString kFolderPrefix = QStringLiteral("  Folder: ");
const QString kBack = QStringLiteral("  Back ");

} // namespace

QStringList ServiceDateBrowser::dateFolderNames(const QString &datesFolder)
{
    QStringList names;
    if (datesFolder.isEmpty())
        return names;
    for (const QString &name : files::entryNames(datesFolder, files::EntryKind::Folders))
        if (parseServiceDate(name).isValid())
            names.append(name);
    // For yyyy-mm-dd names text order is date order, and the search in ZoekZondag depends on it.
    std::sort(names.begin(), names.end());
    return names;
}

QList<ServiceDateBrowser::Entry> ServiceDateBrowser::folderEntries(const QString &folder)
{
    QList<Entry> out;
    for (const QFileInfo &fi : files::entries(folder)) {
        const QString name = fi.fileName();
        if (fi.isDir()) {
            if (!name.startsWith(u'.'))
                out.append({kFolderPrefix + name, EntryKind::Folder, name});
        } else {
            out.append({name, EntryKind::File, name});
        }
    }
    return out;
}

QStringList ServiceDateBrowser::entryTexts() const
{
    QStringList texts;
    for (const Entry &e : m_entries)
        texts.append(e.text);
    return texts;
}

bool ServiceDateBrowser::ZoekZondag(int offset, const QString &serviceDate)
{
    // An invalid QDate compares below every valid one, so without the check a bad text would land
    // on the first folder.
    const QDate date = parseServiceDate(serviceDate);
    return date.isValid() && ZoekZondag(offset, date);
}

bool ServiceDateBrowser::ZoekZondag(int offset, const QDate &date)
{
    const QStringList names = dateFolderNames(m_datesFolder);
    // With folders 2024-03-03, 2024-03-10 and 2024-03-17 and the date 2024-03-05, the search stops
    // at index 1; offset 0 shows 2024-03-10 and offset -1 shows 2024-03-03. A date after the last
    // folder fails whatever the offset.
    const auto first = std::find_if(names.cbegin(), names.cend(),
                                    [&](const QString &n) { return parseServiceDate(n) >= date; });
    if (first == names.cend())
        return false;
    const qsizetype e = (first - names.cbegin()) + offset;
    if (e < 0 || e >= names.size())
        return false;

    m_currentDateFolder = names.at(e);
    m_title = m_titlePrefix + m_currentDateFolder;
    m_shownFolder = paths::join(m_datesFolder, m_currentDateFolder);
    m_entries = folderEntries(m_shownFolder);
    // Folder entries begin with blanks and so come first.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    m_backEnabled = e > 0;
    m_forwardEnabled = e < names.size() - 1;
    return true;
}

bool ServiceDateBrowser::click(int row)
{
    m_selectedServiceFolder.clear();
    if (row < 0 || row >= m_entries.size())
        return false;
    const Entry entry = m_entries.at(row);
    switch (entry.kind) {
    case EntryKind::Folder: {
        m_selectedServiceFolder = entry.name;
        // Inside a service folder a folder opens where it is, not beside the service
        // folder in the date folder, where it does not exist.
        const bool inDateFolder = m_entries.isEmpty() || m_entries.first().kind != EntryKind::Back;
        const QString parent = inDateFolder ? paths::join(m_datesFolder, m_currentDateFolder) : m_shownFolder;
        m_shownFolder = paths::withTrailingSeparator(parent) + entry.name; // a name from disk: no "\" rewriting
        m_entries = folderEntries(m_shownFolder);
        // The Back row must come first: the next click looks at the first row to tell whether a
        // service folder is open.
        m_entries.prepend({kBack, EntryKind::Back, {}});
        return true;
    }
    case EntryKind::Back:
        return ZoekZondag(0, m_currentDateFolder);
    case EntryKind::File:
        break;
    }
    return false;
}

} // namespace carrivane
