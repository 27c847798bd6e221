// Names for libraries that open files through the ANSI functions, for files whose real
// names hold letters outside the ANSI code page.
#include "WinTemp.h"

#include "platform/windows/NarrowFileName.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

using carrivane::win32::NarrowFileName;
using Via = NarrowFileName::Via;

namespace {

// Greek letters together with U+0151 on purpose: code page 1253 has the Greek but not U+0151, and
// 1250 has U+0151 but not the Greek, so neither can spell the whole name.
const std::wstring kFolder = L"Bijbels\\\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0151";
const std::string kContents = "Standard Jet DB and a little more";

// Where char is signed, bytes from 0x80 up are negative, so this one comparison rejects them as
// well as a zero byte. An empty string passes.
bool isAscii(const std::string &s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c > 0; });
}

// What the ANSI fopen, as libmdb calls it, reads under this name.
std::string readNarrow(const std::string &name)
{
    FILE *f = std::fopen(name.c_str(), "rb");
    if (!f)
        return "<does not open>";
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.append(buffer, n);
    std::fclose(f);
    return out;
}

bool exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

TEST(NarrowFileName, AsciiPathIsItsOwnName)
{
    WinTemp t;
    const std::wstring file = t.write(L"Bijbels\\NBV.mdb", kContents);
    // Passing false rules out short names, yet a path of plain ASCII still needs no copy.
    const NarrowFileName name(file, false);
    EXPECT_EQ(name.via(), Via::Itself);
    EXPECT_EQ(readNarrow(name.name()), kContents);
    EXPECT_TRUE(name.copyPath().empty());
}

TEST(NarrowFileName, FileOutsideTheCodePageOpensByItsNarrowName)
{
    WinTemp t;
    // The first file has the foreign letters in its folder, the second in its own name directly
    // below the root, so both parts of a path are covered.
    for (const std::wstring &relative :
         {kFolder + L"\\Bible.mdb", std::wstring(L"\u0392\u03af\u03b2\u03bb\u03bf\u03c2 \u0151.mdb")}) {
        const std::wstring file = t.write(relative, kContents);
        // With short names allowed either way is accepted, because a volume may keep no short
        // names at all. With them ruled out only a copy remains, which makes that branch certain
        // to run.
        for (const bool shortNames : {true, false}) {
            std::wstring copy;
            {
                // The inner block ends the object's life before the check below that its copy is
                // gone. The copy's path is saved first, since the object can't be asked
                // afterwards.
                const NarrowFileName name(file, shortNames);
                ASSERT_NE(name.via(), Via::None) << name.copyError();
                EXPECT_NE(name.via(), Via::Itself);
                if (!shortNames) {
                    EXPECT_EQ(name.via(), Via::Copy);
                }
                EXPECT_TRUE(isAscii(name.name())) << name.name();
                EXPECT_EQ(readNarrow(name.name()), kContents);
                copy = name.copyPath();
                if (name.via() == Via::Copy) {
                    EXPECT_TRUE(GetFileAttributesW(copy.c_str()) & FILE_ATTRIBUTE_READONLY);
                }
            }
            if (!copy.empty()) {
                EXPECT_FALSE(exists(copy));
            }
            // Neither making nor removing the narrow name may touch the original.
            EXPECT_EQ(WinTemp::read(file), kContents);
        }
    }
}

TEST(NarrowFileName, MissingFileOpensNothing)
{
    WinTemp t;
    // Another file in the same folder makes the folder exist, so only the file itself is missing.
    t.write(kFolder + L"\\Other.mdb", kContents);
    const NarrowFileName name(t.path(kFolder + L"\\Bible.mdb"));
    EXPECT_EQ(name.via(), Via::None);
    // A missing source is not reported as a failed copy: the error stays 0.
    EXPECT_EQ(name.copyError(), 0u);
    EXPECT_EQ(readNarrow(name.name()), "<does not open>");
}

// Copies left by a reader that crashed go a day later; a fresh one may belong to a reader
// that still runs.
TEST(NarrowFileName, RemovesOnlyStaleCopies)
{
    const std::wstring temp = carrivane::win32::tempFolder();
    // These names must keep the form NarrowFileName searches for when it cleans up; otherwise the
    // stale file would stay and the test fail.
    const std::wstring stale = temp + L"CarrivaneBibleCopy-4000000001-0.mdb";
    const std::wstring fresh = temp + L"CarrivaneBibleCopy-4000000002-0.mdb";
    for (const std::wstring *path : {&stale, &fresh}) {
        const HANDLE h = CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        if (path == &stale) {
            FILETIME written{};
            GetSystemTimeAsFileTime(&written);
            ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
            // File times count in units of 100 ns, so 25 hours are 900,000,000,000 units, one hour
            // past the day. The two 32-bit halves are joined first so that the subtraction can
            // borrow across them.
            t.QuadPart -= 25ULL * 60 * 60 * 10'000'000;
            written = {t.LowPart, t.HighPart};
            // Only the last write time is moved back; the creation time stays at now. The clean-up
            // therefore has to judge age by the last write.
            SetFileTime(h, nullptr, nullptr, &written);
        }
        CloseHandle(h);
        SetFileAttributesW(path->c_str(), FILE_ATTRIBUTE_READONLY);
    }
    WinTemp t;
    {
        // Making a copy is what sets off the clean-up of old ones, so short names are ruled out
        // here.
        const NarrowFileName name(t.write(kFolder + L"\\Bible.mdb", kContents), false);
        EXPECT_EQ(name.via(), Via::Copy);
    }
    EXPECT_FALSE(exists(stale));
    EXPECT_TRUE(exists(fresh));
    // The fresh file is this test's own to remove, and a read-only file may refuse deletion, so
    // the attribute is cleared first.
    SetFileAttributesW(fresh.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(fresh.c_str());
}
