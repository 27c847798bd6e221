/*
 * Answers questions about the machine and its drives, and opens, starts, copies and deletes files,
 * through free functions that keep no state between calls. Each function turns a Win32 result into
 * a standard C++ value, with failure shown as false, nullopt, -1, an empty or fallback text, or
 * the shell's own code. Paths that may pass the classic length limit go through longPath before
 * attribute, free-space and signature calls. shellOpen relies on isProgramType to keep programs
 * out, while startProgram is the separate way in for running one.
 */
#include "platform/windows/Win32Services.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>
#include <softpub.h>
#include <tlhelp32.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace carrivane::win32 {

namespace {
// Shared by computerName and userName; osName has its own fallback, "Windows".
const wchar_t kUnknown[] = L"(Unknown)";

// The ordinal comparison does not depend on the user's language, so ".INF" equals ".inf" under
// Turkish settings too. A failed call returns 0, which is not CSTR_EQUAL, and so counts as
// different.
bool equalNoCase(const std::wstring &a, const wchar_t *b)
{
    return CompareStringOrdinal(a.c_str(), int(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// A list of paths for SHFileOperationW: the path and a second NUL.
std::wstring doubleTerminated(const std::wstring &path)
{
    // c_str() already supplies one NUL after the text, so one more pushed here makes two. With a
    // single NUL the shell would read the memory behind the path as the next name in the list.
    std::wstring out = path;
    out.push_back(L'\0');
    return out;
}
} // namespace

bool isProcessRunning(const std::wstring &imageName)
{
    // The snapshot is a fixed list taken now; a process that starts during the loop is not seen.
    const HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    bool found = false;
    // The step expression still fetches one more entry after a match, which does no harm because
    // the result is already in `found`.
    for (BOOL more = Process32FirstW(snap, &entry); more && !found; more = Process32NextW(snap, &entry))
        found = equalNoCase(imageName, entry.szExeFile);
    CloseHandle(snap);
    return found;
}

// Queries the value twice, first for type and size, then for the data. The key is closed on the
// one way out after a successful open.
std::optional<std::wstring> readRegistryString(Hive hive, const std::wstring &key, const std::wstring &valueName)
{
    // A key written with a leading backslash names the same key.
    std::wstring sub = key;
    // RegOpenKeyExW does not accept a leading backslash, so "\Software\X" is opened as
    // "Software\X".
    while (!sub.empty() && sub.front() == L'\\')
        sub.erase(0, 1);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(hive == Hive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_READ,
                      &opened)
        != ERROR_SUCCESS)
        return std::nullopt;
    const wchar_t *name = valueName.empty() ? nullptr : valueName.c_str();
    DWORD type = 0;
    DWORD bytes = 0;
    std::optional<std::wstring> out;
    // Text of type REG_EXPAND_SZ is returned as stored, with names such as %SystemRoot% left in
    // it.
    if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Sizes are in bytes, and one spare character is added. "abc" stored with its NUL takes 8
        // bytes: the buffer gets 5 characters, the second query reports 8 bytes, the text is cut
        // to 4 and then loses the NUL. If the value outgrows the buffer between the queries, the
        // second one fails and the result stays nullopt.
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = DWORD(value.size() * sizeof(wchar_t));
        if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE *>(value.data()), &got)
            == ERROR_SUCCESS) {
            // The stored text may or may not end in a NUL.
            value.resize(got / sizeof(wchar_t));
            while (!value.empty() && value.back() == L'\0')
                value.pop_back();
            out = std::move(value);
        }
    }
    RegCloseKey(opened);
    return out;
}

bool isProgramType(const std::wstring &path)
{
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is
    // taken whole.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (name.find(L':') != std::wstring::npos)
        return true;
    // Windows drops trailing dots and blanks: "setup.exe. " is setup.exe.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
        name.pop_back();
    // Searched after the trimming, and from the end: "report.pdf.js" is judged by ".js". A name
    // without a dot is not counted as a program.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    const std::wstring ext = name.substr(dot);
    // What the shell runs or follows; the system's own list below adds what it knows.
    static const wchar_t *const kPrograms[] = {
        L".exe",        L".com",       L".bat",         L".cmd",       L".scr",     L".pif",
        L".lnk",        L".url",       L".cpl",         L".msi",       L".msp",     L".msc",
        L".hta",        L".js",        L".jse",         L".vbs",       L".vbe",     L".wsf",
        L".wsh",        L".wsc",       L".ps1",         L".psm1",      L".reg",     L".inf",
        L".scf",        L".jar",       L".application", L".appref-ms", L".website", L".settingcontent-ms",
        L".library-ms", L".search-ms", L".chm",         L".gadget",    L".shb",     L".shs",
        L".sct",        L".xbap",      L".appx",        L".msix"};
    for (const wchar_t *known : kPrograms)
        if (equalNoCase(ext, known))
            return true;
    // Asks the shell for types it knows as dangerous beyond the table above.
    if (AssocIsDangerous(ext.c_str()))
        return true;
    wchar_t pathExt[1024] = {};
    const DWORD n = GetEnvironmentVariableW(L"PATHEXT", pathExt, DWORD(std::size(pathExt)));
    // The call returns the length without the NUL, or the size needed when the buffer is too
    // small. Only a value between 1 and 1023 means the whole list was read; otherwise this test is
    // skipped.
    if (n > 0 && n < std::size(pathExt)) {
        std::wstring list = pathExt;
        // Walks the entries between semicolons. For ".COM;.EXE" the ranges are 0 to 4 and 5 to 9,
        // then `at` becomes 10 and the loop ends. Empty entries are passed over because `end`
        // equals `at`.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(L';', at), list.size());
            if (end > at && equalNoCase(ext, list.substr(at, end - at).c_str()))
                return true;
            at = end + 1;
        }
    }
    return false;
}

OpenOutcome shellOpen(const std::wstring &target)
{
    const std::size_t scheme = target.find(L"://");
    if (scheme != std::wstring::npos) {
        const std::wstring name = target.substr(0, scheme);
        if (!equalNoCase(name, L"http") && !equalNoCase(name, L"https"))
            return OpenOutcome::RefusedAddress;
    } else {
        // Only a full path that exists: the shell would search for anything else, and find
        // programs.
        const bool full = (target.size() >= 3 && target[1] == L':' && (target[2] == L'\\' || target[2] == L'/'))
                          || target.rfind(L"\\\\", 0) == 0;
        // INVALID_FILE_ATTRIBUTES stands for both cases, not a full path and not found.
        // "notes.txt" and "C:notes.txt" are not full; "C:\notes.txt" and "\\server\share" are.
        const DWORD attributes = full ? GetFileAttributesW(longPath(target).c_str()) : INVALID_FILE_ATTRIBUTES;
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return OpenOutcome::RefusedMissing;
        // Folders are exempt from the name test, so a folder called "tools.com" still opens.
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && isProgramType(target))
            return OpenOutcome::RefusedProgram;
    }
    // The returned HINSTANCE is no real handle, only a number: above 32 means success, anything
    // else is an error code.
    const auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return rc > 32 ? OpenOutcome::Opened : OpenOutcome::Failed;
}

bool startProgram(const std::wstring &executable)
{
    // The file must exist as given, so the shell is not left to search for a program of that name.
    const DWORD attributes = GetFileAttributesW(longPath(executable).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Keeps the trailing separator: "C:\Apps\x.exe" gives "C:\Apps\". A bare name gives an empty
    // folder, and nullptr then leaves the current directory in force.
    const std::wstring folder = executable.substr(0, executable.find_last_of(L"\\/") + 1);
    const auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", executable.c_str(), nullptr,
                                                            folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL));
    return rc > 32;
}

bool shellExplore(const std::wstring &folder)
{
    const auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return rc > 32;
}

int delTree(const std::wstring &path)
{
    // MAX_PATH is 260 and includes the NUL, so 259 characters is the longest path let through.
    // longPath cannot help here, because SHFileOperationW does not take the "\\?\" prefix.
    if (path.empty() || path.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    // The operation structure only points into this string, so it has to live until the call
    // returns.
    const std::wstring from = doubleTerminated(path);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Undo is what sends the item to the recycle bin. The other flags suppress questions, progress
    // and error boxes, so the return value is the only sign of failure.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const int rc = SHFileOperationW(&op);
    // A cancelled operation reports 0 with the abort flag set.
    return (rc == 0 && op.fAnyOperationsAborted) ? ERROR_CANCELLED : rc;
}

int copyDir(const std::wstring &source, const std::wstring &targetFolder)
{
    const std::wstring from = doubleTerminated(source);
    const std::wstring to = doubleTerminated(targetFolder);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    // Windows takes "files only" for wildcard sources only; Wine also applies it to a folder
    // and leaves its subfolders out, so it is not asked for.
    op.fFlags = 0;
    const int rc = SHFileOperationW(&op);
    // As in delTree, a cancel by the user must not pass for a finished copy.
    return (rc == 0 && op.fAnyOperationsAborted) ? ERROR_CANCELLED : rc;
}

std::vector<std::wstring> removableDriveRoots()
{
    std::vector<std::wstring> out;
    wchar_t buffer[512] = {};
    // Fills the buffer with strings such as "C:\", each with its NUL, and one more NUL at the end.
    // All 26 letters need 26 * 4 + 1 = 105 characters, well within 512.
    const DWORD n = GetLogicalDriveStringsW(DWORD(std::size(buffer) - 1), buffer);
    if (n == 0 || n >= std::size(buffer))
        return out;
    // Each step goes over the text and its NUL, 4 characters for "E:\"; the empty string at the
    // end stops the loop.
    for (const wchar_t *p = buffer; *p; p += std::wcslen(p) + 1)
        if (GetDriveTypeW(p) == DRIVE_REMOVABLE)
            out.emplace_back(p);
    return out;
}

bool isRemovableDrive(const std::wstring &root) { return GetDriveTypeW(root.c_str()) == DRIVE_REMOVABLE; }

bool isMediaPresent(const std::wstring &root)
{
    // No "insert a disk" box for an empty card reader.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    // No details are asked for; success alone shows that a file system could be read.
    const BOOL ok = GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    // The error mode belongs to the whole process, so it is put back at once.
    SetErrorMode(oldMode);
    return ok != FALSE;
}

std::wstring volumeRoot(const std::wstring &path)
{
    wchar_t volume[MAX_PATH + 8] = {};
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL ok = GetVolumePathNameW(path.c_str(), volume, DWORD(std::size(volume)));
    SetErrorMode(oldMode);
    if (ok)
        return volume;
    // "E:\Carrivane\" becomes "E:\" here. A path without a drive letter, such as a network path,
    // comes back unchanged.
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(0, 2) + L"\\";
    return path;
}

std::int64_t freeBytes(const std::wstring &path)
{
    // Asked of the volume: the call takes folders only, and the path may not exist yet.
    wchar_t volume[MAX_PATH + 8] = {};
    const std::wstring full = longPath(path);
    // If the volume cannot be found, the path itself is asked, which still works for an existing
    // folder.
    const wchar_t *asked = GetVolumePathNameW(full.c_str(), volume, DWORD(std::size(volume))) ? volume : full.c_str();
    ULARGE_INTEGER available{};
    // This first result counts what the calling user may use, so a disk quota can make it smaller
    // than the volume's free space.
    if (!GetDiskFreeSpaceExW(asked, &available, nullptr, nullptr))
        return -1;
    return std::int64_t(available.QuadPart);
}

std::wstring fileVersion(const std::wstring &path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};
    // VerQueryValueW points this into `block`, so it is not freed and is valid only as long as the
    // block.
    VS_FIXEDFILEINFO *info = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&info), &len) || !info || len < sizeof(*info))
        return {};
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%u.%u.%u.%u", unsigned(HIWORD(info->dwFileVersionMS)),
                  unsigned(LOWORD(info->dwFileVersionMS)), unsigned(HIWORD(info->dwFileVersionLS)),
                  unsigned(LOWORD(info->dwFileVersionLS)));
    return text;
}

// Runs WinVerifyTrust twice, to verify and then to close. The signer's name is read in between,
// whatever the verdict, so an invalid signature can still carry a name.
Signature fileSignature(const std::wstring &path)
{
    // Both trust calls use this string through `file`, so it must outlive them.
    const std::wstring full = longPath(path);
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = full.c_str();
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG rc = WinVerifyTrust(noWindow, &action, &data);
    // Read straight after the verification, before another call can overwrite it; the verdict
    // below depends on it.
    const DWORD lastError = GetLastError();

    Signature out;
    out.status = rc;
    if (data.hWVTStateData) {
        CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR *signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        // Element 0 of the chain is the signer's own certificate; those after it are its issuers.
        if (signer && signer->csCertChain > 0 && signer->pasCertChain && signer->pasCertChain[0].pCert) {
            wchar_t name[256] = {};
            // The count includes the NUL, so 1 means an empty name.
            if (CertGetNameStringW(signer->pasCertChain[0].pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name,
                                   DWORD(std::size(name)))
                > 1)
                out.signer = name;
        }
    }
    // Frees the state that `provider` and `signer` point into, which is why the name was copied
    // out first. Every verification needs this second call, failed ones too.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &data);

    // TRUST_E_NOSIGNATURE alone does not prove that a file is unsigned. The last error must
    // confirm it; with any other error the file counts as Invalid.
    const auto noSignature = [](DWORD e) {
        return e == DWORD(TRUST_E_NOSIGNATURE) || e == DWORD(TRUST_E_SUBJECT_FORM_UNKNOWN)
               || e == DWORD(TRUST_E_PROVIDER_UNKNOWN);
    };
    if (rc == ERROR_SUCCESS)
        out.state = SignatureState::Signed;
    else if (rc == TRUST_E_SUBJECT_FORM_UNKNOWN || rc == TRUST_E_PROVIDER_UNKNOWN
             || (rc == TRUST_E_NOSIGNATURE && noSignature(lastError)))
        out.state = SignatureState::Unsigned;
    else
        out.state = SignatureState::Invalid; // broken, distrusted, expired, or not to be read
    return out;
}

std::wstring computerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = DWORD(std::size(name));
    // On success `size` is the length without the NUL, so it can be used directly.
    return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring(kUnknown);
}

std::wstring userName()
{
    wchar_t name[257] = {};
    DWORD size = DWORD(std::size(name));
    // Here `size` would include the NUL, unlike in computerName, so the text is taken up to its
    // NUL instead.
    if (!GetUserNameW(name, &size) || name[0] == L'\0')
        return kUnknown;
    return name;
}

std::wstring osName()
{
    // GetVersionEx lies to programs without a manifest; the registry names the product.
    if (auto product = readRegistryString(Hive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                          L"ProductName"))
        return *product;
    return L"Windows";
}

Memory memory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    // On failure the default Memory is returned, with -1 in both fields.
    if (!GlobalMemoryStatusEx(&status))
        return {};
    return {std::int64_t(status.ullTotalPhys), std::int64_t(status.ullAvailPhys)};
}

std::wstring tempFolder()
{
    wchar_t path[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(DWORD(std::size(path)), path);
    std::wstring out = (n == 0 || n >= std::size(path)) ? std::wstring(L"C:\\Windows\\Temp\\") : std::wstring(path, n);
    // `out` is never empty here, since n is above 0 or the fallback is used, so back() is valid.
    if (out.back() != L'\\')
        out.push_back(L'\\');
    return out;
}

unsigned ansiCodePage() { return GetACP(); }

std::wstring localeAbbreviation()
{
    wchar_t name[16] = {};
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, name, int(std::size(name))))
        return L"ENU";
    return name;
}

std::wstring programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and n equals the buffer size. Only a smaller n proves
        // the path whole; otherwise the buffer doubles, 260 to 520 to 1040, and the call is
        // repeated.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring longPath(const std::wstring &path)
{
    // The limit counts the NUL, so a path of 260 characters already needs the long form.
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    std::wstring p = path;
    for (wchar_t &c : p)
        if (c == L'/')
            c = L'\\';
    if (p.size() >= 3 && std::iswalpha(p[0]) && p[1] == L':' && p[2] == L'\\')
        return L"\\\\?\\" + p;
    // Tested after the slashes are turned, so "//server/share/x" is recognised too. The two
    // leading backslashes are dropped and give "\\?\UNC\server\share\x".
    if (p.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + p.substr(2);
    // Relative paths get the original back, not `p`, so their slashes stay as they were.
    return path;
}

} // namespace carrivane::win32
