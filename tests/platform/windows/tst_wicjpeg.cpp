// The system's JPEG decoder, on the threads the program decodes pictures on.
#include "platform/windows/WicJpeg.h"

#include "../../support/TwoColourJpeg.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <thread>

using carrivane::test::kTwoColourJpeg;
using carrivane::win32::DecodedPicture;
using carrivane::win32::decodeJpeg;

namespace {

// 32 by 16 pixels of four bytes make 2048. It also serves as the default limit, so the tests that
// succeed show that a picture of exactly the allowed size is accepted.
constexpr std::size_t kDecodedSize = 32 * 16 * 4;

bool decodeFixture(DecodedPicture &out, std::size_t maxBytes = kDecodedSize)
{
    return decodeJpeg(kTwoColourJpeg, sizeof kTwoColourJpeg, maxBytes, out);
}

// Blue, green, red, alpha of one pixel.
struct Bgra {
    int b, g, r, a;
};
// Rows follow each other without padding. Pixel (8, 8) of a picture 32 wide starts at byte (8 * 32
// + 8) * 4 = 1056.
Bgra at(const DecodedPicture &p, unsigned x, unsigned y)
{
    const unsigned char *px = p.bgra.data() + (std::size_t(y) * p.width + x) * 4;
    return {px[0], px[1], px[2], px[3]};
}

// Whether the calling thread is in no apartment: a fresh MTA can be entered, and is left.
bool threadHasNoApartment()
{
    // S_OK comes only on a first entry. S_FALSE means the thread was already in the MTA, and a
    // failure that it is in a single-threaded apartment. Both success codes have to be paired with
    // CoUninitialize.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr))
        CoUninitialize();
    return hr == S_OK;
}

} // namespace

TEST(WicJpeg, DecodesOnAWorkerAndLeavesItWithoutCom)
{
    DecodedPicture picture;
    bool decoded = false;
    bool leftClean = false;
    // Apartments belong to a thread, so the check has to run on the worker itself, right after
    // decoding. The results are looked at after the join.
    std::thread worker([&] {
        decoded = decodeFixture(picture);
        leftClean = threadHasNoApartment();
    });
    worker.join();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(leftClean);
    ASSERT_EQ(picture.width, 32u);
    ASSERT_EQ(picture.height, 16u);
    ASSERT_EQ(picture.bgra.size(), kDecodedSize);
    // Columns 8 and 24 lie in the middle of the two halves, away from the edge where JPEG mixes
    // colours. The bounds are loose because the compression is lossy.
    const Bgra red = at(picture, 8, 8);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_LT(red.b, 40);
    EXPECT_EQ(red.a, 255);
    const Bgra blue = at(picture, 24, 15);
    EXPECT_LT(blue.r, 40);
    EXPECT_LT(blue.g, 40);
    EXPECT_GT(blue.b, 200);
}

// The window's thread is a single-threaded apartment; decoding there must keep it one.
TEST(WicJpeg, KeepsTheApartmentOfAThreadThatHasOne)
{
    bool decoded = false;
    HRESULT again = E_FAIL;
    std::thread ui([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        DecodedPicture picture;
        decoded = decodeFixture(picture);
        // S_FALSE says the thread is still in the same kind of apartment. S_OK would mean the
        // decoder had left it, and a failure that it had been changed.
        again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (SUCCEEDED(again))
            CoUninitialize();
        // Pairs with the first entry; the one above pairs with the second.
        CoUninitialize();
    });
    ui.join();
    EXPECT_TRUE(decoded);
    EXPECT_EQ(again, S_FALSE);
}

TEST(WicJpeg, RefusesWhatItCannotOrMayNotDecode)
{
    DecodedPicture untouched;
    // A mark that no refusal may overwrite; it is checked after all of them.
    untouched.width = 7;
    EXPECT_FALSE(decodeFixture(untouched, kDecodedSize - 1)); // larger than allowed
    EXPECT_FALSE(decodeJpeg(kTwoColourJpeg, 0, kDecodedSize, untouched));
    EXPECT_FALSE(decodeJpeg(nullptr, 100, kDecodedSize, untouched));
    EXPECT_FALSE(decodeJpeg(kTwoColourJpeg, 200, kDecodedSize, untouched)); // cut short
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0};
    EXPECT_FALSE(decodeJpeg(png, sizeof png, kDecodedSize, untouched));
    EXPECT_EQ(untouched.width, 7u);
    EXPECT_TRUE(untouched.bgra.empty());
    // The refusals ran on this thread, so their early ways out must leave no apartment behind
    // either.
    EXPECT_TRUE(threadHasNoApartment());
}
