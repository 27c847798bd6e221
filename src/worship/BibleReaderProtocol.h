#pragma once

// The line format between the Bible reader program and the program that starts it, shared by
// both sides. UTF-8, lines ended by '\n'. The first line is "OK" or
// "ERROR<TAB>kind<TAB>detail"; after "OK" come the records, one line each, fields separated by
// TAB, and the last line is "END", so a reader that died halfway is told apart from an empty
// answer. Backslash, TAB, CR and LF inside a field are written \\, \t, \r, \n.

#include <string>
#include <string_view>
#include <vector>

namespace carrivane::bibleproto {

inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kError = "ERROR";
inline constexpr std::string_view kEnd = "END";

// Error kinds.
inline constexpr std::string_view kMissing = "missing";
inline constexpr std::string_view kNotAccess = "not-access";
inline constexpr std::string_view kTruncated = "truncated";
inline constexpr std::string_view kDamaged = "damaged";
inline constexpr std::string_view kNoTable = "no-table";
inline constexpr std::string_view kUsage = "usage";

inline std::string escapeField(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

inline std::string unescapeField(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            out += s[i];
        }
    }
    return out;
}

inline std::vector<std::string> splitFields(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(unescapeField(line.substr(start, tab == std::string_view::npos ? tab : tab - start)));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace carrivane::bibleproto
