// Save planning, seen through estimate start the way a host reaches it:
// palette analysis, bit count and compression rules, offsets of every
// layout, row sizes, resolution, and the requests that cannot be saved.
#include <array>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace zqtest {
namespace {

struct Palette {
    std::array<uint8_t, 256> red{}, green{}, blue{};
    void set(int i, uint8_t r, uint8_t g, uint8_t b)
    {
        red[i] = r;
        green[i] = g;
        blue[i] = b;
    }
    void fill(int from, uint8_t level)
    {
        for (int i = from; i < 256; ++i)
            set(i, level, level, level);
    }
};

// Ten distinct colours at 0 to 9, black at 3 and white at 7, the rest black.
Palette tenColours()
{
    Palette p;
    for (int i = 0; i < 10; ++i)
        p.set(i, (uint8_t)(20 + i), (uint8_t)(40 + i), (uint8_t)(60 + i));
    p.set(3, 0, 0, 0);
    p.set(7, 255, 255, 255);
    p.fill(10, 0);
    return p;
}

Palette tenColoursNoWhite()
{
    Palette p = tenColours();
    p.set(7, 200, 200, 200);
    return p;
}

Palette tenColoursWhiteFill()
{
    Palette p = tenColoursNoWhite();
    p.fill(10, 255);
    return p;
}

Palette lastEntryNotPure()
{
    Palette p = tenColours();
    p.set(255, 0, 0, 5);
    return p;
}

Palette allEqual(uint8_t level)
{
    Palette p;
    p.fill(0, level);
    return p;
}

// n entries that need keeping: black at 0, white at 1, colours up to n - 1.
Palette entriesNeeded(int n)
{
    Palette p;
    p.set(1, 255, 255, 255);
    for (int i = 2; i < n; ++i)
        p.set(i, (uint8_t)i, 9, 9);
    p.fill(n, 0);
    return p;
}

struct PlanRequest {
    int16_t mode = MODE_INDEXED;
    Palette palette = entriesNeeded(5);
    int32_t width = 9;
    int32_t height = 2;
    int32_t resolution = 72 << 16;
    // What FormatInfo holds before: a read or the options dialog put it there.
    bool os2 = false;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
};

struct Planned {
    int16_t result = 0;
    FormatInfo info{};
    InstanceState state{};
};

Planned plan(const PlanRequest& request)
{
    TestHost host;
    FormatInfo* info = host.makeFormatInfo();
    info->isOs2 = request.os2;
    info->bitCount = request.bitCount;
    info->compression = request.compression;
    host.params.colorMode = request.mode;
    host.params.imageCols = (int16_t)request.width;
    host.params.imageRows = (int16_t)request.height;
    host.params.resolutionH = request.resolution;
    host.params.resolutionV = request.resolution;
    std::memcpy(host.params.paletteRed, request.palette.red.data(), 256);
    std::memcpy(host.params.paletteGreen, request.palette.green.data(), 256);
    std::memcpy(host.params.paletteBlue, request.palette.blue.data(), 256);

    Planned planned;
    host.call(SEL_ESTIMATE_PREPARE);
    planned.result = host.call(SEL_ESTIMATE_START);
    planned.info = *host.info();
    planned.state = *host.state();
    host.call(SEL_ESTIMATE_FINISH);
    EXPECT_TRUE(host.clean());
    return planned;
}

struct PlanCase {
    const char* name;
    PlanRequest request;
    int16_t paletteCount;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t bitsOffset;
    int16_t firstBlack = -1;  // -1: not looked at
    int16_t firstWhite = -1;
};

PlanRequest indexed(Palette palette, uint16_t bitCount = 0, uint32_t compression = 0, bool os2 = false)
{
    PlanRequest r;
    r.palette = palette;
    r.bitCount = bitCount;
    r.compression = compression;
    r.os2 = os2;
    return r;
}

PlanRequest ofMode(int16_t mode, uint16_t bitCount = 0, uint32_t compression = 0, bool os2 = false)
{
    PlanRequest r;
    r.mode = mode;
    r.bitCount = bitCount;
    r.compression = compression;
    r.os2 = os2;
    return r;
}

TEST(SavePlanning, PaletteDepthCompressionAndOffsets)
{
    const PlanCase cases[] = {
        // what it shows                               request                                    count bits comp offset black white
        {"trailing black after ten colours", indexed(tenColours()), 10, 4, 0, 94, 3, 7},
        {"no white entry needs the whole table", indexed(tenColoursNoWhite()), 256, 8, 0, 1078, 3, 256},
        {"one white fill entry joins the table", indexed(tenColoursWhiteFill()), 11, 4, 0, 98, 3, 10},
        {"entry 255 not pure stops the scan at once", indexed(lastEntryNotPure()), 256, 8, 0, 1078, 3, 7},
        {"seventeen entries need 8 bits though 4 were chosen", indexed(entriesNeeded(17), 4), 17, 8, 0, 122},
        {"sixteen entries keep a chosen 8 bits", indexed(entriesNeeded(16), 8), 16, 8, 0, 118},
        {"sixteen entries at 4 bits", indexed(entriesNeeded(16), 4, 2), 16, 4, 2, 118, 0, 1},
        {"any non-zero compression becomes RLE8 at 8 bits", indexed(entriesNeeded(40), 8, 7), 40, 8, 1, 214},
        {"OS/2 clears compression; 4 bits give offset 74", indexed(entriesNeeded(5), 4, 2, true), 5, 4, 0, 74},
        {"OS/2 at 8 bits has a full table", indexed(entriesNeeded(200), 8, 1, true), 200, 8, 0, 794},
        {"bitmap ignores compression", ofMode(MODE_BITMAP, 8, 1), 0, 1, 0, 62},
        {"bitmap with OS/2 header", ofMode(MODE_BITMAP, 0, 0, true), 0, 1, 0, 32},
        {"RGB ignores compression", ofMode(MODE_RGB, 8, 1), 0, 24, 0, 54},
        {"RGB with OS/2 header", ofMode(MODE_RGB, 24, 0, true), 0, 24, 0, 26},
        {"gray at 8 bits, RLE8 when compressed", ofMode(MODE_GRAY, 8, 1), 0, 8, 1, 1078},
        {"gray with OS/2 header", ofMode(MODE_GRAY, 8, 0, true), 0, 8, 0, 794},
        {"gray with 1 or 24 bits stored plans 8", ofMode(MODE_GRAY, 24), 0, 8, 0, 1078},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Planned p = plan(c.request);
        ASSERT_EQ(p.result, RESULT_OK);
        EXPECT_EQ(p.state.paletteCount, c.paletteCount);
        EXPECT_EQ(p.info.bitCount, c.bitCount);
        EXPECT_EQ(p.info.compression, c.compression);
        EXPECT_EQ(p.info.bitsOffset, c.bitsOffset);
        EXPECT_EQ(p.info.paletteOffset, c.request.os2 ? 26u : 54u);
        EXPECT_EQ(p.info.colorsUsed, (uint32_t)c.paletteCount);
        EXPECT_EQ(p.info.colorsImportant, (uint32_t)c.paletteCount);
        EXPECT_EQ(p.info.planes, 1);
        EXPECT_EQ(p.info.imageBytes, 0u);
        EXPECT_EQ(p.info.isOs2, c.request.os2 ? 1 : 0);
        if (c.firstBlack >= 0) {
            EXPECT_EQ(p.state.firstBlack, c.firstBlack);
        }
        if (c.firstWhite >= 0) {
            EXPECT_EQ(p.state.firstWhite, c.firstWhite);
        }
    }
}

// A palette whose every entry equals a pure black or pure white entry 255
// leaves the trailing scan at -1. The table then shows the image's true
// colours for every pixel value: all 256 entries at 8 bits, never the gray
// ramp of a count of 0.
TEST(SavePlanning, AllEntriesEqualToBlackOrWhiteKeepTheWholeTable)
{
    for (uint8_t level : {0, 255}) {
        SCOPED_TRACE(level);
        for (uint16_t chosen : {4, 8}) {
            Planned p = plan(indexed(allEqual(level), chosen));
            ASSERT_EQ(p.result, RESULT_OK);
            EXPECT_EQ(p.state.paletteCount, 256);
            EXPECT_EQ(p.info.bitCount, 8);
            EXPECT_EQ(p.info.bitsOffset, 1078u);
            EXPECT_EQ(p.state.firstBlack, level == 0 ? 0 : 256);
            EXPECT_EQ(p.state.firstWhite, level == 255 ? 0 : 256);
        }
    }
}

// A user who picks 4 bits for a gray image gets 4 bits: the 16-level gray
// table, uncompressed or RLE4.
TEST(SavePlanning, GrayAtFourBitsIsHonoured)
{
    Planned windows = plan(ofMode(MODE_GRAY, 4));
    EXPECT_EQ(windows.info.bitCount, 4);
    EXPECT_EQ(windows.info.compression, 0u);
    EXPECT_EQ(windows.info.bitsOffset, 54u + 16 * 4);
    EXPECT_EQ(windows.state.paletteCount, 0);
    EXPECT_EQ(windows.state.lineBytes, 12);  // width 9, one byte a pixel
    EXPECT_EQ(windows.state.packedLineBytes, 8);

    Planned compressed = plan(ofMode(MODE_GRAY, 4, 1));
    EXPECT_EQ(compressed.info.bitCount, 4);
    EXPECT_EQ(compressed.info.compression, 2u);

    Planned os2 = plan(ofMode(MODE_GRAY, 4, 2, true));
    EXPECT_EQ(os2.info.bitCount, 4);
    EXPECT_EQ(os2.info.compression, 0u);
    EXPECT_EQ(os2.info.bitsOffset, 74u);
}

// Planning only at 4 bits for a palette of at most 16 entries, which then
// holds its first black entry: the fill index of out-of-range pixels is a
// valid entry of the table written.
TEST(SavePlanning, FourBitPalettesHoldTheirFillIndex)
{
    for (int n = 2; n <= 16; ++n) {
        Planned p = plan(indexed(entriesNeeded(n)));
        ASSERT_EQ(p.info.bitCount, 4) << n;
        EXPECT_LT(p.state.firstBlack, p.state.paletteCount) << n;
    }
    Planned p = plan(indexed(tenColoursWhiteFill()));
    EXPECT_LT(p.state.firstBlack, p.state.paletteCount);
}

TEST(SavePlanning, RowSizesOfWidthNine)
{
    struct RowCase {
        int16_t mode;
        uint16_t bitCount;
        int32_t packedLineBytes;
        int32_t lineBytes;
    };
    const RowCase cases[] = {
        {MODE_INDEXED, 4, 8, 12},
        {MODE_INDEXED, 8, 12, 12},
        {MODE_RGB, 24, 28, 28},
        {MODE_BITMAP, 1, 4, 4},
    };
    for (const RowCase& c : cases) {
        PlanRequest r = ofMode(c.mode, c.bitCount);
        Planned p = plan(r);
        SCOPED_TRACE(c.bitCount);
        EXPECT_EQ(p.info.bitCount, c.bitCount);
        EXPECT_EQ(p.state.packedLineBytes, c.packedLineBytes);
        EXPECT_EQ(p.state.lineBytes, c.lineBytes);
        EXPECT_EQ(p.info.width, 9);
        EXPECT_EQ(p.info.height, 2);
    }
}

TEST(SavePlanning, ResolutionRoundsToPixelsPerMeter)
{
    struct ResolutionCase {
        int32_t resolution;
        int32_t pixelsPerMeter;
    };
    const ResolutionCase cases[] = {
        {72 << 16, 2834},     // 72 dpi
        {0, 0},
        {832, 0},             // just under half a pixel per metre
        {833, 1},             // just over
        {300 << 16, 11808},
    };
    for (const ResolutionCase& c : cases) {
        PlanRequest r = ofMode(MODE_RGB);
        r.resolution = c.resolution;
        Planned p = plan(r);
        EXPECT_EQ(p.info.xPixelsPerMeter, c.pixelsPerMeter) << c.resolution;
        EXPECT_EQ(p.info.yPixelsPerMeter, c.pixelsPerMeter) << c.resolution;
    }
}

// A stored 8 bits survives a palette that shrank to 16 entries or fewer;
// black and white scans only run for indexed images.
TEST(SavePlanning, EarlierChoicesCarryOver)
{
    Planned small = plan(indexed(entriesNeeded(3), 8));
    EXPECT_EQ(small.info.bitCount, 8);
    EXPECT_EQ(small.info.bitsOffset, 54u + 3 * 4);

    TestHost host;
    host.makeFormatInfo();
    host.params.colorMode = MODE_RGB;
    host.params.imageCols = 4;
    host.params.imageRows = 4;
    host.call(SEL_ESTIMATE_PREPARE);
    host.state()->firstBlack = 77;
    host.state()->firstWhite = 88;
    ASSERT_EQ(host.call(SEL_ESTIMATE_START), RESULT_OK);
    EXPECT_EQ(host.state()->firstBlack, 77);
    EXPECT_EQ(host.state()->firstWhite, 88);
    EXPECT_EQ(host.state()->paletteCount, 0);
}

// Requests that cannot be saved are refused with ERR_BAD_PARAMS before
// anything is planned: the records stay as they were.
TEST(SavePlanning, UnsavableRequestsChangeNothing)
{
    struct RefusedCase {
        const char* name;
        int16_t mode;
        int32_t width;
        int32_t height;
    };
    const RefusedCase cases[] = {
        {"colour mode 4", 4, 9, 2},
        {"colour mode -1", -1, 9, 2},
        {"width 0", MODE_INDEXED, 0, 2},
        {"negative width", MODE_GRAY, -3, 2},
        {"negative height", MODE_GRAY, 3, -2},
        {"24-bit rows of 65536 bytes", MODE_RGB, 21845, 1},
        {"24-bit rows of the widest image", MODE_RGB, 32767, 1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        FormatInfo* info = host.makeFormatInfo();
        std::memset(info, 0xA5, sizeof *info);
        FormatInfo before = *info;
        host.params.colorMode = c.mode;
        host.params.imageCols = (int16_t)c.width;
        host.params.imageRows = (int16_t)c.height;
        host.call(SEL_ESTIMATE_PREPARE);
        host.state()->paletteCount = 99;
        host.state()->lineBytes = 1234;
        host.state()->packedLineBytes = 4321;
        host.state()->firstBlack = 55;
        InstanceState stateBefore = *host.state();
        EXPECT_EQ(host.call(SEL_ESTIMATE_START), ERR_BAD_PARAMS);
        EXPECT_EQ(std::memcmp(host.info(), &before, sizeof before), 0);
        EXPECT_EQ(host.state()->paletteCount, stateBefore.paletteCount);
        EXPECT_EQ(host.state()->lineBytes, stateBefore.lineBytes);
        EXPECT_EQ(host.state()->packedLineBytes, stateBefore.packedLineBytes);
        EXPECT_EQ(host.state()->firstBlack, stateBefore.firstBlack);
        EXPECT_EQ(host.params.pixelData, nullptr);
        EXPECT_EQ(host.services.allocateCalls, 0);
        host.call(SEL_ESTIMATE_FINISH);
        EXPECT_TRUE(host.clean());
    }
}

// The widest rows that can be saved are planned in full.
TEST(SavePlanning, WidestSavableRows)
{
    struct WideCase {
        int16_t mode;
        uint16_t bitCount;
        int32_t width;
        int32_t packedLineBytes;
        int32_t lineBytes;
    };
    const WideCase cases[] = {
        {MODE_BITMAP, 1, 32767, 4096, 4096},
        {MODE_INDEXED, 4, 32767, 16384, 32768},
        {MODE_INDEXED, 8, 32767, 32768, 32768},
        {MODE_RGB, 24, 21844, 65532, 65532},
    };
    for (const WideCase& c : cases) {
        PlanRequest r = ofMode(c.mode, c.bitCount);
        r.width = c.width;
        Planned p = plan(r);
        SCOPED_TRACE(c.bitCount);
        ASSERT_EQ(p.result, RESULT_OK);
        EXPECT_EQ(p.state.packedLineBytes, c.packedLineBytes);
        EXPECT_EQ(p.state.lineBytes, c.lineBytes);
    }
}

// Estimate start and write start take the record that options start or a
// read created; without it they refuse, and their finish calls do nothing
// to the file.
TEST(SavePlanning, MissingFormatInfoIsRefused)
{
    TestHost host;
    host.params.colorMode = MODE_GRAY;
    host.params.imageCols = 8;
    host.params.imageRows = 8;
    host.call(SEL_ESTIMATE_PREPARE);
    host.params.estimateLow = -7;
    EXPECT_EQ(host.call(SEL_ESTIMATE_START), ERR_BAD_PARAMS);
    EXPECT_EQ(host.call(SEL_ESTIMATE_FINISH), RESULT_OK);
    EXPECT_EQ(host.params.estimateLow, -7);
    EXPECT_EQ(host.info(), nullptr);

    host.call(SEL_WRITE_PREPARE);
    EXPECT_EQ(host.call(SEL_WRITE_START), ERR_BAD_PARAMS);
    EXPECT_EQ(host.params.pixelData, nullptr);
    EXPECT_EQ(host.call(SEL_WRITE_FINISH), RESULT_OK);
    EXPECT_EQ(host.services.allocateCalls, 0);
    EXPECT_TRUE(host.clean());
}

}  // namespace
}  // namespace zqtest
