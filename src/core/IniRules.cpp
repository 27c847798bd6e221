/*
 * Reads INI text into sections and keys and edits it line by line, so that lines not touched keep
 * their wording. splitLines yields the kind of list a Profile is built from; reindex runs
 * parseLine over it and stores line numbers under the matchForm of the names, and lookups parse
 * the stored line again instead of caching values. The index and m_lines must agree after an edit:
 * set adjusts the numbers itself, while remove rebuilds them.
 */
#include "core/IniRules.h"

#include <algorithm>

namespace carrivane::ini {

bool isBlank(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }

std::u16string_view trimBlanks(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

namespace {
// Lower case for the letters of the European scripts, as the Windows comparison folds them.
char16_t fold(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    // Capitals that lie 32 below their small letter, such as 0xC9 and 0xE9. 0xD7 is the
    // multiplication sign and 0x3A2 is unassigned, so both stay as they are.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return char16_t(c + 80);
    // Has to come before the pair ranges below: 0x130 | 1 would give 0x131, the dotless i, which
    // is a different letter.
    if (c == 0x130)
        return u'i';
    if (c == 0x178)
        return 0xFF;
    // Here the capital is the even code and its small letter the next odd one: 0x100 becomes
    // 0x101, and 0x101 stays. In the ranges after these the capital is the odd code, hence the
    // addition there.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481)
        || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
        return char16_t(c | 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE))
        return (c & 1) ? char16_t(c + 1) : c;
    return c;
}
} // namespace

std::u16string matchForm(std::u16string_view name)
{
    const std::u16string_view t = trimBlanks(name);
    std::u16string out(t);
    for (char16_t &c : out)
        c = fold(c);
    return out;
}

std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.emplace_back(text.substr(start));
    return lines;
}

std::u16string joinLinesCrLf(const std::vector<std::u16string> &lines)
{
    std::u16string out;
    for (const std::u16string &l : lines) {
        out += l;
        out += u"\r\n";
    }
    return out;
}

// The name and value of the result are views into the caller's text, so they are valid only while
// that text lives unchanged.
Line parseLine(std::u16string_view line)
{
    Line out;
    const std::u16string_view t = trimBlanks(line);
    if (t.empty())
        return out;
    if (t.front() == u'[') {
        // Searching from the end gives "[a]b]" the name "a]b" and drops text behind the last
        // bracket. The front is "[", so close is at least 1 and close - 1 cannot wrap.
        const std::size_t close = t.rfind(u']');
        if (close != std::u16string_view::npos) {
            out.kind = Line::Kind::Section;
            out.name = trimBlanks(t.substr(1, close - 1));
            return out;
        }
    }
    // Comment lines land here too: "; x=1" is a key named "; x", which keys() filters out by its
    // first character.
    out.kind = Line::Kind::Key;
    const std::size_t eq = t.find(u'=');
    if (eq == std::u16string_view::npos) {
        out.name = t;
        return out;
    }
    out.name = trimBlanks(t.substr(0, eq));
    out.value = trimBlanks(t.substr(eq + 1));
    out.hasValue = true;
    return out;
}

std::u16string_view unquote(std::u16string_view value)
{
    // The size test keeps a lone quote mark from counting as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<std::int64_t> toInteger(std::u16string_view value)
{
    bool negative = false;
    if (!value.empty() && (value.front() == u'-' || value.front() == u'+')) {
        negative = value.front() == u'-';
        value.remove_prefix(1);
    }
    if (value.empty())
        return std::nullopt;
    std::uint64_t n = 0;
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    for (const char16_t c : value) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const unsigned d = unsigned(c - u'0');
        // Tested before multiplying, so n never passes the limit. With n = 922337203685477580 and
        // a positive sign, a digit 7 gives exactly INT64_MAX and is accepted; with 8 the right
        // side drops to 922337203685477579 and the number is refused.
        if (n > (limit - d) / 10)
            return std::nullopt;
        n = n * 10 + d;
    }
    // Negating while still unsigned lets the magnitude 2^63 become INT64_MIN without a signed
    // overflow.
    return negative ? std::int64_t(0 - n) : std::int64_t(n);
}

Profile::Profile(std::vector<std::u16string> lines) : m_lines(std::move(lines)) { reindex(); }

void Profile::reindex()
{
    m_sections.clear();
    m_order.clear();
    SectionIndex *current = nullptr;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line l = parseLine(m_lines[i]);
        if (l.kind == Line::Kind::Section) {
            std::u16string n = matchForm(l.name);
            if (m_sections.count(n)) {
                current = nullptr; // a later duplicate section is never read or written
            } else {
                current = &m_sections[n];
                current->header = current->lastContent = i;
                m_order.push_back(std::move(n));
            }
            continue;
        }
        if (!current || l.kind == Line::Kind::Blank)
            continue;
        // Comments count as content, so a key added by set lands below them but above the blank
        // lines that end the section.
        current->lastContent = i;
        if (!l.name.empty())
            current->keys.try_emplace(matchForm(l.name), i);
    }
}

const Profile::SectionIndex *Profile::find(std::u16string_view section) const
{
    const auto it = m_sections.find(matchForm(section));
    return it == m_sections.end() ? nullptr : &it->second;
}

// Adjusts only the index for one line about to be inserted; m_lines is left to the caller. The
// comparisons need the numbers from before the insertion.
void Profile::shiftLinesFrom(std::size_t line)
{
    for (auto &[name, s] : m_sections) {
        if (s.lastContent < line)
            continue; // wholly before it: a key added to the last section moves nothing
        if (s.header >= line)
            ++s.header;
        if (s.lastContent >= line)
            ++s.lastContent;
        for (auto &[key, at] : s.keys)
            if (at >= line)
                ++at;
    }
}

bool Profile::hasSection(std::u16string_view section) const { return find(section) != nullptr; }

std::vector<std::u16string> Profile::sections() const
{
    std::vector<std::u16string> out;
    for (const std::u16string &n : m_order)
        out.emplace_back(parseLine(m_lines[m_sections.at(n).header]).name);
    return out;
}

std::vector<std::u16string> Profile::keys(std::u16string_view section) const
{
    std::vector<std::u16string> out;
    const SectionIndex *s = find(section);
    if (!s)
        return out;
    std::vector<std::size_t> at;
    for (const auto &[key, line] : s->keys)
        at.push_back(line);
    // The map has no order of its own; sorted line numbers restore the file order.
    std::sort(at.begin(), at.end());
    for (const std::size_t i : at) {
        const Line l = parseLine(m_lines[i]);
        if (l.hasValue && l.name.front() != u';')
            out.emplace_back(l.name);
    }
    return out;
}

bool Profile::hasKeyLine(std::u16string_view section, std::u16string_view key) const
{
    const SectionIndex *s = find(section);
    return s && s->keys.count(matchForm(key)) != 0;
}

std::optional<std::u16string> Profile::value(std::u16string_view section, std::u16string_view key) const
{
    const SectionIndex *s = find(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keys.find(matchForm(key));
    if (it == s->keys.end())
        return std::nullopt;
    const Line l = parseLine(m_lines[it->second]);
    if (!l.hasValue)
        return std::nullopt;
    return std::u16string(unquote(l.value));
}

void Profile::set(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    std::u16string k = matchForm(key);
    const auto sit = m_sections.find(matchForm(section));
    if (sit == m_sections.end()) {
        std::u16string n = matchForm(section);
        SectionIndex &s = m_sections[n];
        m_order.push_back(std::move(n));
        s.header = m_lines.size();
        s.lastContent = s.header + 1;
        s.keys.emplace(std::move(k), s.lastContent);
        m_lines.push_back(u'[' + std::u16string(trimBlanks(section)) + u']');
        m_lines.push_back(std::u16string(trimBlanks(key)) + u'=' + std::u16string(value));
        return;
    }
    SectionIndex &s = sit->second;
    const auto it = s.keys.find(k);
    if (it != s.keys.end()) {
        // A line "ID" without "=" is the key too: it is filled in, as Windows does.
        const std::u16string name(parseLine(m_lines[it->second]).name);
        m_lines[it->second] = name + u'=' + std::u16string(value);
        return;
    }
    // Shifting the index instead of rebuilding it keeps a batch of thousands of new keys fast.
    const std::size_t at = s.lastContent + 1;
    // Must run before the new key is entered, or that key would be shifted as well. With a header
    // at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes to 2 and that
    // next header moves to 4.
    shiftLinesFrom(at);
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at),
                   std::u16string(trimBlanks(key)) + u'=' + std::u16string(value));
    s.keys.emplace(std::move(k), at);
    s.lastContent = at;
}

bool Profile::remove(std::u16string_view section, std::u16string_view key)
{
    const SectionIndex *s = find(section);
    if (!s)
        return false;
    const auto it = s->keys.find(matchForm(key));
    if (it == s->keys.end())
        return false;
    // Only the first line of the key goes. If the section holds a duplicate further down, the
    // rebuild finds it and it becomes the line that is read. The rebuild also ends the validity of
    // s and it.
    m_lines.erase(m_lines.begin() + std::ptrdiff_t(it->second));
    reindex();
    return true;
}

} // namespace carrivane::ini
