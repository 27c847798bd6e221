#pragma once

#include <QByteArray>
#include <QString>

#include "documents/XmlText.h"

#include <pugixml.hpp>

namespace carrivane {

// The presentation program's settings file of one computer and user: root, groups, and
// value elements that hold text.
QString userSettingsPath(const QString &dataFolder, const QString &computerName, const QString &userName);

// A settings file loaded so that saving it changes nothing but what the merge changed:
// the bytes before and after the root element, the byte order mark, the encoding, the
// layout, references and the "<a/>" or "<a></a>" form of empty elements stay as loaded.
class SettingsDocument {
public:
    static constexpr qint64 MaximumSize = 50 * 1024 * 1024;

    // `keepLayout` false drops the whitespace-only text between elements: enough for the
    // side that is only read, and not to be saved. False, with the reason in `error`, when
    // it is no document: what a standard XML reader refuses, text not in the encoding it
    // declares, an encoding that is not read here.
    bool load(const QString &path, bool keepLayout, QString *error = nullptr);
    bool loadText(const QByteArray &bytes, bool keepLayout, QString *error = nullptr);

    pugi::xml_node root() const { return m_doc.document_element(); }
    // The bytes `save` writes, in the file's own encoding; a character that encoding lacks
    // is written as a character reference. Empty when nothing is loaded or a character
    // cannot be written (see save).
    QByteArray text() const;
    // Written atomically once a standard XML reader has accepted the bytes, and only when
    // the document changed since it was loaded.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    QByteArray utf8Text() const;
    bool encoded(QByteArray &out, QString *error) const;

    pugi::xml_document m_doc;
    QByteArray m_original; // as loaded
    QByteArray m_loaded;   // utf8Text() right after the load
    QByteArray m_prolog;   // UTF-8 text before the root element
    QByteArray m_epilog;   // after it
    documents::xml::Encoding m_encoding = documents::xml::Encoding::Utf8;
    bool m_byteOrderMark = false;
};

struct MergeCounts {
    int written = 0;   // values that replaced another value
    int appended = 0;  // value elements added at the end of their group
    int unchanged = 0; // values the user file already held
    int skipped = 0;   // shapes with no place in the user file (see mergeSettings)
};

// Every value element of the shared settings (root / group / value with text) is written
// into the same-named group of the user's settings: into the last element of the value's
// name in that group, or appended to the group when there is none. Nothing is removed and
// no group is created; groups are found by exact name, the first of a name. Skipped: a
// value without text, a group without values, a group the user file lacks, and anything
// nested deeper or holding elements besides text.
MergeCounts mergeSettings(pugi::xml_node sharedRoot, pugi::xml_node userRoot);

// The value element `Config`/`User` of the settings; empty when missing.
QString settingsUser(pugi::xml_node root);

} // namespace carrivane
