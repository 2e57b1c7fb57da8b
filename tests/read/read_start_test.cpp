// Read start: the limits, the chunk plan, the image description, the files
// refused before anything is planned, an existing record, and the buffers.
#include <gtest/gtest.h>

#include "read_session.h"
#include "support/bmp_builder.h"

namespace zqtest {
namespace {

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

// Headers and colour table only: bfOffBits is the end of the file, which
// is all read start needs.
Bytes headerFile(uint16_t bitCount, int32_t width, int32_t height, uint32_t compression = 0)
{
    BmpSpec spec;
    spec.bitCount = bitCount;
    spec.width = width;
    spec.height = height;
    spec.compression = compression;
    // Indexed depths get the shortest useful table, lighter entry first, so that 1-bit headers
    // made here need no inversion. 24-bit files get no table.
    if (bitCount <= 8) {
        spec.clrUsed = 2;
        spec.palette = {WHITE, BLACK};
    }
    return buildBmp(spec);
}

// Width and height are as stored in the file, so a negative height means top-down rows. Refused
// cases carry 0 in the last two fields, which are then not compared.
struct LimitCase {
    const char* what;
    uint16_t bitCount;
    int32_t width, height;
    uint32_t compression;
    int16_t result;
    int32_t lineBytes;      // when read
    int16_t rowsPerChunk;   // when read
};

// Rows are padded to 4 bytes, and a chunk holds as many as fit in 65536 bytes, but no more than
// the image has and at least 1. At 24 bits, width 21844 gives 65532 bytes and one row a chunk;
// width 21845 gives 65535, padded to 65536, and is refused. 4-byte rows stop at 65536 / 4 = 16384
// rows, even when the image has 20000.
TEST(ReadStart, LimitsAndChunkPlan)
{
    // The 4-bit line of width 32767 counts 32768 bytes, not 16384, because the chunk holds one
    // byte a pixel after expansion. Height 0 still plans one row, so a buffer exists although no
    // row will be delivered.
    const LimitCase cases[] = {
        {"24-bit row of 65532 bytes", 24, 21844, 3, 0, RESULT_OK, 65532, 1},
        {"24-bit row of 65536 bytes", 24, 21845, 1, 0, ERR_CANNOT_READ, 0, 0},
        {"8-bit width 32767, two rows a chunk", 8, 32767, 2, 0, RESULT_OK, 32768, 2},
        {"8-bit width 32768", 8, 32768, 1, 0, ERR_CANNOT_READ, 0, 0},
        {"4-bit width 32767", 4, 32767, 1, 0, RESULT_OK, 32768, 1},
        {"height 32767", 1, 1, 32767, 0, RESULT_OK, 4, 16384},
        {"height 32768", 1, 1, 32768, 0, ERR_CANNOT_READ, 0, 0},
        {"4-byte rows, 16384 rows in exactly 65536 bytes", 8, 4, 16384, 0, RESULT_OK, 4, 16384},
        {"4-byte rows, 20000 rows", 8, 4, 20000, 0, RESULT_OK, 4, 16384},
        {"4096-byte rows, 100 rows", 8, 4096, 100, 0, RESULT_OK, 4096, 16},
        {"whole image in one chunk", 24, 5, 7, 0, RESULT_OK, 16, 7},
        {"height 0", 8, 3, 0, 0, RESULT_OK, 4, 1},
        {"top-down height -32767", 1, 1, -32767, 0, RESULT_OK, 4, 16384},
        {"top-down height -32768", 1, 1, -32768, 0, ERR_CANNOT_READ, 0, 0},
        {"most negative height", 8, 1, INT32_MIN, 0, ERR_CANNOT_READ, 0, 0},
        {"width 3000000", 24, 3000000, 1, 0, ERR_CANNOT_READ, 0, 0},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession read(headerFile(c.bitCount, c.width, c.height, c.compression));
        // A wrong result ends the whole test here, since the checks below read state that only a
        // matching result makes meaningful.
        ASSERT_EQ(read.start(), c.result);
        if (c.result == RESULT_OK) {
            EXPECT_EQ(read.state()->lineBytes, c.lineBytes);
            EXPECT_EQ(read.host.params.lineStride, c.lineBytes);
            EXPECT_EQ(read.state()->rowsPerChunk, c.rowsPerChunk);
            // Guards the index on the next line: an empty list would be read out of bounds.
            ASSERT_FALSE(read.host.services.allocateSizes.empty());
            // The chunk buffer is the first one asked for; a plain 4-bit file asks for a scratch
            // row after it. The product is at most 65536, which needs 32 bits.
            EXPECT_EQ(read.host.services.allocateSizes[0], c.lineBytes * c.rowsPerChunk);
            // The host sees the row count without the top-down sign. Negating cannot overflow
            // here, because INT32_MIN is among the refused heights.
            EXPECT_EQ(read.host.params.imageRows, (int16_t)(c.height < 0 ? -c.height : c.height));
            EXPECT_EQ(read.host.params.imageCols, (int16_t)c.width);
            EXPECT_EQ(read.host.params.areaRight, (int16_t)c.width);
            EXPECT_NE(read.host.params.pixelData, nullptr);
            // Read start leaves the file at the first byte of the pixels, where read continue
            // picks up. The position is asked for with a seek of 0 from the current place, so
            // checking it moves nothing.
            EXPECT_EQ(read.position(), (int32_t)read.info()->bitsOffset);
        } else {
            EXPECT_EQ(read.host.services.allocateCalls, 0);
            EXPECT_EQ(read.host.params.pixelData, nullptr);
        }
        // Checked for refused files too: the sign has to survive in the record, being what tells
        // top-down rows from bottom-up ones.
        EXPECT_EQ(read.info()->height, c.height) << "the record keeps the file's height";
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// Five 4-bit pixels take 3 bytes, padded to 4 in the file, but 5 bytes, padded to 8, in the chunk.
// The plain layout therefore needs a second buffer for the packed row, while RLE4 does without one
// and reports a packed length of 0.
TEST(ReadStart, FourBitRowsAndTheScratchRow)
{
    struct Case {
        const char* what;
        uint32_t compression;
        int32_t packedLineBytes;
        std::vector<int32_t> allocations;
    };
    const Case cases[] = {
        {"uncompressed width 5: packed row of 4 bytes through a scratch buffer", 0, 4, {8, 4}},
        {"RLE4 width 5: no scratch buffer", 2, 0, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession read(headerFile(4, 5, 1, c.compression));
        ASSERT_EQ(read.start(), RESULT_OK);
        EXPECT_EQ(read.state()->lineBytes, 8);
        EXPECT_EQ(read.state()->packedLineBytes, c.packedLineBytes);
        EXPECT_EQ(read.host.services.allocateSizes, c.allocations);
        // Each buffer allocated by read start is still locked when it returns, as the pointer to
        // the chunk must stay valid until read finish.
        EXPECT_EQ(read.host.services.lockedBuffers(), c.allocations.size());
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// 4-bit images are described with 8-bit samples because their rows are expanded to a byte a pixel.
// Only 1-bit images keep a sample depth of 1.
TEST(ReadStart, DescriptionByDepth)
{
    struct Case {
        uint16_t bitCount;
        int16_t mode, sampleDepth, planeCount, planeLast, sampleStride;
    };
    const Case cases[] = {
        {1, MODE_BITMAP, 1, 1, 0, 1},
        {4, MODE_INDEXED, 8, 1, 0, 1},
        {8, MODE_INDEXED, 8, 1, 0, 1},
        {24, MODE_RGB, 8, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        ReadSession read(headerFile(c.bitCount, 9, 2));
        ASSERT_EQ(read.start(), RESULT_OK);
        const FormatParams& p = read.host.params;
        EXPECT_EQ(p.colorMode, c.mode);
        EXPECT_EQ(p.sampleDepth, c.sampleDepth);
        EXPECT_EQ(p.planeCount, c.planeCount);
        EXPECT_EQ(p.planeFirst, 0);
        EXPECT_EQ(p.planeLast, c.planeLast);
        EXPECT_EQ(p.sampleStride, c.sampleStride);
        EXPECT_EQ(p.areaLeft, 0);
        // The file stores blue, green, red, and the rows are not rearranged. The plane order 2, 1,
        // 0 tells the host where each colour lies within the 3 bytes of a pixel.
        if (c.bitCount == 24) {
            EXPECT_EQ(p.planeStride, 1);
            EXPECT_EQ(p.planeOrder[0], 2);
            EXPECT_EQ(p.planeOrder[1], 1);
            EXPECT_EQ(p.planeOrder[2], 0);
        }
        read.finish();
    }
}

struct RefusalCase {
    const char* what;
    uint16_t bitCount;
    uint32_t compression;
    int32_t height;
    int16_t result;
};

// Runs read start on an 8-pixel-wide file per case, a size well inside the limits, so that depth,
// compression and the sign of the height decide the result. Accepted cases pass through here too,
// and only refused ones are checked for untouched buffers.
void checkRefusals(const std::vector<RefusalCase>& cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec spec;
        spec.bitCount = c.bitCount;
        spec.width = 8;
        spec.height = c.height;
        spec.compression = c.compression;
        spec.clrUsed = 2;
        spec.palette = {WHITE, BLACK};
        // 768 bytes, far more than the two 24-byte rows of the largest accepted case, so a short
        // file plays no part in the result.
        spec.pixels.fill(4 * 24 * 8, 0);
        ReadSession read(buildBmp(spec));
        EXPECT_EQ(read.start(), c.result);
        if (c.result != RESULT_OK) {
            // Refused before the chunk plan: no buffer was asked for.
            EXPECT_EQ(read.host.services.allocateCalls, 0);
            EXPECT_EQ(read.host.params.pixelData, nullptr);
        }
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// Even 30000 bits at width 8 make a row of only 30000 bytes, below the row limit, so it is the
// depth itself that has to be refused.
TEST(ReadStart, BitCountsOtherThan1_4_8_24AreRefused)
{
    checkRefusals({
        {"0 bits", 0, 0, 1, ERR_CANNOT_READ},
        {"2 bits", 2, 0, 1, ERR_CANNOT_READ},
        {"16 bits", 16, 0, 1, ERR_CANNOT_READ},
        {"16 bits with bit fields", 16, 3, 1, ERR_CANNOT_READ},
        {"32 bits", 32, 0, 1, ERR_CANNOT_READ},
        {"30000 bits", 30000, 0, 1, ERR_CANNOT_READ},
    });
}

// At these depths the compression value selects how rows are decoded, so it must match exactly.
// 0x00010001 has 1, the RLE8 value, in its low half: comparing only 16 bits would accept it.
TEST(ReadStart, CompressionNotOfTheBitCountIsRefusedFor4And8Bits)
{
    checkRefusals({
        {"4 bits, RLE8", 4, 1, 1, ERR_CANNOT_READ},
        {"4 bits, bit fields", 4, 3, 1, ERR_CANNOT_READ},
        {"8 bits, RLE4", 8, 2, 1, ERR_CANNOT_READ},
        {"8 bits, bit fields", 8, 3, 1, ERR_CANNOT_READ},
        {"8 bits, JPEG", 8, 4, 1, ERR_CANNOT_READ},
        {"8 bits, RLE8 in the low 16 bits only", 8, 0x00010001, 1, ERR_CANNOT_READ},
        {"4 bits, RLE4", 4, 2, 1, RESULT_OK},
        {"8 bits, RLE8", 8, 1, 1, RESULT_OK},
    });
}

// 1-bit and 24-bit files have no RLE form here, so a stray value is ignored and the rows are read
// as plain. Values 4 and 5 are the exception, since the pixel data is then a whole JPEG or PNG
// stream and not rows.
TEST(ReadStart, PlainDepthsReadRawWhateverTheCompressionButJpegAndPng)
{
    checkRefusals({
        {"1 bit, RLE8 value", 1, 1, 1, RESULT_OK},
        {"1 bit, RLE4 value", 1, 2, 1, RESULT_OK},
        {"24 bits, bit fields value", 24, 3, 1, RESULT_OK},
        {"24 bits, value 7", 24, 7, 1, RESULT_OK},
        {"1 bit, JPEG stream", 1, 4, 1, ERR_CANNOT_READ},
        {"1 bit, PNG stream", 1, 5, 1, ERR_CANNOT_READ},
        {"24 bits, JPEG stream", 24, 4, 1, ERR_CANNOT_READ},
        {"24 bits, PNG stream", 24, 5, 1, ERR_CANNOT_READ},
    });
}

// Goes beyond the accepted result to the delivered bytes. One pixel gives a 4-byte row at both
// depths, 1 byte or 3 plus padding, so the same stored row serves both cases.
TEST(ReadStart, PlainDepthsWithAnOddCompressionValueDeliverTheirRowsAsStored)
{
    struct Case {
        uint16_t bitCount;
        uint32_t compression;
    };
    for (const Case& c : {Case{1, 2}, Case{24, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.bitCount << " bits, compression " << c.compression);
        BmpSpec spec;
        spec.bitCount = c.bitCount;
        spec.compression = c.compression;
        spec.width = 1;
        if (c.bitCount == 1) {
            spec.clrUsed = 2;
            spec.palette = {WHITE, BLACK};  // no inversion
        }
        spec.pixels = {0x80, 0x11, 0x22, 0x33};  // one row as stored, padding included
        ReadSession read(buildBmp(spec));
        ASSERT_EQ(read.start(), RESULT_OK);
        ASSERT_EQ(read.next(), RESULT_OK);
        EXPECT_EQ(read.lineBytes(0, 4), (std::vector<uint8_t>{0x80, 0x11, 0x22, 0x33}));
        read.finish();
    }
}

// The width has to be tested itself, not just the row length: INT32_MIN times 4, 8 or 24 bits
// wraps to 0 in 32 bits and would look like an empty row.
TEST(ReadStart, WidthBelowOneIsRefusedBeforeTheChunkPlan)
{
    // Widths 0 to -3 give rows of 0 bytes at 8 bits, which the chunk plan
    // would divide by; more negative widths give negative rows.
    for (int32_t width : {0, -1, -2, -3, -4, -127, INT32_MIN}) {
        SCOPED_TRACE(width);
        for (uint16_t bitCount : {1, 4, 8, 24}) {
            ReadSession read(headerFile(bitCount, width, 1));
            EXPECT_EQ(read.start(), ERR_CANNOT_READ);
            EXPECT_EQ(read.host.services.allocateCalls, 0);
            read.finish();
        }
    }
}

// Only real RLE files are refused for a negative height. The last case has the RLE8 value at 1
// bit, where it is ignored, so its rows count as plain.
TEST(ReadStart, TopDownRleIsRefusedTopDownPlainIsRead)
{
    checkRefusals({
        {"top-down RLE8", 8, 1, -2, ERR_CANNOT_READ},
        {"top-down RLE4", 4, 2, -2, ERR_CANNOT_READ},
        {"top-down 4 bits plain", 4, 0, -2, RESULT_OK},
        {"top-down 8 bits plain", 8, 0, -2, RESULT_OK},
        {"top-down 1 bit with an RLE8 value: plain rows", 1, 1, -2, RESULT_OK},
    });
}

// The host's accepted modes are a bit mask: 4 admits indexed images, 8 admits RGB, and 13 (8 + 4 +
// 1) admits all three kinds. A mode left out gives ERR_BAD_PARAMS, distinct from the
// ERR_CANNOT_READ of a file that cannot be read at all.
TEST(ReadStart, AcceptedModes)
{
    struct Case {
        uint16_t accepted;
        uint16_t bitCount;
        int16_t result;
    };
    const Case cases[] = {
        {13, 1, RESULT_OK},       {13, 4, RESULT_OK},       {13, 8, RESULT_OK},      {13, 24, RESULT_OK},
        {4, 1, ERR_BAD_PARAMS},   {4, 4, RESULT_OK},        {4, 8, RESULT_OK},       {4, 24, ERR_BAD_PARAMS},
        {8, 8, ERR_BAD_PARAMS},   {8, 24, RESULT_OK},       {0x10, 4, ERR_BAD_PARAMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "accepted " << c.accepted << ", " << c.bitCount << " bits");
        ReadSession read(headerFile(c.bitCount, 3, 2));
        // Set before read start, which compares it with the mode found in the file.
        read.host.params.acceptedModes = c.accepted;
        EXPECT_EQ(read.start(), c.result);
        // The description is written either way.
        EXPECT_EQ(read.host.params.imageRows, 2);
        EXPECT_EQ(read.host.params.colorMode, c.bitCount == 1    ? MODE_BITMAP
                                              : c.bitCount == 24 ? MODE_RGB
                                                                 : MODE_INDEXED);
        if (c.result != RESULT_OK) {
            EXPECT_EQ(read.host.services.allocateCalls, 0);
            EXPECT_EQ(read.host.params.pixelData, nullptr);
        }
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// Resolutions are 16.16 fixed-point dots per inch: pixels per metre times 1665 (about 65536 x
// 0.0254), rounded to steps of 0x2000, an eighth of a dot. For 2835 the product is 0x480693;
// adding 0x1000 and clearing the low 13 bits gives 0x480000, or 72.
TEST(ReadStart, ResolutionConversionAndRounding)
{
    struct Case {
        const char* what;
        // 0 means the file states no resolution. The host's value then stays, but still goes
        // through the rounding.
        int32_t pixelsPerMeter;
        int32_t hostValue;  // what the host held before
        int32_t expected;
    };
    const Case cases[] = {
        {"2835 px/m is 72 dpi", 2835, 0, 0x00480000},
        {"1 px/m rounds to 0", 1, 0x00480000, 0},
        {"a fraction of exactly half rounds up", 4096, 0, 0x00682000},  // 4096 x 1665 = 0x681000
        {"just below half rounds down", 5759, 0, 0x00924000},           // 0x924FFF
        {"just above half rounds up", 2433, 0, 0x003DE000},             // 0x3DD001
        {"a product that wraps stays 32-bit", 30000000, 0, (int32_t)((0xA1408380u + 0x1000u) & ~0x1FFFu)},
        {"no resolution keeps the host's, rounded down", 0, 0x00480FFF, 0x00480000},
        {"no resolution keeps the host's, rounded up", 0, 0x00481000, 0x00482000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec spec;
        spec.bitCount = 24;
        spec.xPixelsPerMeter = c.pixelsPerMeter;
        spec.yPixelsPerMeter = c.pixelsPerMeter;
        spec.pixels.fill(4, 0);
        ReadSession read(buildBmp(spec));
        read.host.params.resolutionH = c.hostValue;
        read.host.params.resolutionV = c.hostValue;
        ASSERT_EQ(read.start(), RESULT_OK);
        EXPECT_EQ(read.host.params.resolutionH, c.expected);
        EXPECT_EQ(read.host.params.resolutionV, c.expected);
        read.finish();
    }
}

TEST(ReadStart, HorizontalAndVerticalResolutionsAreSeparate)
{
    BmpSpec spec;
    spec.bitCount = 24;
    spec.xPixelsPerMeter = 2835;
    spec.yPixelsPerMeter = 0;
    spec.pixels.fill(4, 0);
    ReadSession read(buildBmp(spec));
    // 48 dots per inch, already a multiple of 0x2000, so the rounding leaves it unchanged and any
    // difference would come from the horizontal value.
    read.host.params.resolutionV = 0x00300000;
    ASSERT_EQ(read.start(), RESULT_OK);
    EXPECT_EQ(read.host.params.resolutionH, 0x00480000);
    EXPECT_EQ(read.host.params.resolutionV, 0x00300000);
    read.finish();
}

// Brightness is the plain sum of red, green and blue, and the entries are exchanged only if entry
// 1 is strictly brighter. In the tie both sums are 383, though a formula weighting green more
// would prefer entry 1. invertBits must agree with the exchange, or the picture would come out as
// its negative.
TEST(ReadStart, OneBitInversionMakesBitZeroTheBrighterEntry)
{
    struct Case {
        const char* what;
        Rgb entry0, entry1;
        uint8_t invertBits;
        Rgb host0, host1;
    };
    const Case cases[] = {
        {"black, white: exchanged", BLACK, WHITE, 1, WHITE, BLACK},
        {"white, black: kept", WHITE, BLACK, 0, WHITE, BLACK},
        {"equal sums: kept", {64, 64, 255}, {64, 255, 64}, 0, {64, 64, 255}, {64, 255, 64}},
        {"dark, light gray: exchanged", {10, 10, 10}, {200, 200, 200}, 1, {200, 200, 200}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec spec;
        spec.bitCount = 1;
        spec.clrUsed = 2;
        spec.palette = {c.entry0, c.entry1};
        spec.pixels.fill(4, 0);
        ReadSession read(buildBmp(spec));
        ASSERT_EQ(read.start(), RESULT_OK);
        const FormatParams& p = read.host.params;
        EXPECT_EQ(read.state()->invertBits, c.invertBits);
        EXPECT_EQ(p.paletteRed[0], c.host0.red);
        EXPECT_EQ(p.paletteGreen[0], c.host0.green);
        EXPECT_EQ(p.paletteBlue[0], c.host0.blue);
        EXPECT_EQ(p.paletteRed[1], c.host1.red);
        EXPECT_EQ(p.paletteGreen[1], c.host1.green);
        EXPECT_EQ(p.paletteBlue[1], c.host1.blue);
        read.finish();
    }
}

// A record already held by the host takes the place of the headers, so read start must rely on its
// offsets alone. The filler bytes 0xEE and the false signature would show up if anything else were
// parsed.
TEST(ReadStart, ExistingRecordIsUsedWithoutReadingHeaders)
{
    // The file has no valid header at all: a colour table at 100 and one
    // 4-bit row of width 5 at 120.
    Bytes file;
    file.text("XX").fill(98, 0xEE);
    file.u8(30).u8(20).u8(10).u8(0);  // entry 0: blue 30, green 20, red 10
    file.u8(3).u8(2).u8(1).u8(0);     // entry 1
    // The signature and filler take 100 bytes and the two entries 8, so 12 more bring the row to
    // offset 120.
    file.fill(120 - file.size(), 0xEE);
    file.u8(0x1F).u8(0x23).u8(0x40).u8(0x00);  // pixels 1, 15, 2, 3, 4 and padding
    struct Case {
        const char* what;
        uint32_t colorsUsed;
        std::vector<uint8_t> row;
    };
    const Case cases[] = {
        {"a colour table of 2 entries", 2, {1, 15, 2, 3, 4}},
        {"no colour table: values as gray levels", 0, {17, 255, 34, 51, 68}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession read(file, 0);
        // Must be made before read start, which otherwise would look for headers in the file.
        FormatInfo* info = read.host.makeFormatInfo();
        info->width = 5;
        info->height = 1;
        info->bitCount = 4;
        info->colorsUsed = c.colorsUsed;
        info->paletteOffset = 100;
        info->bitsOffset = 120;
        // Taken after the record was made, so that its own handle is not counted.
        int64_t newHandlesBefore = read.host.services.newHandleCalls;
        ASSERT_EQ(read.start(), RESULT_OK);
        EXPECT_EQ(read.host.services.newHandleCalls, newHandlesBefore + 1) << "only the InstanceState";
        EXPECT_EQ(read.info()->fileBytes, 0u) << "the file's length is not read";
        // Entry 1 is red 1, green 2, blue 3, not black, so the unused entries from 2 on are filled
        // with 255.
        if (c.colorsUsed == 2) {
            EXPECT_EQ(read.host.params.paletteRed[0], 10);
            EXPECT_EQ(read.host.params.paletteBlue[1], 3);
            EXPECT_EQ(read.host.params.paletteRed[2], 255) << "filled after a table not ending in black";
        }
        ASSERT_EQ(read.next(), RESULT_OK);
        // Indices past the 2-entry table, such as 15, are delivered unchanged. Without a table
        // each value is multiplied by 17, which spreads 0 to 15 over 0 to 255: 15 becomes 255 and
        // 4 becomes 68.
        EXPECT_EQ(read.lineBytes(0, 5), c.row);
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// The host's own failure code, -4242, must come back unchanged, while a failed seek becomes
// ERR_SEEK. Allocations are counted from 0, so 0 is the chunk buffer and 1 the scratch row.
TEST(ReadStart, AllocationAndSeekFailuresLeaveNothingAllocated)
{
    struct Case {
        const char* what;
        int64_t failAllocateAt;  // -1: none
        int64_t seeksThatWork;   // -1: all
        int16_t result;
    };
    const Case cases[] = {
        {"chunk buffer refused", 0, -1, -4242},
        {"scratch buffer refused", 1, -1, -4242},
        {"seek to the pixels fails", -1, 3, ERR_SEEK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession read(headerFile(4, 5, 3));  // 4-bit plain: chunk and scratch buffers
        read.host.services.faults.failAllocateAt = c.failAllocateAt;
        read.host.services.faults.allocateFailureCode = -4242;
        // The first three seeks succeed and the fourth fails. The number follows the seeks read
        // start makes before it goes to the pixels, so adding or removing one there shifts which
        // seek fails.
        read.file.setFaults(-1, -1, c.seeksThatWork);
        EXPECT_EQ(read.start(), c.result);
        EXPECT_EQ(read.host.params.pixelData, nullptr);
        EXPECT_EQ(read.host.services.buffersOutstanding(), 0u);
        // The handles must be 0 again, not merely freed, because read finish still runs afterwards
        // and would otherwise give the same buffers back twice.
        EXPECT_EQ(read.state()->chunkBuffer, 0u);
        EXPECT_EQ(read.state()->scratchBuffer, 0u);
        // Checked before read finish as well as after it: read start itself has to clean up when
        // it fails, and the later call must find nothing left to do.
        EXPECT_TRUE(read.host.clean());
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

}  // namespace
}  // namespace zqtest
