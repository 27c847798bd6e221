// The request and the reply of the status pipe, without a Windows call: the fuzz targets
// build them on Linux too.
#include "platform/windows/DropboxPipe.h"

#include <charconv>

namespace carrivane::win32 {

namespace {
constexpr std::size_t kRequestSize = 540;
constexpr std::size_t kMaxPathChars = 262;

// Writes the lowest byte first whatever the host's byte order: 0x03048302 becomes 02 83 04 03.
void putLe32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
} // namespace

std::vector<std::uint8_t> dropboxRequest(std::uint32_t processId, std::uint32_t threadId, std::u16string_view path)
{
    std::vector<std::uint8_t> request(kRequestSize, 0);
    putLe32(request.data(), 0x03048302u);
    putLe32(request.data() + 4, processId);
    putLe32(request.data() + 8, threadId);
    putLe32(request.data() + 12, 1u);
    // 16 header bytes plus 262 characters of two bytes make exactly 540, so the loop stays inside
    // the buffer. A path of 262 characters or more leaves no zero at the end.
    const std::u16string_view cut = path.substr(0, kMaxPathChars);
    for (std::size_t i = 0; i < cut.size(); ++i) {
        request[16 + 2 * i] = std::uint8_t(cut[i] & 0xFF);
        request[17 + 2 * i] = std::uint8_t(cut[i] >> 8);
    }
    return request;
}

int decodeDropboxReply(const std::uint8_t *reply, std::size_t size)
{
    // Starting at -2 makes every unreadable reply come out as 0.
    int value = -2;
    if (size >= 5) {
        const char *first = reinterpret_cast<const char *>(reply) + 4;
        const char *last = reinterpret_cast<const char *>(reply) + size - 1;
        int n = 0;
        const auto [end, ec] = std::from_chars(first, last, n);
        // The number must fill the whole range: "1" gives 3, while "1x" or an empty range gives 0.
        if (ec == std::errc() && end == last)
            value = n;
    }
    return (value < -2 || value > 3) ? 0 : value + 2;
}

} // namespace carrivane::win32
