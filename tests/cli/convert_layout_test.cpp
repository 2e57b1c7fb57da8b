// Saving a BMP document again keeps the layout of its own file: header kind,
// depth and compression come from the FormatInfo record the read left, and
// the dialog opens on them and is confirmed. Flags then change what they
// name and nothing else.
#include <gtest/gtest.h>

#include "cli/zqhost_process.h"
#include "support/bmp_builder.h"
#include "support/bmp_decode.h"
#include "support/temp_files.h"

namespace clitest {
namespace {

using zqtest::BmpSpec;
using zqtest::Bytes;

// Black, white, then distinct colours: planning keeps exactly the entries
// of the table, so a table of 16 or fewer stays at 4 bits.
std::vector<zqtest::Rgb> paletteOf(size_t entries)
{
    std::vector<zqtest::Rgb> palette;
    for (size_t i = 0; i < entries; ++i) {
        if (i < 2)
            palette.push_back(i == 0 ? zqtest::Rgb{0, 0, 0} : zqtest::Rgb{255, 255, 255});
        else
            palette.push_back(zqtest::Rgb{(uint8_t)(i * 9), (uint8_t)(200 - i * 7), (uint8_t)(i * 3 + 1)});
    }
    return palette;
}

// A 6 x 2 file of the layout; rows hold indices 0..5 (or a colour ramp).
// 96 dpi (3779 pixels per metre) survives the module's rounding to an
// eighth of a dot per inch both ways.
Bytes sourceFile(bool os2, uint16_t bitCount, uint32_t compression)
{
    BmpSpec spec;
    spec.os2 = os2;
    spec.width = 6;
    spec.height = 2;
    spec.bitCount = bitCount;
    spec.compression = compression;
    spec.xPixelsPerMeter = os2 ? 0 : 3779;
    spec.yPixelsPerMeter = os2 ? 0 : 3779;
    if (bitCount != 24) {
        spec.palette = paletteOf(bitCount == 1 ? 2 : os2 ? (1u << bitCount) : 6);
        spec.clrUsed = os2 ? 0 : (uint32_t)spec.palette.size();
    }
    switch (compression) {
    case 1:  // RLE8: absolute run of 6, end of line, twice, end of bitmap
        spec.pixels = Bytes{0, 6, 0, 1, 2, 3, 4, 5, 0, 0, 0, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 1};
        break;
    case 2:  // RLE4: absolute run of 6 (3 bytes, one pad), end of line, twice, end of bitmap
        spec.pixels = Bytes{0, 6, 0x01, 0x23, 0x45, 0, 0, 0, 0, 6, 0x54, 0x32, 0x10, 0, 0, 0, 0, 1};
        break;
    default: {
        int32_t rowBytes = ((6 * bitCount + 31) / 32) * 4;
        for (int row = 0; row < 2; ++row)
            for (int32_t i = 0; i < rowBytes; ++i)
                spec.pixels.u8(bitCount == 1 ? (i == 0 ? 0xA4 : 0) : (uint8_t)(i * 17 + row));
        break;
    }
    }
    return buildBmp(spec);
}

struct KeepCase {
    const char* name;
    bool os2;
    uint16_t bitCount;
    uint32_t compression;
};

const KeepCase KEEP[] = {
    {"windows_1bit", false, 1, 0},  {"windows_4bit", false, 4, 0}, {"windows_rle4", false, 4, 2},
    {"windows_8bit", false, 8, 0},  {"windows_rle8", false, 8, 1}, {"windows_24bit", false, 24, 0},
    {"os2_1bit", true, 1, 0},       {"os2_4bit", true, 4, 0},      {"os2_8bit", true, 8, 0},
    {"os2_24bit", true, 24, 0},
};

class KeepsLayout : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepsLayout, BmpToBmpWithoutFlags)
{
    const KeepCase& c = GetParam();
    zqtest::TempDir dir;
    auto input = dir.write("in.bmp", sourceFile(c.os2, c.bitCount, c.compression));
    auto output = dir.file("out.bmp");
    RunResult result = runZqhost({"convert", input.string(), output.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    zqtest::DecodedBmp decoded = zqtest::decodeBmp(zqtest::readWholeFile(output));
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.os2, c.os2);
    EXPECT_EQ(decoded.bitCount, c.bitCount);
    EXPECT_EQ(decoded.compression, c.compression);
    if (!c.os2) {
        EXPECT_EQ(decoded.xPixelsPerMeter, 3779);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeepsLayout, ::testing::ValuesIn(KEEP),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangesLayout, FlagsChangeOnlyWhatTheyName)
{
    struct Case {
        const char* what;
        KeepCase source;
        std::vector<std::string> flags;
        KeepCase expected;
    };
    const Case cases[] = {
        {"--no-rle drops RLE8, keeps 8 bits", {"", false, 8, 1}, {"--no-rle"}, {"", false, 8, 0}},
        {"--rle on a plain 4-bit file", {"", false, 4, 0}, {"--rle"}, {"", false, 4, 2}},
        {"--header windows on an OS/2 file", {"", true, 8, 0}, {"--header", "windows"}, {"", false, 8, 0}},
        {"--header os2 drops RLE4", {"", false, 4, 2}, {"--header", "os2", "--no-rle"}, {"", true, 4, 0}},
        {"--depth 8 on a 4-bit RLE4 file keeps RLE", {"", false, 4, 2}, {"--depth", "8"}, {"", false, 8, 1}},
        {"--depth 4 on an 8-bit file of 6 colours", {"", false, 8, 0}, {"--depth", "4"}, {"", false, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zqtest::TempDir dir;
        auto input = dir.write("in.bmp", sourceFile(c.source.os2, c.source.bitCount, c.source.compression));
        auto output = dir.file("out.rle");
        std::vector<std::string> arguments{"convert", input.string(), output.string()};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        RunResult result = runZqhost(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        zqtest::DecodedBmp decoded = zqtest::decodeBmp(zqtest::readWholeFile(output));
        ASSERT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.os2, c.expected.os2);
        EXPECT_EQ(decoded.bitCount, c.expected.bitCount);
        EXPECT_EQ(decoded.compression, c.expected.compression);
    }
}

}  // namespace
}  // namespace clitest
