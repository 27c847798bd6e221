#pragma once

#include <QList>
#include <QString>

namespace carrivane::documents {

// A FormatData string: entries "code=value>" in the order written, the last one closed
// by ">" too ("51=>" is code 51 with an empty value). The same form is used by Settings.
class FormatData {
public:
    struct Entry {
        QString code; // as written; the lookup uses only codes that are numbers
        QString value;
    };

    // Entries without "=" are skipped; a last entry without its closing
    // ">" still counts. The value is everything after the first "=".
    static FormatData parse(const QString &text);

    // Every entry in the order of the string.
    const QList<Entry> &entries() const { return m_entries; }
    // The value of `code` in this string, else its default, else empty text. Of a code
    // written more than once the entry whose text sorts first counts.
    QString lookup(int code) const;

private:
    QList<Entry> m_entries;
};

struct FormatDataDefault {
    int code;
    const char *value;
    const char *description;
};

// The built-in defaults, by code.
const QList<FormatDataDefault> &formatDataDefaults();
// The default of `code`; empty text when there is none.
QString formatDataDefault(int code);

} // namespace carrivane::documents
