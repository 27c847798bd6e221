#pragma once

// JPEG decoding through the Windows imaging component, for a Qt without its JPEG plug-in.
// Plain Win32 and standard C++, like the other Windows services.

#include <cstddef>
#include <vector>

namespace carrivane::win32 {

struct DecodedPicture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> bgra; // top-down rows of 4 * width bytes, blue first, alpha 255
};

// Decodes the JPEG in `data`. False, with `out` untouched, when the bytes are no complete
// JPEG, the picture would take more than `maxBytes` decoded, or the system cannot decode
// it. Safe on any thread, whatever COM apartment the thread is already in.
bool decodeJpeg(const unsigned char *data, std::size_t size, std::size_t maxBytes, DecodedPicture &out);

} // namespace carrivane::win32
