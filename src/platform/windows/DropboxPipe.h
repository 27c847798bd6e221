#pragma once

// The Dropbox client's status pipe on Windows, in plain Win32 and standard C++.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace carrivane::win32 {

// The 540-byte request: tag 0x03048302, process id, thread id, kind 1, then the path in
// UTF-16LE cut to 262 characters and zero filled; little-endian.
std::vector<std::uint8_t> dropboxRequest(std::uint32_t processId, std::uint32_t threadId, std::u16string_view path);

// Status index 0..5 of a reply: the bytes between the 4-byte header and the last byte read
// as a decimal number n give n + 2. Not a number, or a number outside -2..3 (an answer
// this program does not know), gives 0 "Pipe Error".
int decodeDropboxReply(const std::uint8_t *reply, std::size_t size);

// "\\.\pipe\DropboxPipe_<session>" of this process; empty when the session is not to be
// had (ProcessIdToSessionId missing or failing).
std::wstring dropboxPipeName();

struct DropboxPipeAnswer {
    bool ok = false;     // false: no call made, or the call failed
    int statusIndex = 0; // 0..5 when ok
    std::wstring error;  // why not ok, for the log
    unsigned long systemError = 0;
};

// Asks the client about one path, waiting at most timeoutMs for the pipe to be free.
DropboxPipeAnswer queryDropboxPipe(const std::wstring &path, unsigned timeoutMs = 1000);
// The same against a given pipe name.
DropboxPipeAnswer queryDropboxPipe(const std::wstring &pipeName, const std::wstring &path, unsigned timeoutMs);

} // namespace carrivane::win32
