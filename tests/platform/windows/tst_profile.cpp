// The program's INI rules against the system's own profile functions.
#include "WinTemp.h"

#include "core/IniRules.h"
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>

using namespace carrivane;

namespace {
// The default for a key that is not there, so that a missing key and an empty value compare as
// different.
const wchar_t kNone[] = L"<none>";

// Copies unit by unit, which is right because wchar_t has 16 bits on Windows: surrogate pairs pass
// through unchanged in both directions.
std::u16string u16(const std::wstring &s) { return {s.begin(), s.end()}; }
std::wstring wide(const std::u16string &s) { return {s.begin(), s.end()}; }

std::string narrow(const std::wstring &s)
{
    // For failure messages only.
    std::string out;
    for (const wchar_t c : s)
        out += (c >= 0x20 && c < 0x7F) ? char(c) : '.';
    return out;
}

// Returns kNone for a missing section or key. The count the system returns leaves out the closing
// zero, so cutting the buffer to it gives exactly the value.
std::wstring winRead(const std::wstring &file, const std::wstring &section, const std::wstring &key)
{
    std::wstring buffer(4096, L'\0');
    const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), kNone, buffer.data(), DWORD(buffer.size()),
                                             file.c_str());
    buffer.resize(n);
    return buffer;
}

// With a null section this lists the names of the sections, otherwise the keys of that section.
// The system returns both in the same shape, so one loop takes them apart.
std::vector<std::wstring> winList(const std::wstring &file, const wchar_t *section)
{
    std::wstring buffer(16384, L'\0');
    const DWORD n = section ? GetPrivateProfileStringW(section, nullptr, L"", buffer.data(), DWORD(buffer.size()),
                                                       file.c_str())
                            : GetPrivateProfileSectionNamesW(buffer.data(), DWORD(buffer.size()), file.c_str());
    std::vector<std::wstring> out;
    // Items stand one after another, each closed by a zero. For "a", zero, "b", zero the items
    // start at 0 and 2, and the walk ends at 4. An empty item ends it too, so an empty list gives
    // no entries.
    for (std::size_t at = 0; at < n && buffer[at];) {
        const std::wstring item = buffer.c_str() + at;
        at += item.size() + 1;
        // The program lists the first of duplicates only.
        const auto same = [&](const std::wstring &o) {
            // Names that differ only in case count as the same, as they do in a lookup. The first
            // spelling found is the one kept, and the order of the file is preserved.
            return CompareStringOrdinal(o.c_str(), -1, item.c_str(), -1, TRUE) == CSTR_EQUAL;
        };
        if (std::none_of(out.begin(), out.end(), same))
            out.push_back(item);
    }
    return out;
}

// Parses in memory the same bytes that a test writes to disk for the system, so both sides start
// from one source.
ini::Profile profileOf(const std::string &bytes) { return ini::Profile(ini::splitLines(cp1252::decode(bytes))); }

// Maps an absent value to kNone, just as winRead() does, so the two results can be compared
// directly.
std::wstring coreRead(const ini::Profile &p, const std::wstring &section, const std::wstring &key)
{
    const auto v = p.value(u16(section), u16(key));
    return v ? wide(*v) : std::wstring(kNone);
}

// Gives the bytes the program would put in the file: the lines joined with CR LF, then encoded as
// Windows-1252.
std::string coreBytes(const ini::Profile &p) { return cp1252::encode(ini::joinLinesCrLf(p.lines())); }

struct Probe {
    const wchar_t *section;
    const wchar_t *key;
};

// No expected values are stored: the system's answer at run time is the expectation. A new case
// needs only the file's bytes and the places to look at.
struct ReadCase {
    const char *name;
    std::string file;
    std::vector<Probe> probes;
};

// Holds one temporary folder for each test, removed when the test ends.
class ProfileFiles : public ::testing::Test {
protected:
    // Every file gets a name of its own: the system keeps the last profile it read in memory.
    std::wstring fresh(const std::string &bytes)
    {
        return m_temp.write(L"p" + std::to_wstring(++m_count) + L".ini", bytes);
    }

    WinTemp m_temp;
    // Shared by fresh() and by the names starting with "w" in the write test, so a number is used
    // once within a test.
    int m_count = 0;
};
} // namespace

TEST_F(ProfileFiles, ReadsAsTheSystemReads)
{
    using namespace std::string_literals;
    // A hex escape takes in every hex digit that follows it. "\xA0K" works because K is not one,
    // but a byte followed by a digit or a letter from a to f needs the literal split in two.
    const ReadCase cases[] = {
        {"blanks around names and values",
         "[Settings]\r\n  taal = NL  \r\nDatadir =D:\\LD\\\r\n",
         {{L"Settings", L"Taal"}, {L" Settings ", L" taal "}, {L"settings", L"DataDir"}}},
        {"blanks inside the brackets", "[ Settings ]\r\nID=Anna\r\n", {{L"Settings", L"ID"}}},
        // Not compared here: accented capitals ("[\xC9T\xC9]" as "été"). Windows folds them, Wine
        // folds only ASCII; the program folds them.
        {"case",
         "[SETTINGS]\r\nDataDir=x\r\n[\xC9T\xC9]\r\nZo\xEB=1\r\n",
         {{L"settings", L"datadir"}, {L"\u00c9t\u00c9", L"zO\u00eb"}}},
        {"duplicate keys", "[S]\r\nID=Anna\r\nid=Bob\r\n", {{L"S", L"ID"}}},
        {"duplicate sections",
         "[S]\r\na=1\r\n[T]\r\nc=3\r\n[s]\r\nb=2\r\na=9\r\n",
         {{L"S", L"a"}, {L"S", L"b"}, {L"T", L"c"}}},
        {"comments", "; settings\r\n[S]\r\n;ID=Anna\r\nID=Bob\r\n# x=1\r\n", {{L"S", L"ID"}, {L"S", L"x"}}},
        {"double quotes",
         "[S]\r\nA=\"  Zo\xEB \"\r\nB=\"\"\r\nC=\"x\r\nD=\"\r\n",
         {{L"S", L"A"}, {L"S", L"B"}, {L"S", L"C"}, {L"S", L"D"}}},
        {"single quotes",
         "[S]\r\nA='Jan'\r\nB='\r\nC='Jan\"\r\nD=' x '\r\n",
         {{L"S", L"A"}, {L"S", L"B"}, {L"S", L"C"}, {L"S", L"D"}}},
        {"line feeds only", "[S]\na=1\n\n[T]\nb=2", {{L"S", L"a"}, {L"T", L"b"}}},
        {"carriage returns only", "[S]\ra=1\r[T]\rb=2\r", {{L"S", L"a"}, {L"T", L"b"}}},
        {"DOS end-of-file mark", "[S]\r\nID=Jan\r\n\x1A", {{L"S", L"ID"}}},
        {"end-of-file mark right after the value", "[S]\r\nID=Jan\x1A", {{L"S", L"ID"}}},
        {"tabs and other blanks", "[S]\r\n\tID\x0B=\tJan\x0C\r\n", {{L"S", L"ID"}}},
        {"no-break space at the end", "[S]\r\nID=Jan\xA0\r\n\xA0K=1\r\n", {{L"S", L"ID"}, {L"S", L"K"}}},
        {"[ without ]", "[S]\r\na=1\r\n[T\r\nb=2\r\n", {{L"S", L"b"}, {L"T", L"b"}, {L"[T", L"b"}}},
        {"section name to the last ]",
         "[a]b]\r\nk=1\r\n[c] ; note\r\nm=2\r\n",
         {{L"a]b", L"k"}, {L"a", L"k"}, {L"c", L"m"}}},
        {"line without =", "[S]\r\nID\r\nID=Jan\r\nX=1\r\n", {{L"S", L"ID"}, {L"S", L"X"}}},
        {"empty value", "[S]\r\nID=\r\nK= \r\n", {{L"S", L"ID"}, {L"S", L"K"}}},
        {"blanks inside names", "[S]\r\nData Dir=1\r\n", {{L"S", L"Data Dir"}, {L"S", L"DataDir"}}},
        {"= in the value", "[S]\r\nK=a=b\r\n", {{L"S", L"K"}}},
        {"Windows-1252 letters", "[S]\r\nID=Zo\xEB \x80 \x8A\x9E\r\n", {{L"S", L"ID"}}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The system reads its copy from disk while the program's parser gets the bytes directly,
        // so no file reading of the program takes part.
        const std::wstring file = fresh(c.file);
        const ini::Profile p = profileOf(c.file);
        for (const Probe &probe : c.probes)
            EXPECT_EQ(narrow(coreRead(p, probe.section, probe.key)), narrow(winRead(file, probe.section, probe.key)))
                << "[" << narrow(probe.section) << "] " << narrow(probe.key);
    }
}

TEST_F(ProfileFiles, NumbersAsTheSystemReadsThem)
{
    // Where the program reads a number, the system reads the same one; where the system takes
    // the leading digits of a text ("12abc"), the program takes the default.
    const char *values[] = {"42", " -7 ", "'5'", "\"8\"", "0", "2147483647", "-2147483648", "12abc", "", "x1", "+3"};
    // The text goes in after "K=" as it stands, so blanks and quotes around a number are part of
    // what is tested.
    for (const char *v : values) {
        SCOPED_TRACE(v);
        const std::string text = std::string("[S]\r\nK=") + v + "\r\n";
        const std::wstring file = fresh(text);
        const auto value = profileOf(text).value(u"S", u"K");
        // Holds for the empty text too: "K=" is a key with an empty value, not a missing key.
        ASSERT_TRUE(value.has_value());
        // Gives no number for text such as "12abc". The comparison is then skipped, since there
        // the two are meant to differ.
        const auto n = ini::toInteger(*value);
        // The default of 12345 is none of the values listed, so if the system fell back to it
        // where the program reads a number, the comparison would fail.
        const UINT windows = GetPrivateProfileIntW(L"S", L"K", 12345, file.c_str());
        if (n) {
            // The system returns an unsigned number: -7 arrives as 4294967289, and the cast turns
            // it back into -7.
            EXPECT_EQ(INT(windows), *n);
        }
    }
}

namespace {
// One write, done once by the system and once by the program on equal starting files.
struct WriteCase {
    const char *name;
    std::string file; // empty: no file yet
    const wchar_t *section;
    const wchar_t *key;
    std::wstring value;
    bool sameBytes; // whether the system writes byte for byte what the program writes
    // Places besides the written key that must read the same afterwards. The written key is added
    // by the test itself and need not be listed.
    std::vector<Probe> probes;
};
} // namespace

TEST_F(ProfileFiles, WritesLandWhereTheSystemPutsThem)
{
    // Cases marked false may differ in bytes but must still read back alike, with the same
    // sections and keys. When adding a case, use false only for a known difference in layout.
    const WriteCase cases[] = {
        {"new file", "", L"Settings", L"ID", L"Anna", true, {}},
        {"new key at the end of its section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", L"s", L"c", L"3", true, {{L"T", L"b"}}},
        {"new section at the end", "[S]\r\na=1\r\n", L"T", L"b", L"2", true, {{L"S", L"a"}}},
        {"existing key keeps its spelling", "[S]\r\nDataDir=x\r\n", L"s", L"datadir", L"y", true, {}},
        {"first of duplicate keys", "[S]\r\nID=A\r\nID=B\r\n", L"S", L"ID", L"C", true, {}},
        {"first of duplicate sections",
         "[S]\r\na=1\r\n[T]\r\nx=1\r\n[S]\r\nb=1\r\n",
         L"S",
         L"b",
         L"2",
         true,
         {{L"S", L"a"}, {L"T", L"x"}}},
        {"line without = is filled in", "[S]\r\nID\r\nX=1\r\n", L"S", L"ID", L"Jan", true, {{L"S", L"X"}}},
        {"new key after a comment at the end of the section",
         "[S]\r\na=1\r\n;c\r\n[T]\r\n",
         L"S",
         L"b",
         L"2",
         true,
         {}},
        {"new key after a [ line", "[S]\r\na=1\r\n[T\r\n", L"S", L"b", L"2", true, {{L"T", L"b"}}},
        {"quoted value replaced", "[S]\r\nID=\"Jan\"\r\n", L"S", L"ID", L"Piet", true, {}},
        {"blank line before the next section",
         "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n",
         L"S",
         L"c",
         L"3",
         false,
         {{L"S", L"a"}, {L"T", L"b"}}},
        {"end-of-file mark", "[S]\r\nID=Jan\x1A", L"S", L"X", L"1", false, {{L"S", L"ID"}}},
        {"blanks before the value", "[S]\r\n", L"S", L"ID", L"  Jan", false, {}},
        {"closest letter outside Windows-1252", "", L"S", L"ID", L"Dvo\u0159\u00e1k", true, {}},
        {"Polish, Czech, Romanian letters",
         "",
         L"S",
         L"ID",
         L"\u0141\u00f3d\u017a \u0160\u010desk\u00fd \u0103\u0163",
         true,
         {}},
        {"signs with a closest form", "", L"S", L"ID", L"\u221e \u2212 \u2010 \u2002", true, {}},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // For an empty case only a path is made and no file, so the system has to create it.
        // Otherwise the starting bytes are written first.
        const std::wstring byWindows = c.file.empty() ? m_temp.path(L"w" + std::to_wstring(++m_count) + L".ini")
                                                      : fresh(c.file);
        ASSERT_TRUE(WritePrivateProfileStringW(c.section, c.key, c.value.c_str(), byWindows.c_str()));
        // Three null pointers ask the system to flush its cached profile, so that the bytes read
        // from the file below are the finished ones.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, byWindows.c_str());

        // The program's side changes the lines in memory. Its result then goes to a second file
        // under a new name, where the system can read it as well.
        ini::Profile p = profileOf(c.file);
        p.set(u16(c.section), u16(c.key), u16(c.value));
        const std::string ours = coreBytes(p);
        const std::wstring byProgram = fresh(ours);

        if (c.sameBytes) {
            EXPECT_EQ(ours, WinTemp::read(byWindows));
        }
        // A copy, because the cases are constant and the written key joins the list here.
        std::vector<Probe> probes = c.probes;
        probes.push_back({c.section, c.key});
        const ini::Profile reread = profileOf(ours);
        // The expectation is what the system reads from its own file. It is held against two
        // readings of the program's output: one by the system, one by the program. The first shows
        // that other programs find the value, the second that the program finds it again.
        for (const Probe &probe : probes) {
            const std::wstring expected = winRead(byWindows, probe.section, probe.key);
            EXPECT_EQ(narrow(winRead(byProgram, probe.section, probe.key)), narrow(expected)) << narrow(probe.key);
            EXPECT_EQ(narrow(coreRead(reread, probe.section, probe.key)), narrow(expected)) << narrow(probe.key);
        }
        // Probes see only the places they name. Comparing the lists of sections, and below that
        // the keys of each, also catches an entry that was added, lost or put in another section.
        EXPECT_EQ(winList(byProgram, nullptr), winList(byWindows, nullptr));
        for (const std::wstring &section : winList(byWindows, nullptr))
            EXPECT_EQ(winList(byProgram, section.c_str()), winList(byWindows, section.c_str())) << narrow(section);
    }
}

TEST(CodePage, SameBytesAsTheSystemConversion)
{
    // The profile functions convert through the ANSI code page of the system, so the byte
    // comparisons in the tests above also hold only where that is 1252.
    ASSERT_EQ(GetACP(), 1252u);
    // Covers the whole range, with the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which have no letter
    // in Windows-1252. The system turns them into the control characters of the same number and
    // back.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t w = 0;
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, &w, 1), 1);
        // The length is given explicitly, since byte 0 would otherwise end the text before it
        // began.
        EXPECT_EQ(cp1252::decode(std::string_view(&byte, 1)), std::u16string(1, char16_t(w))) << "byte " << b;
        EXPECT_EQ(cp1252::encode(std::u16string(1, char16_t(w))), std::string(1, byte)) << "byte " << b;
    }
    // Every other character as the system converts it: the kept table of closest forms is
    // still the system's.
    int closest = 0;
    // The counter is wider than 16 bits on purpose: a char16_t would go from 0xFFFF back to 0 and
    // never end the loop. Single surrogates are in the range as well and must also give one byte
    // each.
    for (unsigned u = 0x80; u <= 0xFFFF; ++u) {
        const wchar_t w = wchar_t(u);
        char out[8] = {};
        ASSERT_EQ(WideCharToMultiByte(1252, 0, &w, 1, out, sizeof(out), nullptr, nullptr), 1) << std::hex << u;
        EXPECT_EQ(cp1252::encode(std::u16string(1, char16_t(u))), std::string(out, 1)) << "U+" << std::hex << u;
        // Counts the characters that got something other than the question mark used for those
        // without any form.
        closest += out[0] != '?';
    }
    // Only 128 characters from U+0080 up have a byte of their own in Windows-1252. A count above
    // 500 therefore shows that the system really applied closest forms, and that the loop did not
    // merely compare question marks.
    EXPECT_GT(closest, 500);
    // Texts: combining accents, a character outside the 16-bit range (a surrogate pair).
    const std::u16string texts[] = {u"Dvor\u030C\u00E1k", u"\u0141ukasz \u03A9 \u0133", u"a\U0001F600b"};
    for (const std::u16string &t : texts) {
        const std::wstring w = wide(t);
        std::string out(64, '\0');
        // The length is passed without the closing zero, so the result has none either and can be
        // compared as it is. The 64 bytes are ample for these short texts.
        const int n = WideCharToMultiByte(1252, 0, w.c_str(), int(w.size()), out.data(), int(out.size()), nullptr,
                                          nullptr);
        ASSERT_GT(n, 0);
        out.resize(std::size_t(n));
        EXPECT_EQ(cp1252::encode(t), out) << narrow(w);
    }
}
