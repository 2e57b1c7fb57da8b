// The colour table into the host's palette: the entries read, the fill of
// the rest, and tables larger than the host's 256 entries.
#include <gtest/gtest.h>

#include "read_session.h"
#include "support/bmp_builder.h"
#include "support/read_runs.h"

namespace zqtest {
namespace {

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

// Colours as text, so that a failure shows them.
std::string text(const Rgb& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::string hostEntry(const FormatParams& params, int i)
{
    return text({params.paletteRed[i], params.paletteGreen[i], params.paletteBlue[i]});
}

struct PaletteCase {
    const char* what;
    uint16_t bitCount;
    bool os2;
    std::vector<Rgb> table;       // stored, with biClrUsed = its size (OS/2: the full size)
    std::vector<Rgb> expected;    // host entries from 0
    int fillFrom;                 // first filled entry, 256 for none
    Rgb fill;
};

TEST(ReadPalette, TableThenFillFromTheLastEntry)
{
    std::vector<Rgb> ramp256 = rampPalette(256);
    ramp256[255] = {9, 9, 9};
    std::vector<Rgb> os2Ramp = rampPalette(16);
    const PaletteCase cases[] = {
        // 1-bit tables reach the host with the brighter entry at 0.
        {"1-bit black, white: exchanged, white fill", 1, false, {BLACK, WHITE}, {WHITE, BLACK}, 2, WHITE},
        {"1-bit white, black: black fill", 1, false, {WHITE, BLACK}, {WHITE, BLACK}, 2, BLACK},
        {"8-bit, 5 entries ending in colour: white fill", 8, false,
         {BLACK, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 1}}, {BLACK, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 1}},
         5, WHITE},
        {"8-bit, 3 entries ending in black: black fill", 8, false, {WHITE, {10, 20, 30}, BLACK},
         {WHITE, {10, 20, 30}, BLACK}, 3, BLACK},
        {"8-bit, 256 entries: no fill", 8, false, ramp256, ramp256, 256, BLACK},
        {"OS/2 4-bit: 16 three-byte entries from offset 26", 4, true, os2Ramp, os2Ramp, 16, WHITE},
        {"24-bit with a 2-entry table that is not used", 24, false, {{1, 1, 1}, {2, 2, 2}}, {{1, 1, 1}, {2, 2, 2}},
         2, WHITE},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec spec;
        spec.os2 = c.os2;
        spec.bitCount = c.bitCount;
        spec.palette = c.table;
        spec.clrUsed = c.os2 ? 0 : (uint32_t)c.table.size();
        spec.pixels.fill(4, 0);
        ReadSession read(buildBmp(spec));
        ASSERT_EQ(read.start(), RESULT_OK);
        const FormatParams& params = read.host.params;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(hostEntry(params, (int)i), text(c.expected[i])) << "entry " << i;
        for (int i = c.fillFrom; i < 256; ++i)
            EXPECT_EQ(hostEntry(params, i), text(c.fill)) << "entry " << i;
        read.finish();
    }
}

TEST(ReadPalette, NoTableLeavesTheHostPalette)
{
    BmpSpec spec;
    spec.bitCount = 24;  // biClrUsed 0: no table
    spec.pixels.fill(4, 0);
    ReadSession read(buildBmp(spec));
    for (int i = 0; i < 256; ++i)
        read.host.params.paletteRed[i] = read.host.params.paletteGreen[i] = read.host.params.paletteBlue[i] =
            (uint8_t)(i ^ 0x5A);
    ASSERT_EQ(read.start(), RESULT_OK);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(read.host.params.paletteGreen[i], (uint8_t)(i ^ 0x5A)) << "entry " << i;
    read.finish();
}

// A table of more than 256 entries: the first 256 reach the host and the
// rest stays in the file; the pixels are still found through bfOffBits.
TEST(ReadPalette, TableLargerThan256KeepsTheFirst256)
{
    for (uint32_t stated : {300u, 305402420u}) {
        SCOPED_TRACE(stated);
        BmpSpec spec;
        spec.bitCount = 8;
        spec.width = 4;
        spec.clrUsed = stated;
        spec.palette = rampPalette(300);  // 300 entries in the file whatever the count says
        spec.pixels = {0, 1, 255, 7};
        for (size_t cache : {(size_t)0, (size_t)65536}) {
            ReadRun run = readBytes(buildBmp(spec), cache);
            ASSERT_EQ(run.report.result, RESULT_OK);
            EXPECT_EQ(run.problem, "");
            for (int i = 0; i < 256; ++i) {
                ASSERT_EQ(run.image.red[i], spec.palette[i].red) << "entry " << i;
                ASSERT_EQ(run.image.green[i], spec.palette[i].green) << "entry " << i;
            }
            EXPECT_EQ(run.image.pixels[2], 255);
            // Only the 256 entries are read, not the count the file states.
            if (cache == 0) {
                EXPECT_LT(run.readCalls, 256 * 4 + 50);
            }
        }
    }
}

TEST(ReadPalette, ShortTableReportsErrReadAndAllocatesNothing)
{
    BmpSpec spec;
    spec.bitCount = 8;
    spec.clrUsed = 0;  // 256 entries expected, 2 present
    spec.palette = {WHITE, BLACK};
    spec.offBits = 54;  // within the file
    ReadSession read(buildBmp(spec));
    EXPECT_EQ(read.start(), ERR_READ);
    EXPECT_EQ(read.host.services.allocateCalls, 0);
    EXPECT_EQ(read.host.params.pixelData, nullptr);
    read.finish();
    EXPECT_TRUE(read.host.clean());
}

}  // namespace
}  // namespace zqtest
