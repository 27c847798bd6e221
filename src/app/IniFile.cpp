/*
 * Holds an INI file as its list of text lines, so that comments, blank lines and order survive a
 * write, with an index from normalised section and key names to line numbers. Reads go through the
 * index to a line and parse it there. Writes change lines and index together, then flush rewrites
 * the whole file, at once or at commitBatch. The two must agree after each change, because reads
 * use the line numbers as they are. m_saved keeps the lines as last loaded or written, to return
 * to when a write fails.
 */
#include "app/IniFile.h"

#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace carrivane {

IniFile::IniFile(QString path) : m_path(std::move(path)) { load(); }

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// A character that would end the line in the file, or make it unreadable as text.
bool breaksLine(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}
} // namespace

// A missing file can still be written and is created by the first flush, while checkWrite refuses
// one that is unreadable or not text. In these three cases m_lines stays empty, so reads give
// their defaults.
void IniFile::load()
{
    m_lines.clear();
    m_utf8Bom = false;
    if (!files::exists(m_path)) {
        m_status = Status::Missing;
    } else {
        QByteArray bytes;
        if (!files::readAll(m_path, bytes)) {
            m_status = Status::Unreadable;
            m_problem = QStringLiteral("cannot read %1").arg(m_path);
        } else if (bytes.contains('\0')) {
            // Not a text file: read it as having no settings and never write over it.
            m_status = Status::NotText;
            m_problem = QStringLiteral("%1 is not a text file").arg(m_path);
        } else {
            m_status = Status::Ok;
            // An editor may have saved it as UTF-8 with a byte order mark; keep that form.
            m_utf8Bom = bytes.startsWith(kUtf8Bom);
            m_lines = splitLines(m_utf8Bom ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : ansiDecode(bytes));
        }
    }
    m_saved = m_lines;
    reindex();
}

QString IniFile::problem() const { return m_problem; }

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". Trimming comes before the
// quotes are taken off, so blanks inside the quotes are kept. False means that the line holds no
// key.
bool IniFile::splitKeyLine(const QString &line, QString &key, QString &value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    if (key.isEmpty() || key.startsWith(u';') || key.startsWith(u'['))
        return false;
    value = line.mid(eq + 1).trimmed();
    // A value written in double quotes reads without them, as the Windows reader does.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return true;
}

// Keys before the first header belong to no section and are skipped, and of a key repeated within
// a section the first line counts. A header name runs to the first "]", or to the end of the line
// when there is none.
void IniFile::reindex()
{
    m_sections.clear();
    m_sectionOrder.clear();
    SectionIndex *current = nullptr;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            const QString n = norm(name);
            if (m_sections.contains(n)) {
                current = nullptr; // a later duplicate section is never read or written
            } else {
                m_sectionOrder.append(name);
                current = &m_sections[n];
                current->header = i;
                current->lastContent = i;
            }
            continue;
        }
        // Blank lines do not move lastContent but comments do, so a new key lands after the last
        // text of its section and before the blank lines that follow it.
        if (!current || t.isEmpty())
            continue;
        current->lastContent = i;
        QString key, value;
        if (splitKeyLine(m_lines.at(i), key, value)) {
            const QString k = norm(key);
            if (!current->keys.contains(k))
                current->keys.insert(k, i);
        }
    }
}

const IniFile::SectionIndex *IniFile::findSection(const QString &section) const
{
    const auto it = m_sections.constFind(norm(section));
    return it == m_sections.cend() ? nullptr : &it.value();
}

// Makes room in the index for one line; setValue calls it before inserting and then enters the new
// key itself.
void IniFile::shiftLinesFrom(int line)
{
    for (SectionIndex &s : m_sections) {
        if (s.header >= line)
            ++s.header;
        if (s.lastContent >= line)
            ++s.lastContent;
        for (int &k : s.keys)
            if (k >= line)
                ++k;
    }
}

bool IniFile::hasSection(const QString &section) const { return findSection(section) != nullptr; }

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const SectionIndex *s = findSection(section);
    return s && s->keys.contains(norm(key));
}

QStringList IniFile::sections() const { return m_sectionOrder; }

QStringList IniFile::sectionKeys(const QString &section) const
{
    QStringList out;
    const SectionIndex *s = findSection(section);
    if (!s)
        return out;
    // The index holds normalised names, so sorting the line numbers restores file order, and the
    // names are read back from the lines as spelled there.
    QList<int> lines = s->keys.values();
    std::sort(lines.begin(), lines.end());
    for (int i : lines) {
        QString key, value;
        if (splitKeyLine(m_lines.at(i), key, value))
            out.append(key);
    }
    return out;
}

// The default stands in only for an absent key: a key with nothing after its "=" gives an empty
// text.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const SectionIndex *s = findSection(section);
    if (!s)
        return def;
    const auto it = s->keys.constFind(norm(key));
    if (it == s->keys.cend())
        return def;
    QString k, value;
    splitKeyLine(m_lines.at(it.value()), k, value);
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const qint64 v = readInt64(section, key, def);
    return (v < INT_MIN || v > INT_MAX) ? def : static_cast<int>(v);
}

// Text that is not a whole decimal number, empty included, gives the default just as an absent key
// does.
qint64 IniFile::readInt64(const QString &section, const QString &key, qint64 def) const
{
    if (!hasKey(section, key))
        return def;
    bool ok = false;
    const qint64 v = readString(section, key).toLongLong(&ok, 10);
    return ok ? v : def;
}

// A number other than 0 is true; a word such as "true" is no number and gives the default.
bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt64(section, key, def ? 1 : 0) != 0;
}

// Day first: "5-3-2024" is 5 March 2024. The pattern looks only at the digits, so "31-02-2024"
// matches but makes an invalid QDate, which readDate replaces with its default.
QDate IniFile::parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// Pads to the form 05-03-2024, which parseDate reads. A null date becomes 00-00-0000, which
// parseDate gives back as invalid.
QString IniFile::formatDate(const QDate &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &def) const
{
    if (!hasKey(section, key))
        return def;
    const QDate d = parseDate(readString(section, key));
    return d.isValid() ? d : def;
}

QString IniFile::readFolder(const QString &section, const QString &key, const QString &def) const
{
    const QString v = readString(section, key, def);
    return paths::isConfiguredFolder(v) ? paths::withTrailingSeparator(v) : QString();
}

// Runs before setValue touches a line, so a refusal leaves lines, index and file as they were. A
// "]" would end the section name early at the next load, and a "=" would end the key.
bool IniFile::checkWrite(const QString &section, const QString &key, const QString &value)
{
    if (m_status == Status::Unreadable || m_status == Status::NotText) {
        m_lastError = m_problem + QStringLiteral(": not written");
        return false;
    }
    // Anything that would read back as another line, key or section is refused.
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || s.contains(u']') || breaksLine(s)) {
        m_lastError = QStringLiteral("%1: unusable section name \"%2\": not written").arg(m_path, section);
        return false;
    }
    if (k.isEmpty() || k.contains(u'=') || k.startsWith(u';') || k.startsWith(u'[') || breaksLine(k)) {
        m_lastError = QStringLiteral("%1: unusable key name \"%2\": not written").arg(m_path, key);
        return false;
    }
    if (breaksLine(value)) {
        m_lastError = QStringLiteral("%1: line break in the value of %2: not written").arg(m_path, k);
        return false;
    }
    return true;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!checkWrite(section, key, value))
        return false;
    const QString k = norm(key);
    const auto sit = m_sections.find(norm(section));
    if (sit != m_sections.end()) {
        SectionIndex &s = sit.value();
        const auto it = s.keys.constFind(k);
        if (it != s.keys.cend()) {
            QString oldKey, oldValue;
            splitKeyLine(m_lines.at(it.value()), oldKey, oldValue);
            m_lines[it.value()] = oldKey + u'=' + value;
        } else {
            // Shifting the index instead of rebuilding it keeps a batch of thousands of
            // new keys fast.
            const int at = s.lastContent + 1;
            // With keys at 1 and 2, a blank at 3 and the next header at 4, the new key goes in at
            // 3 and that header is recorded at 5.
            shiftLinesFrom(at);
            m_lines.insert(at, key.trimmed() + u'=' + value);
            s.keys.insert(k, at);
            s.lastContent = at;
        }
    } else {
        SectionIndex &s = m_sections[norm(section)];
        // Both numbers are taken before the two lines are appended: in a file of 10 lines the
        // header gets 10 and the key 11.
        s.header = int(m_lines.size());
        s.lastContent = s.header + 1;
        s.keys.insert(k, s.lastContent);
        m_sectionOrder.append(section.trimmed());
        m_lines.append(u'[' + section.trimmed() + u']');
        m_lines.append(key.trimmed() + u'=' + value);
    }
    m_dirty = true;
    return m_batch ? true : flush();
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const SectionIndex *s = findSection(section);
    if (!s)
        return true;
    const auto it = s->keys.constFind(norm(key));
    if (it == s->keys.cend())
        return true;
    m_lines.removeAt(it.value());
    // Later lines have moved up and the removed one may have been the section's last, so the index
    // is rebuilt before the next read.
    reindex();
    m_dirty = true;
    return m_batch ? true : flush();
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return setValue(section, key, value);
}

bool IniFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    return setValue(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeDate(const QString &section, const QString &key, const QDate &value)
{
    return setValue(section, key, formatDate(value));
}

void IniFile::beginBatch() { m_batch = true; }

// Inside a batch the setters return true once a change is held in memory, so a write failure shows
// only here, and flush then drops the batch's changes together.
bool IniFile::commitBatch()
{
    m_batch = false;
    return m_dirty ? flush() : true;
}

bool IniFile::flush()
{
    const QString text = joinLinesCrLf(m_lines);
    if (!files::writeAtomically(m_path, m_utf8Bom ? kUtf8Bom + text.toUtf8() : ansiEncode(text))) {
        m_lastError = QStringLiteral("cannot write %1").arg(m_path);
        // Reads go on to show what the file holds.
        m_lines = m_saved;
        reindex();
        m_dirty = false;
        return false;
    }
    m_saved = m_lines;
    m_dirty = false;
    if (m_status == Status::Missing)
        m_status = Status::Ok;
    return true;
}

} // namespace carrivane
