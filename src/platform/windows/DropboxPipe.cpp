/*
 * Asks the Dropbox client for the status of one path in a single exchange over its named pipe. The
 * two-argument query builds the pipe name from this process's session and hands over to the
 * three-argument one, which packs the request, sends it and decodes the reply. A missing session
 * or a failed call comes back as text in the answer, with systemError set only for the latter.
 */
#include "platform/windows/DropboxPipe.h"

#include <windows.h>

namespace carrivane::win32 {

namespace {
constexpr std::size_t kReplySize = 16382;

std::wstring systemText(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring out = n ? std::wstring(text, n) : std::wstring();
    // The system allocated this buffer, so it is freed here after the copy; if no text was found
    // the pointer is still null, which LocalFree accepts.
    LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ' || out.back() == L'.'))
        out.pop_back();
    return out + L" (" + std::to_wstring(code) + L")";
}
} // namespace

std::wstring dropboxPipeName()
{
    // Looked up at run time: the program still starts on a system without it.
    using SessionFn = BOOL(WINAPI *)(DWORD, DWORD *);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto fn = kernel ? reinterpret_cast<SessionFn>(
                        reinterpret_cast<void *>(GetProcAddress(kernel, "ProcessIdToSessionId")))
                           : nullptr;
    DWORD session = 0;
    if (!fn || !fn(GetCurrentProcessId(), &session))
        return {};
    return L"\\\\.\\pipe\\DropboxPipe_" + std::to_wstring(session);
}

DropboxPipeAnswer queryDropboxPipe(const std::wstring &path, unsigned timeoutMs)
{
    const std::wstring pipe = dropboxPipeName();
    if (pipe.empty()) {
        DropboxPipeAnswer a;
        a.error = L"the Windows session of this program is not known";
        return a;
    }
    return queryDropboxPipe(pipe, path, timeoutMs);
}

DropboxPipeAnswer queryDropboxPipe(const std::wstring &pipeName, const std::wstring &path, unsigned timeoutMs)
{
    DropboxPipeAnswer a;
    // wchar_t has 16 bits on Windows, so the view has the same length and needs no conversion.
    const std::u16string_view p(reinterpret_cast<const char16_t *>(path.data()), path.size());
    std::vector<std::uint8_t> request = dropboxRequest(GetCurrentProcessId(), GetCurrentThreadId(), p);
    std::vector<std::uint8_t> reply(kReplySize);
    DWORD got = 0;
    if (!CallNamedPipeW(pipeName.c_str(), request.data(), DWORD(request.size()), reply.data(), DWORD(reply.size()),
                        &got, timeoutMs)) {
        // Read before systemText runs, as its own system calls may overwrite the last error.
        a.systemError = GetLastError();
        a.error = L"the Dropbox pipe call failed: " + systemText(a.systemError);
        return a;
    }
    // Means only that the call went through: a reply that can't be decoded still gives ok, with
    // index 0.
    a.ok = true;
    a.statusIndex = decodeDropboxReply(reply.data(), got);
    return a;
}

} // namespace carrivane::win32
