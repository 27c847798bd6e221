#include "platform/windows/NarrowFileName.h"

#include "platform/windows/Win32Services.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

namespace carrivane::win32 {

namespace {

std::optional<std::string> ascii(const std::wstring &s)
{
    if (!std::all_of(s.begin(), s.end(), [](wchar_t c) { return c > 0 && c < 0x80; }))
        return std::nullopt;
    return std::string(s.begin(), s.end());
}

std::wstring shortName(const std::wstring &path)
{
    const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0)
        return {};
    std::wstring out(n, L'\0');
    const DWORD got = GetShortPathNameW(path.c_str(), out.data(), n);
    if (got == 0 || got >= n)
        return {};
    out.resize(got);
    return out;
}

// The ANSI file functions stop at MAX_PATH; only the wide ones take the "\\?\" form.
std::optional<std::string> asciiShortName(const std::wstring &path)
{
    const std::wstring shortened = shortName(longPath(path));
    if (shortened.rfind(L"\\\\?\\", 0) == 0 || shortened.size() >= MAX_PATH)
        return std::nullopt;
    return ascii(shortened);
}

// Never 0, which would read as success.
unsigned long failure()
{
    const DWORD e = GetLastError();
    return e != 0 ? e : ERROR_GEN_FAILURE;
}

constexpr wchar_t kCopyPrefix[] = L"CarrivaneBibleCopy-";

// A reader that crashed or was ended while it read leaves its copy behind. A day after it
// was made no reader still reads it; one that did would hold it open, and the system would
// refuse to delete it.
void removeStaleCopies(const std::wstring &folder)
{
    WIN32_FIND_DATAW found{};
    const HANDLE h = FindFirstFileW((folder + kCopyPrefix + L"*.mdb").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    constexpr ULONGLONG kDay = 24ULL * 60 * 60 * 10'000'000;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ticks(found.ftLastWriteTime) + kDay > ticks(now))
            continue;
        const std::wstring stale = folder + found.cFileName;
        SetFileAttributesW(stale.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(stale.c_str()))
            SetFileAttributesW(stale.c_str(), found.dwFileAttributes);
    } while (FindNextFileW(h, &found));
    FindClose(h);
}

} // namespace

NarrowFileName::NarrowFileName(const std::wstring &path, bool useShortNames)
{
    if (auto plain = ascii(path)) {
        m_name = std::move(*plain);
        m_via = Via::Itself;
        return;
    }
    // Every other letter becomes "?", so that this name never opens another file.
    for (const wchar_t c : path)
        m_name += c > 0 && c < 0x80 ? char(c) : '?';

    const std::wstring wide = longPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (useShortNames) {
        if (auto shortened = asciiShortName(path)) {
            m_name = std::move(*shortened);
            m_via = Via::ShortName;
            return;
        }
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return;

    // Short names can be switched off per volume, and are by default on new data volumes.
    // The temporary folder lies below the user's name, which need not be ASCII either.
    const std::wstring temp = tempFolder();
    const std::wstring folder = ascii(temp) ? temp : shortName(temp);
    if (!ascii(folder) || folder.size() + 40 >= MAX_PATH) {
        m_copyError = ERROR_BAD_PATHNAME;
        return;
    }
    removeStaleCopies(folder);
    // A live process's id is its own; the counter only steps past a leftover of a dead one.
    for (int attempt = 0; attempt < 100 && m_copy.empty(); ++attempt) {
        const std::wstring name = folder + kCopyPrefix + std::to_wstring(GetCurrentProcessId()) + L"-"
                                  + std::to_wstring(attempt) + L".mdb";
        if (CopyFileW(wide.c_str(), name.c_str(), TRUE))
            m_copy = name;
        else if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (m_copy.empty()) {
        m_copyError = failure();
        return;
    }
    // Dated now rather than as its original, which tells a stale copy from a fresh one.
    const HANDLE h = CreateFileW(m_copy.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const bool dated = h != INVALID_HANDLE_VALUE && SetFileTime(h, nullptr, nullptr, &now);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!dated || !SetFileAttributesW(m_copy.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_TEMPORARY)) {
        m_copyError = failure();
        return;
    }
    m_name = *ascii(m_copy);
    m_via = Via::Copy;
}

NarrowFileName::~NarrowFileName()
{
    if (m_copy.empty())
        return;
    SetFileAttributesW(m_copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(m_copy.c_str());
}

} // namespace carrivane::win32
