// PNG -> every BMP layout -> PNG through the zqhost binary: the BMP file has
// the layout asked for and shows the picture, and the PNG written from it
// shows the same pixels again.
#include <gtest/gtest.h>

#include "cli/cli_fixtures.h"
#include "cli/zqhost_process.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace clitest {
namespace {

struct LayoutCase {
    const char* name;
    int16_t mode;
    int paletteEntries;  // indexed images
    std::vector<std::string> flags;
    bool os2;
    uint16_t bitCount;
    uint32_t compression;
};

const LayoutCase LAYOUTS[] = {
    // name                 mode          entries  flags                                   os2    bits  compression
    {"bitmap_windows",      MODE_BITMAP,  0,  {},                                          false, 1,  0},
    {"bitmap_os2",          MODE_BITMAP,  0,  {"--header", "os2"},                         true,  1,  0},
    {"indexed4_windows",    MODE_INDEXED, 12, {},                                          false, 4,  0},
    {"indexed4_rle4",       MODE_INDEXED, 12, {"--rle"},                                   false, 4,  2},
    {"indexed4_os2",        MODE_INDEXED, 12, {"--header", "os2"},                         true,  4,  0},
    {"indexed12_at_8",      MODE_INDEXED, 12, {"--depth", "8"},                            false, 8,  0},
    {"indexed12_rle8",      MODE_INDEXED, 12, {"--depth", "8", "--rle"},                   false, 8,  1},
    {"indexed200_windows",  MODE_INDEXED, 200, {},                                         false, 8,  0},
    {"indexed200_rle8",     MODE_INDEXED, 200, {"--rle"},                                  false, 8,  1},
    {"indexed200_os2",      MODE_INDEXED, 200, {"--header", "os2", "--depth", "8"},        true,  8,  0},
    {"gray_windows",        MODE_GRAY,    0,  {},                                          false, 8,  0},
    {"gray_rle8",           MODE_GRAY,    0,  {"--rle"},                                   false, 8,  1},
    {"gray_os2",            MODE_GRAY,    0,  {"--header", "os2"},                         true,  8,  0},
    {"rgb_windows",         MODE_RGB,     0,  {"--depth", "24"},                           false, 24, 0},
    {"rgb_os2",             MODE_RGB,     0,  {"--header", "os2", "--no-rle"},             true,  24, 0},
};

class ConvertRoundTrip : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ConvertRoundTrip, BmpHasTheLayoutAndPngTheSamePixels)
{
    const LayoutCase& c = GetParam();
    zqtest::TempDir dir;
    // An odd width exercises row padding; enough rows for several RLE lines.
    zq::Image image = zqtest::makeTestImage(c.mode, 37, 23, 7, c.paletteEntries ? c.paletteEntries : 16);
    zqtest::RgbPicture expected = zqtest::renderRgb(image);
    auto input = dir.write("in.png", pngOf(image));
    auto bmp = dir.file("out.bmp");
    auto back = dir.file("back.png");

    // The program reports what the module did wrong with its services
    // (a buffer never freed, one freed while locked) when asked to.
    RunOptions checked;
    checked.environment["ZQHOST_CHECK_SERVICES"] = "1";
    std::vector<std::string> arguments{"convert", input.string(), bmp.string(), "--verbose"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    RunResult saved = runZqhost(arguments, checked);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");

    std::vector<uint8_t> bytes = zqtest::readWholeFile(bmp);
    zqtest::DecodedBmp decoded = zqtest::decodeBmp(bytes);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.os2, c.os2);
    EXPECT_EQ(decoded.bitCount, c.bitCount);
    EXPECT_EQ(decoded.compression, c.compression);
    EXPECT_EQ(zqtest::firstDifference(pictureOfBmp(decoded), expected), "");
    // The report shows the estimate beside the size: the file is the
    // estimate filled up to a multiple of four bytes.
    long estimate = -1, written = -1;
    ASSERT_EQ(std::sscanf(saved.out.substr(saved.out.find(": ") + 2).c_str(), "estimate %ld bytes, written %ld bytes",
                          &estimate, &written), 2) << saved.out;
    EXPECT_EQ(written, (long)bytes.size());
    EXPECT_EQ((estimate + 3) / 4 * 4, written);

    RunResult restored = runZqhost({"convert", bmp.string(), back.string()}, checked);
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.err, "");
    EXPECT_EQ(zqtest::firstDifference(pictureOfPngFile(back), expected), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConvertRoundTrip, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

// netpbm files carry the same pictures through a BMP file and back.
TEST(ConvertNetpbm, EachKindSurvivesABmpTrip)
{
    struct Case {
        const char* name;
        int16_t mode;
    };
    const Case cases[] = {{"pic.pbm", MODE_BITMAP}, {"pic.pgm", MODE_GRAY}, {"pic.ppm", MODE_RGB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::TempDir dir;
        zq::Image image = zqtest::makeTestImage(c.mode, 19, 11, 3);
        auto png = dir.write("in.png", pngOf(image));
        auto first = dir.file(c.name);
        auto bmp = dir.file("mid.bmp");
        auto second = dir.file(std::string("again-") + c.name);
        ASSERT_EQ(runZqhost({"convert", png.string(), first.string()}).status, 0);
        ASSERT_EQ(runZqhost({"convert", first.string(), bmp.string()}).status, 0);
        RunResult last = runZqhost({"convert", bmp.string(), second.string()});
        ASSERT_EQ(last.status, 0) << last.err;
        EXPECT_EQ(zqtest::readWholeFile(first), zqtest::readWholeFile(second));
    }
}

// "-" is a netpbm stream: what comes in on standard input goes out on
// standard output unchanged when nothing in between changes it.
TEST(ConvertNetpbm, StandardStreams)
{
    std::string ppm = "P6\n2 1\n255\n";
    ppm += std::string("\x10\x20\x30\xff\x00\x7f", 6);
    RunOptions options;
    options.standardInput = ppm;
    RunResult result = runZqhost({"convert", "-", "-"}, options);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, ppm);
}

}  // namespace
}  // namespace clitest
