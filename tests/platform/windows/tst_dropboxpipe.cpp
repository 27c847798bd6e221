/*
 * Checks the request bytes, the reply decoding and the whole exchange over a named pipe. The first
 * tests call the request builder and the decoder directly; the later ones let queryDropboxPipe()
 * talk to a PipeServer, which plays the other side on its own thread. A test creates the server
 * first, then queries, then calls wait(), and only after that looks at the request the server
 * stored.
 */
#include "platform/windows/DropboxPipe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

using namespace carrivane::win32;

namespace {
// For "-2" this gives seven bytes: the minus sign at index 4, the digit at 5 and a zero at 6.
std::vector<std::uint8_t> reply(const std::string &number)
{
    // Four header bytes, the number, one trailing byte.
    std::vector<std::uint8_t> r(4 + number.size() + 1, 0);
    r[0] = 0x10;
    std::copy(number.begin(), number.end(), r.begin() + 4);
    return r;
}

std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    // Lowest byte first: 04 03 02 01 gives 0x01020304. Each byte is widened before its shift,
    // because a plain byte becomes a signed int, and 0x80 or more shifted by 24 would not fit in
    // that.
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
           | std::uint32_t(b[at + 3]) << 24;
}

// The client's side of the pipe for one call: reads the request, answers `answer`.
class PipeServer {
public:
    // The pipe is made here and not on the thread, so its name exists once the constructor returns
    // and a client can open it even before serve() gets to run.
    PipeServer(const std::wstring &name, std::vector<std::uint8_t> answer) : m_answer(std::move(answer))
    {
        m_pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 16384, 16384, 0, nullptr);
        m_thread = std::thread([this] { serve(); });
    }
    ~PipeServer()
    {
        wait();
        CloseHandle(m_pipe);
    }
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;

    // Joining also makes the thread's writes to the request visible to the caller. A second call
    // does nothing, which lets the destructor call it again after a test already has.
    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool created() const { return m_pipe != INVALID_HANDLE_VALUE; }
    // Filled by the server thread, so read it only after wait(). It stays empty if no request
    // arrived.
    std::vector<std::uint8_t> request;

private:
    void serve()
    {
        if (m_pipe == INVALID_HANDLE_VALUE)
            return;
        // A client may open the pipe between its creation and this call. ConnectNamedPipe then
        // returns zero with ERROR_PIPE_CONNECTED, although the connection is good.
        if (!ConnectNamedPipe(m_pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
            return;
        std::vector<std::uint8_t> buffer(4096);
        DWORD got = 0;
        if (ReadFile(m_pipe, buffer.data(), DWORD(buffer.size()), &got, nullptr)) {
            buffer.resize(got);
            request = buffer;
            DWORD written = 0;
            WriteFile(m_pipe, m_answer.data(), DWORD(m_answer.size()), &written, nullptr);
            // Waits until the client has read the answer; DisconnectNamedPipe throws away whatever
            // is still unread.
            FlushFileBuffers(m_pipe);
        }
        DisconnectNamedPipe(m_pipe);
    }

    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    std::vector<std::uint8_t> m_answer;
    std::thread m_thread;
};
} // namespace

TEST(DropboxPipe, RequestLayout)
{
    const std::u16string path = u"C:\\Users\\Anna\\Dropbox\\Carrivane\\Zo\u00eb";
    const auto r = dropboxRequest(0x01020304u, 77u, path);
    // 16 bytes of header and 262 characters of two bytes: 16 + 524 = 540, whatever the length of
    // the path.
    ASSERT_EQ(r.size(), 540u);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.begin() + 4), (std::vector<std::uint8_t>{0x02, 0x83, 0x04, 0x03}));
    EXPECT_EQ(le32(r, 4), 0x01020304u);
    EXPECT_EQ(le32(r, 8), 77u);
    EXPECT_EQ(le32(r, 12), 1u);
    for (std::size_t i = 0; i < path.size(); ++i)
        ASSERT_EQ(char16_t(r[16 + 2 * i] | r[17 + 2 * i] << 8), path[i]) << "character " << i;
    // The room behind the path has to be zero up to the end, which also terminates the text.
    for (std::size_t i = 16 + 2 * path.size(); i < r.size(); ++i)
        ASSERT_EQ(r[i], 0) << "byte " << i;
}

TEST(DropboxPipe, LongPathIsCutTo262Characters)
{
    const std::u16string path = u"C:\\" + std::u16string(400, u'x');
    const auto r = dropboxRequest(1, 2, path);
    ASSERT_EQ(r.size(), 540u);
    // Index 261 is the last of the 262 characters and sits at byte 538. The path is cut at its
    // end, so its first character stays at byte 16.
    EXPECT_EQ(r[16 + 2 * 261], 'x');
    EXPECT_EQ(r[16], 'C');
}

TEST(DropboxPipe, ReplyDecoding)
{
    // Numbers from -2 to 3 give the number plus 2. Anything else gives 0, the same index as "-2":
    // out of range, not a number, empty, followed by a blank, or too large for 32 bits.
    const struct {
        std::string number;
        int index;
    } cases[] = {{"-2", 0}, {"-1", 1}, {"0", 2}, {"1", 3}, {"2", 4},  {"3", 5},
                 {"4", 0},  {"-3", 0}, {"x", 0}, {"", 0},  {"1 ", 0}, {"99999999999", 0}};
    for (const auto &c : cases) {
        const auto r = reply(c.number);
        EXPECT_EQ(decodeDropboxReply(r.data(), r.size()), c.index) << "reply " << c.number;
    }
    const std::uint8_t shortReply[] = {0, 0, 0, 0};
    EXPECT_EQ(decodeDropboxReply(shortReply, sizeof(shortReply)), 0);
}

TEST(DropboxPipe, NameCarriesTheSession)
{
    DWORD session = 99;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    EXPECT_EQ(dropboxPipeName(), L"\\\\.\\pipe\\DropboxPipe_" + std::to_wstring(session));
}

TEST(DropboxPipe, EveryStatusFromAServer)
{
    const std::wstring folder = L"C:\\Users\\Anna\\Dropbox\\Carrivane\\Anna";
    // Each round needs the same pipe name, and the pipe allows one instance, so the server of one
    // round must be destroyed before the next is created. Its scope is the loop body for that
    // reason.
    for (int value = -2; value <= 3; ++value) {
        SCOPED_TRACE(::testing::Message() << "reply " << value);
        PipeServer server(dropboxPipeName(), reply(std::to_string(value)));
        ASSERT_TRUE(server.created());
        const DropboxPipeAnswer a = queryDropboxPipe(folder);
        server.wait();
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.statusIndex, value + 2);
        ASSERT_EQ(server.request.size(), 540u);
        EXPECT_EQ(le32(server.request, 4), GetCurrentProcessId());
        // The server compares nothing itself; the ids are checked here on the thread that made the
        // query, so the request must carry the caller's thread id.
        EXPECT_EQ(le32(server.request, 8), GetCurrentThreadId());
        EXPECT_EQ(server.request[16], 'C');
        EXPECT_EQ(server.request[16 + 2 * (folder.size() - 1)], 'a');
    }
}

TEST(DropboxPipe, UnknownAnswerIsAPipeError)
{
    PipeServer server(dropboxPipeName(), reply("busy"));
    ASSERT_TRUE(server.created());
    const DropboxPipeAnswer a = queryDropboxPipe(L"C:\\Dropbox");
    server.wait();
    // The flag tells that the exchange took place, not that the answer was understood; the index
    // of 0 tells the latter.
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.statusIndex, 0);
}

TEST(DropboxPipe, NoClientFailsAtOnceWithTheReason)
{
    const auto start = std::chrono::steady_clock::now();
    // Nothing serves this name. The limit of 900 ms below is under the 1000 passed here, so a
    // query that waited that many milliseconds before giving up would fail the test.
    const DropboxPipeAnswer a = queryDropboxPipe(L"\\\\.\\pipe\\DropboxPipe_none", L"C:\\Dropbox", 1000);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.systemError, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(a.error.find(L"(2)"), std::wstring::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}
