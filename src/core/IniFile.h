#pragma once

#include "core/IniRules.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace carrivane::files {
class FlushBatch;
}

namespace carrivane {

// A settings file in the Windows profile format (local INI, transfer INI, shared
// defaults). Constructing it opens and reads the file once; reads come from that copy,
// so an operation that reads thousands of keys parses the file once. Each write goes to
// the file at once, atomically (temporary file renamed into place), unless a batch is
// open. Keep an IniFile for one operation only: nothing is meant to be cached between
// operations.
//
// It reads as the Windows profile functions do (see IniRules.h): names match without regard
// to case and surrounding blanks; the first of duplicate sections and keys is read and
// replaced; every other line, comment and blank line is kept; a new key goes at the end of
// its section, a new section at the end of the file. Text is Windows-1252 with CR LF (a
// file saved as UTF-8 with a byte order mark stays so); a value's letters the code page
// lacks are written as their closest form, as Windows does, and a value with blanks or
// quotes at its ends goes in quotes, so that it reads back whole. A write that fails returns
// false with lastError() and leaves the object reading what the file holds; so does a write
// whose names would not read back as written (a line break, a key with "=", a section name
// with "]", a letter the code page lacks: keyFor() gives any text a key that reads back).
//
// A write puts only its own keys into the file as the file is at that moment: what another
// writer stored since this object read the file stays.
class IniFile {
public:
    enum class Status { Ok, Missing, Unreadable, NotText };

    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    Status status() const { return m_status; }
    // A human-readable reason when status() is Unreadable or NotText, for the log.
    QString problem() const;

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sections() const;
    // Key names of a section in file order, as written in the file (trimmed).
    QStringList sectionKeys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A missing key or a value that is not a whole decimal number gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    qint64 readInt64(const QString &section, const QString &key, qint64 def) const;
    // A number other than 0 is true; missing or not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool def) const;
    // "dd-mm-yyyy"; missing or unparsable gives the default.
    QDate readDate(const QString &section, const QString &key, const QDate &def) const;
    // The value with one trailing separator; empty when the key is missing, empty or only
    // a separator.
    QString readFolder(const QString &section, const QString &key, const QString &def = {}) const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, qint64 value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeDate(const QString &section, const QString &key, const QDate &value);
    bool removeKey(const QString &section, const QString &key);

    // Writes made between beginBatch and commitBatch reach the file in one atomic write.
    void beginBatch();
    [[nodiscard]] bool commitBatch();

    // The batch of the operation writing the file (may be null): a new file's flush may wait
    // for it. The batch must outlive the writes made while it is set.
    void setFlushBatch(files::FlushBatch *batch) { m_flushBatch = batch; }

    // Why the last write failed, for the log and the user.
    QString lastError() const { return m_lastError; }

    // A key that reads back as written whatever the text holds: each character the code
    // page lacks, "=", "<" and what would end or open a line is written as "<XXXX>" (its
    // UTF-16 code in hex). Any other text is its own key, so keys stored earlier still match.
    static QString keyFor(const QString &text);

    static QString formatDate(const QDate &d);   // "dd-mm-yyyy"
    static QDate parseDate(const QString &text); // invalid when not "dd-mm-yyyy"

private:
    struct Change {
        QString section;
        QString key;
        std::optional<QString> value; // none: removed
    };

    void load();
    bool parse(const QByteArray &bytes);
    bool checkWrite(const QString &section, const QString &key, const QString &value);
    void apply(const Change &change);
    bool takeWhatTheFileHoldsNow();
    bool flush();
    bool record(Change change);
    bool setValue(const QString &section, const QString &key, const QString &value);

    QString m_path;
    files::FlushBatch *m_flushBatch = nullptr;
    Status m_status = Status::Missing;
    QString m_problem;
    ini::Profile m_profile;
    ini::Profile m_saved; // as the file held it when last read or written
    QByteArray m_savedBytes;
    std::vector<Change> m_changes; // not yet in the file
    bool m_utf8Bom = false;
    bool m_batch = false;
    QString m_lastError;
};

} // namespace carrivane
