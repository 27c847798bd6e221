#include "core/IniFile.h"

#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace carrivane {

IniFile::IniFile(QString path) : m_path(std::move(path)) { load(); }

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

std::u16string_view u16(const QString &s) { return {QStringView(s).utf16(), std::size_t(s.size())}; }
// Not QString::fromUtf16, which takes a leading U+FEFF or U+FFFE for a byte order mark.
QString qstr(std::u16string_view s) { return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size())); }

// The text as a UTF-8 file holds it: a lone surrogate becomes "?", and a leading U+FEFF
// stays (QString::fromUtf8 would drop it as a byte order mark).
QString throughUtf8(const QString &text)
{
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(text.toUtf8());
}

// The text of a value line that reads back as `value`: the reader trims blanks and takes off
// one pair of quotes, so a value with either at its ends is written in quotes.
QString lineValue(const QString &value)
{
    const std::u16string_view v = u16(value);
    if (ini::unquote(ini::trimBlanks(v)) == v)
        return value;
    return u'"' + value + u'"';
}

QStringList toList(const std::vector<std::u16string> &v)
{
    QStringList out;
    out.reserve(qsizetype(v.size()));
    for (const std::u16string &s : v)
        out.append(qstr(s));
    return out;
}
} // namespace

void IniFile::load()
{
    m_utf8Bom = false;
    m_savedBytes.clear();
    m_profile = ini::Profile();
    m_saved = m_profile;
    if (!files::exists(m_path)) {
        m_status = Status::Missing;
        return;
    }
    QByteArray bytes;
    if (!files::readAll(m_path, bytes)) {
        m_status = Status::Unreadable;
        m_problem = QStringLiteral("cannot read %1").arg(m_path);
        return;
    }
    parse(bytes);
}

// False when the bytes are not a text file.
bool IniFile::parse(const QByteArray &bytes)
{
    std::vector<std::u16string> lines;
    m_utf8Bom = false;
    if (bytes.contains('\0')) {
        // Not a text file: read it as having no settings and never write over it.
        m_status = Status::NotText;
        m_problem = QStringLiteral("%1 is not a text file").arg(m_path);
    } else {
        m_status = Status::Ok;
        // An editor may have saved it as UTF-8 with a byte order mark; keep that form.
        m_utf8Bom = bytes.startsWith(kUtf8Bom);
        const QString text = m_utf8Bom ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : ansiDecode(bytes);
        lines = ini::splitLines(u16(text));
    }
    m_profile = ini::Profile(std::move(lines));
    m_saved = m_profile;
    m_savedBytes = bytes;
    return m_status == Status::Ok;
}

QString IniFile::problem() const { return m_problem; }

bool IniFile::hasSection(const QString &section) const { return m_profile.hasSection(u16(section)); }

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return m_profile.value(u16(section), u16(key)).has_value();
}

QStringList IniFile::sections() const { return toList(m_profile.sections()); }

QStringList IniFile::sectionKeys(const QString &section) const { return toList(m_profile.keys(u16(section))); }

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const auto v = m_profile.value(u16(section), u16(key));
    return v ? qstr(*v) : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const qint64 v = readInt64(section, key, def);
    return (v < INT_MIN || v > INT_MAX) ? def : static_cast<int>(v);
}

qint64 IniFile::readInt64(const QString &section, const QString &key, qint64 def) const
{
    const auto v = m_profile.value(u16(section), u16(key));
    const auto n = v ? ini::toInteger(*v) : std::nullopt;
    return n ? *n : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt64(section, key, def ? 1 : 0) != 0;
}

QDate IniFile::parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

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

bool IniFile::checkWrite(const QString &section, const QString &key, const QString &value)
{
    if (m_status == Status::Unreadable || m_status == Status::NotText) {
        m_lastError = m_problem + QStringLiteral(": not written");
        return false;
    }
    // Anything that would read back as another line, key or section is refused.
    const std::u16string_view s = ini::trimBlanks(u16(section));
    const std::u16string_view k = ini::trimBlanks(u16(key));
    const auto breaks = [](std::u16string_view t) {
        return t.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
    };
    // A name stored in its closest form would be found under another name.
    const auto kept = [this](std::u16string_view t) {
        const QString q = qstr(t);
        return (m_utf8Bom ? throughUtf8(q) : ansiDecode(ansiEncode(q))) == q;
    };
    if (s.empty() || s.find(u']') != s.npos || breaks(s) || !kept(s)) {
        m_lastError = QStringLiteral("%1: unusable section name \"%2\": not written").arg(m_path, section);
        return false;
    }
    if (k.empty() || k.find(u'=') != k.npos || k.front() == u';' || k.front() == u'[' || breaks(k)) {
        m_lastError = QStringLiteral("%1: unusable key name \"%2\": not written").arg(m_path, key);
        return false;
    }
    if (!kept(k)) {
        m_lastError =
            QStringLiteral("%1: key name \"%2\" has letters the file's code page lacks: not written").arg(m_path, key);
        return false;
    }
    if (breaks(u16(value))) {
        m_lastError = QStringLiteral("%1: line break in the value of %2: not written").arg(m_path, qstr(k));
        return false;
    }
    return true;
}

QString IniFile::keyFor(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool printable = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
        bool escape = c == u'=' || c == u'<' || (i == 0 && (c == u';' || c == u'['))
                      || ((i == 0 || i == n - 1) && ini::isBlank(c));
        if (!printable && !escape) {
            const QString one(text.at(i));
            escape = c < 0x20 || ansiDecode(ansiEncode(one)) != one;
        }
        if (escape)
            out += QStringLiteral("<%1>").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += text.at(i);
    }
    return out;
}

void IniFile::apply(const Change &change)
{
    if (!change.value) {
        m_profile.remove(u16(change.section), u16(change.key));
        return;
    }
    // What the object reads afterwards is what the file will read: a letter the code page
    // lacks is stored as its closest form (UTF-8 holds every letter, but no lone surrogate).
    const QString value = m_utf8Bom ? throughUtf8(*change.value) : ansiDecode(ansiEncode(*change.value));
    m_profile.set(u16(change.section), u16(change.key), u16(lineValue(value)));
}

bool IniFile::record(Change change)
{
    apply(change);
    m_changes.push_back(std::move(change));
    return m_batch ? true : flush();
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!checkWrite(section, key, value))
        return false;
    return record({section, key, value});
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    if (!m_profile.hasKeyLine(u16(section), u16(key)))
        return true;
    return record({section, key, std::nullopt});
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

bool IniFile::commitBatch()
{
    m_batch = false;
    return m_changes.empty() ? true : flush();
}

// Another writer may have stored something since this object read the file (the settings
// dialog, opened while the self-update walks): the changes go over what the file holds now.
bool IniFile::takeWhatTheFileHoldsNow()
{
    if (!files::exists(m_path)) {
        if (m_status == Status::Missing)
            return true;
        m_status = Status::Missing;
        m_utf8Bom = false;
        m_saved = ini::Profile();
        m_savedBytes.clear();
    } else {
        QByteArray bytes;
        if (!files::readAll(m_path, bytes)) {
            m_lastError = QStringLiteral("cannot read %1: not written").arg(m_path);
            return false;
        }
        if (m_status == Status::Ok && bytes == m_savedBytes)
            return true;
        if (!parse(bytes)) {
            m_lastError = m_problem + QStringLiteral(": not written");
            return false;
        }
    }
    m_profile = m_saved;
    for (const Change &c : m_changes)
        apply(c);
    return true;
}

bool IniFile::flush()
{
    const auto drop = [this] {
        // Reads go on to show what the file holds.
        m_profile = m_saved;
        m_changes.clear();
        return false;
    };
    if (!takeWhatTheFileHoldsNow())
        return drop();
    const QString text = qstr(ini::joinLinesCrLf(m_profile.lines()));
    const QByteArray bytes = m_utf8Bom ? kUtf8Bom + text.toUtf8() : ansiEncode(text);
    if (!files::writeAtomically(m_path, bytes, m_flushBatch)) {
        m_lastError = QStringLiteral("cannot write %1").arg(m_path);
        return drop();
    }
    m_saved = m_profile;
    m_savedBytes = bytes;
    m_changes.clear();
    m_status = Status::Ok;
    return true;
}

} // namespace carrivane
