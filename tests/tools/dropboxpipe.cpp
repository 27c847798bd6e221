// Stand-in for the Windows Dropbox client, for the demo under Wine: answers the status pipe
// of this session with one status for every path. Built as "Dropbox.exe", so the program
// sees a Dropbox process.
//   Dropbox.exe [status]    status as the client sends it: -1 .. 3, default 1 ("Up to Date")

#include "platform/windows/DropboxPipe.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int wmain(int argc, wchar_t **argv)
{
    const std::string status = argc > 1 ? std::string(argv[1], argv[1] + std::wcslen(argv[1])) : std::string("1");
    const std::wstring name = carrivane::win32::dropboxPipeName();
    if (name.empty()) {
        std::fprintf(stderr, "Dropbox: no session for the pipe name\n");
        return 1;
    }
    // The reply: four header bytes, the number, one closing byte.
    std::vector<char> reply(4, '\0');
    reply.insert(reply.end(), status.begin(), status.end());
    reply.push_back('\0');
    std::fwprintf(stdout, L"Dropbox: answering %ls with %hs\n", name.c_str(), status.c_str());
    std::fflush(stdout);
    // Like the real client, an instance of the pipe always listens: each caller is answered on
    // a thread of its own while the next instance waits, so callers that come together (the
    // program asks for several folders at once) never find no pipe at all.
    for (;;) {
        const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                             PIPE_UNLIMITED_INSTANCES, 16384, 16384, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            return 1;
        if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
            CloseHandle(pipe);
            continue;
        }
        std::thread([pipe, &reply] {
            char request[1024];
            DWORD got = 0;
            if (ReadFile(pipe, request, sizeof(request), &got, nullptr)) {
                DWORD written = 0;
                WriteFile(pipe, reply.data(), DWORD(reply.size()), &written, nullptr);
                FlushFileBuffers(pipe);
            }
            DisconnectNamedPipe(pipe);
            CloseHandle(pipe);
        }).detach();
    }
}
