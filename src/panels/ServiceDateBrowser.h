#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace carrivane {

// The service-date browser beside the Dropbox medium: walks the date folders of the
// service-dates folder and one level into their service folders.
class ServiceDateBrowser {
public:
    enum class EntryKind { Folder, File, Back };
    struct Entry {
        QString text; // as the list shows it
        EntryKind kind;
        QString name; // folder or file name
    };

    // The service-dates folder (Dropbox folder + its language name) and the title's
    // language prefix ("Files for: ").
    void setDatesFolder(const QString &folder) { m_datesFolder = folder; }
    void setTitlePrefix(const QString &prefix) { m_titlePrefix = prefix; }

    // Shows the date folder `offset` places from the first one dated on or after `date`.
    // False, with nothing changed, when there is no such folder.
    bool ZoekZondag(int offset, const QDate &date);
    bool ZoekZondag(int offset, const QString &serviceDate);
    bool back() { return m_backEnabled && ZoekZondag(-1, m_currentDateFolder); }
    bool forward() { return m_forwardEnabled && ZoekZondag(1, m_currentDateFolder); }

    // A click on a row of the list (-1: nothing selected). A folder opens it; "  Back "
    // returns to the date folder; a file does nothing further. True when the list changed.
    bool click(int row);

    const QList<Entry> &entries() const { return m_entries; }
    QStringList entryTexts() const;
    QString title() const { return m_title; }                         // Label9
    QString currentDateFolder() const { return m_currentDateFolder; } // yyyy-mm-dd
    QString shownFolder() const { return m_shownFolder; }
    QString selectedServiceFolder() const { return m_selectedServiceFolder; }
    bool backEnabled() const { return m_backEnabled; }
    bool forwardEnabled() const { return m_forwardEnabled; }

    // The names of the date folders, in date order.
    static QStringList dateFolderNames(const QString &datesFolder);
    // The entries of a folder: subfolders (except those beginning with ".") and files.
    static QList<Entry> folderEntries(const QString &folder);

private:
    QString m_datesFolder;
    QString m_titlePrefix;
    QList<Entry> m_entries;
    QString m_title;
    QString m_currentDateFolder;
    QString m_shownFolder;
    QString m_selectedServiceFolder;
    bool m_backEnabled = false;
    bool m_forwardEnabled = false;
};

} // namespace carrivane
