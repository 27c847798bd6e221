/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time, without keeping state. Both
 * directions share the table for 0x80..0x9F: decoding indexes it, encoding searches it backwards.
 * Only a unit that neither maps to itself nor stands in that table reaches the best-fit list, so
 * an exact match wins over a similar one.
 */
#include "platform/Windows1252.h"

#include <algorithm>
#include <array>

namespace carrivane::cp1252 {

namespace {
// 0x80..0x9F of Windows-1252.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct BestFit {
    char16_t code;
    unsigned char byte;
};

// The system's own closest forms, sorted by code.
constexpr BestFit kBestFit[] = {
#include "platform/Windows1252BestFit.inc"
};

char bestFit(char16_t u)
{
    const auto *end = std::end(kBestFit);
    // The binary search relies on the included list being sorted by code; an entry out of order
    // could be missed and come out as "?".
    const auto *it = std::lower_bound(std::begin(kBestFit), end, u,
                                      [](const BestFit &f, char16_t c) { return f.code < c; });
    return (it != end && it->code == u) ? static_cast<char>(it->byte) : '?';
}
} // namespace

std::u16string decode(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back((b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

std::string encode(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        // The position in the table gives the byte: U+2122 stands at index 25, so it becomes 0x80
        // + 25 = 0x99.
        if (const auto hit = std::find(kHigh.begin(), kHigh.end(), u); hit != kHigh.end()) {
            out.push_back(static_cast<char>(0x80 + (hit - kHigh.begin())));
            continue;
        }
        // Each UTF-16 unit on its own, as the system converts: a surrogate pair gives two.
        out.push_back(bestFit(u));
    }
    return out;
}

} // namespace carrivane::cp1252
