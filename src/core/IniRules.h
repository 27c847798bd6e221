#pragma once

// How a Windows profile file (INI) reads and where a write lands, in plain C++ (no Qt), so
// that the tests of the Windows build compare these rules with the system's own profile
// functions. IniFile adds the file, the typed values and the checks of what it writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace carrivane::ini {

// The blanks the Windows reader trims around names and values: tab, line breaks, blank and
// the DOS end-of-file mark ^Z; not the no-break space.
bool isBlank(char16_t c);
std::u16string_view trimBlanks(std::u16string_view s);
// Names match without regard to case and surrounding blanks.
std::u16string matchForm(std::u16string_view name);

// Lines as the reader sees them: a break is CR LF, LF or a lone CR; a final break adds no line.
std::vector<std::u16string> splitLines(std::u16string_view text);
std::u16string joinLinesCrLf(const std::vector<std::u16string> &lines);

// One line of the file, as the Windows reader takes it.
struct Line {
    enum class Kind {
        Blank,
        Section, // "[name]": the name runs to the last "]"; a "[" without "]" opens nothing
        Key,     // "name=value", or a name alone (no value: reads as missing, a write fills it in)
    };
    Kind kind = Kind::Blank;
    std::u16string_view name;  // trimmed
    std::u16string_view value; // trimmed, quotes still on
    bool hasValue = false;
};
Line parseLine(std::u16string_view line);
// A value in double or single quotes reads without them.
std::u16string_view unquote(std::u16string_view value);
// A whole decimal number with an optional sign; nullopt for anything else. (Windows'
// GetPrivateProfileInt takes the leading digits of "12abc"; the program takes the default.)
std::optional<std::int64_t> toInteger(std::u16string_view value);

// The lines of a profile file with an index of sections and keys. The first of duplicate
// sections and keys is the one read and written; every other line is kept as it stands.
class Profile {
public:
    Profile() = default;
    explicit Profile(std::vector<std::u16string> lines);

    const std::vector<std::u16string> &lines() const { return m_lines; }

    bool hasSection(std::u16string_view section) const;
    // Section names in file order as written (the first of duplicates).
    std::vector<std::u16string> sections() const;
    // Names of the keys that have a value, in file order; comment lines are no keys.
    std::vector<std::u16string> keys(std::u16string_view section) const;
    // Whether the section has a line of the key, with or without a value.
    bool hasKeyLine(std::u16string_view section, std::u16string_view key) const;
    // The value without quotes; nullopt when the section, the key or its value is missing.
    std::optional<std::u16string> value(std::u16string_view section, std::u16string_view key) const;

    // Replaces the first line of the key (keeping its name as written) or adds the key after
    // the last line of its section, or a new section at the end. Names must be writable
    // (see IniFile); they are written trimmed.
    void set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // False when there was no such key.
    bool remove(std::u16string_view section, std::u16string_view key);

private:
    struct SectionIndex {
        std::size_t header = 0;
        std::size_t lastContent = 0;                          // last non-blank line of the section
        std::unordered_map<std::u16string, std::size_t> keys; // match form -> first line
    };

    void reindex();
    void shiftLinesFrom(std::size_t line);
    const SectionIndex *find(std::u16string_view section) const;

    std::vector<std::u16string> m_lines;
    std::unordered_map<std::u16string, SectionIndex> m_sections;
    std::vector<std::u16string> m_order; // match forms in file order
};

} // namespace carrivane::ini
