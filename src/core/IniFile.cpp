#include "core/IniFile.h"

#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace carrivane {

IniFile::IniFile(QString path) : m_path(std::move(path)) { load(); }

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

std::u16string_view u16(const QString &s) { return {QStringView(s).utf16(), std::size_t(s.size())}; }
QString qstr(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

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
    std::vector<std::u16string> lines;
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
            const QString text = m_utf8Bom ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : ansiDecode(bytes);
            lines = ini::splitLines(u16(text));
        }
    }
    m_profile = ini::Profile(std::move(lines));
    m_saved = m_profile;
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
    if (s.empty() || s.find(u']') != s.npos || breaks(s)) {
        m_lastError = QStringLiteral("%1: unusable section name \"%2\": not written").arg(m_path, section);
        return false;
    }
    if (k.empty() || k.find(u'=') != k.npos || k.front() == u';' || k.front() == u'[' || breaks(k)) {
        m_lastError = QStringLiteral("%1: unusable key name \"%2\": not written").arg(m_path, key);
        return false;
    }
    if (breaks(u16(value))) {
        m_lastError = QStringLiteral("%1: line break in the value of %2: not written").arg(m_path, qstr(k));
        return false;
    }
    return true;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!checkWrite(section, key, value))
        return false;
    // What the object reads afterwards is what the file will read: a letter the code page
    // lacks is stored as its closest form.
    const auto asStored = [this](const QString &text) { return m_utf8Bom ? text : ansiDecode(ansiEncode(text)); };
    m_profile.set(u16(asStored(section)), u16(asStored(key)), u16(asStored(value)));
    m_dirty = true;
    return m_batch ? true : flush();
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    if (!m_profile.remove(u16(section), u16(key)))
        return true;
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

bool IniFile::commitBatch()
{
    m_batch = false;
    return m_dirty ? flush() : true;
}

bool IniFile::flush()
{
    const QString text = qstr(ini::joinLinesCrLf(m_profile.lines()));
    if (!files::writeAtomically(m_path, m_utf8Bom ? kUtf8Bom + text.toUtf8() : ansiEncode(text))) {
        m_lastError = QStringLiteral("cannot write %1").arg(m_path);
        // Reads go on to show what the file holds.
        m_profile = m_saved;
        m_dirty = false;
        return false;
    }
    m_saved = m_profile;
    m_dirty = false;
    if (m_status == Status::Missing)
        m_status = Status::Ok;
    return true;
}

} // namespace carrivane
