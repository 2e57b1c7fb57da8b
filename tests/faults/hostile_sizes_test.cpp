// Headers that push every size computation to its limits: widths and
// heights near 32767 and 65535, rows near 65532 and 65536 bytes, colour
// counts near 2^32, bfOffBits at and past the end, zero and negative
// sizes. Each is refused with its code or read whole, and no buffer asked
// for exceeds one 64 KB chunk.
#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "support/bmp_builder.h"
#include "support/temp_files.h"
#include "support/test_host.h"

namespace zqtest {
namespace {

// One header and the code its read must end with. Refused headers set withRows to false, since
// they are turned down before any row is needed.
struct HostileCase {
    const char* name;
    BmpSpec spec;
    int16_t expected;
    bool withRows = true;  // append the rows the header announces
};

BmpSpec header(int32_t width, int32_t height, uint16_t bitCount, bool os2 = false)
{
    BmpSpec spec;
    spec.os2 = os2;
    spec.width = width;
    spec.height = height;
    spec.bitCount = bitCount;
    // Palette sizes follow the depth: 2, 16 or 256 entries. A bit count of 0 also lands here and
    // gets 256.
    if (bitCount <= 8)
        spec.palette = rampPalette(bitCount == 1 ? 2 : bitCount == 4 ? 16 : 256);
    return spec;
}

BmpSpec withClrUsed(BmpSpec spec, uint32_t clrUsed)
{
    spec.clrUsed = clrUsed;
    return spec;
}

// Rows are padded to whole 4-byte units. At 24 bits, 21844 pixels are 524256 bits, which gives
// 16383 units or 65532 bytes; one pixel more gives 16384 units or 65536 bytes. The sum is done in
// 64 bits so that wide headers do not wrap, and an OS/2 width is cut to the unsigned 16 bits its
// header stores.
size_t rowBytesOf(const BmpSpec& spec)
{
    int64_t width = spec.os2 ? (uint16_t)spec.width : spec.width;
    return (size_t)(((width * spec.bitCount + 31) / 32) * 4);
}

TEST(HostileSizes, RefusedWithTheirCodeOrReadWhole)
{
    // Several rows come in pairs on either side of a limit, such as 32767 and 32768, with the last
    // accepted value next to the first refused one. The wrapping width is 2^29: times 24 bits it
    // makes 3 * 2^32, which is 0 in 32-bit arithmetic, so a check made after such a multiplication
    // would see an empty row.
    const HostileCase cases[] = {
        // what it pushes                          header                               expected
        {"8 bit, 32767 wide: 32768-byte rows",     header(32767, 2, 8),                 RESULT_OK},
        {"8 bit, 32768 wide",                      header(32768, 2, 8),                 ERR_CANNOT_READ, false},
        {"24 bit row of exactly 65532 bytes",      header(21844, 2, 24),                RESULT_OK},
        {"24 bit row of 65536 bytes",              header(21845, 1, 24),                ERR_CANNOT_READ, false},
        {"1 bit, 32767 wide",                      header(32767, 3, 1),                 RESULT_OK},
        {"OS/2 width 65535",                       header(65535, 1, 1, true),           ERR_CANNOT_READ, false},
        {"OS/2 height 65535",                      header(1, 65535, 8, true),           ERR_CANNOT_READ, false},
        {"OS/2 width 32767",                       header(32767, 1, 4, true),           RESULT_OK},
        {"height 32767",                           header(1, 32767, 8),                 RESULT_OK},
        {"height 32768",                           header(1, 32768, 8),                 ERR_CANNOT_READ, false},
        {"top-down height -32767",                 header(3, -32767, 8),                RESULT_OK},
        {"top-down height -32768",                 header(3, -32768, 8),                ERR_CANNOT_READ, false},
        {"height INT32_MIN",                       header(3, INT32_MIN, 8),             ERR_CANNOT_READ, false},
        {"height 0",                               header(5, 0, 8),                     RESULT_OK},
        {"width 0",                                header(0, 5, 8),                     ERR_CANNOT_READ, false},
        {"width -1",                               header(-1, 5, 8),                    ERR_CANNOT_READ, false},
        {"width INT32_MIN",                        header(INT32_MIN, 5, 24),            ERR_CANNOT_READ, false},
        {"width whose 24-bit row wraps to 0",      header(0x20000000, 1, 24),           ERR_CANNOT_READ, false},
        {"biClrUsed 257",                          withClrUsed(header(4, 2, 8), 257),   RESULT_OK},
        {"biClrUsed 2^32 - 1",                     withClrUsed(header(4, 2, 8), 0xFFFFFFFF), RESULT_OK},
        {"bit count 0",                            header(4, 2, 0),                     ERR_CANNOT_READ, false},
        {"bit count 16",                           header(4, 2, 16),                    ERR_CANNOT_READ, false},
        {"bit count 65535",                        header(4, 2, 65535),                 ERR_CANNOT_READ, false},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec = c.spec;
        // Building rows only for accepted headers also keeps the test small: the 0x20000000 wide
        // case would otherwise need 1.5 GiB for its single row.
        if (c.withRows) {
            // Widened before taking the absolute value, because the magnitude of INT32_MIN does
            // not fit in 32 bits. A height of 0 gives no rows at all.
            int64_t rows = spec.os2 ? (uint16_t)spec.height : std::abs((int64_t)spec.height);
            spec.pixels.fill(rowBytesOf(spec) * (size_t)rows, 0x11);
        }
        TestHost host;
        OpenFile file = OpenFile::inMemory(buildBmp(spec));
        zq::Image image;
        zq::ReadReport report = host.read(file.handle16(), image);
        EXPECT_EQ(report.result, c.expected);
        EXPECT_TRUE(host.clean());
        // Checked for refused files too: a header that is turned down must not have caused an
        // oversized request on the way.
        for (int32_t size : host.services.allocateSizes)
            EXPECT_LE(size, 0x10000);
        if (c.expected == RESULT_OK) {
            // The image must carry the size as the file stores it: unsigned 16 bits for OS/2, and
            // a positive height for top-down files, so -32767 comes back as 32767.
            EXPECT_EQ(image.width, spec.os2 ? (uint16_t)spec.width : spec.width);
            EXPECT_EQ(image.height, std::abs(spec.os2 ? (uint16_t)spec.height : spec.height));
        }
    }
}

// Separates two kinds of failure. An offset equal to the file size is a valid position with
// nothing after it, so the read fails later, when rows are fetched, with ERR_READ. Anything beyond
// the end is refused as ERR_CANNOT_READ, including values that turn negative when taken as signed.
TEST(HostileSizes, PixelDataOffsetAtAndPastTheEnd)
{
    Bytes file = buildBmp(header(4, 2, 8));
    struct OffsetCase {
        const char* name;
        uint32_t offBits;
        int16_t expected;
    };
    const OffsetCase cases[] = {
        {"at the end: rows come up short", (uint32_t)file.size(), ERR_READ},
        {"one past the end", (uint32_t)file.size() + 1, ERR_CANNOT_READ},
        {"2^31, negative as a signed offset", 0x80000000u, ERR_CANNOT_READ},
        {"2^32 - 1", 0xFFFFFFFFu, ERR_CANNOT_READ},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes patched = file;
        // Overwrites bfOffBits, the four bytes at offset 10, lowest byte first: 0x80000000 is
        // stored as 00 00 00 80. The rest of the file stays valid, so the offset alone decides the
        // outcome.
        for (int i = 0; i < 4; ++i)
            patched[10 + i] = (uint8_t)(c.offBits >> (8 * i));
        TestHost host;
        OpenFile handle = OpenFile::inMemory(patched);
        zq::Image image;
        EXPECT_EQ(host.read(handle.handle16(), image).result, c.expected);
        // Holds for the late failure as well, where the read had already got as far as its rows.
        EXPECT_TRUE(host.clean());
    }
}

}  // namespace
}  // namespace zqtest
