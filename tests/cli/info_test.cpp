// zqhost info: what the module reports after read start, as JSON (parsed
// here) for every kind of file, and as text.
#include <gtest/gtest.h>

#include "cli/cli_fixtures.h"
#include "cli/flat_json.h"
#include "cli/zqhost_process.h"
#include "support/bmp_builder.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace clitest {
namespace {

using zqtest::BmpSpec;
using zqtest::Bytes;

// The keys the JSON must hold. expectInfo checks both the count and each name, so an extra key
// fails as well as a missing one.
const char* const KEYS[] = {"width", "height", "mode", "bitCount", "compression", "header", "colorsUsed",
                            "xPixelsPerMeter", "yPixelsPerMeter"};

struct Expected {
    long long width, height;
    const char* mode;
    long long bitCount;
    const char* compression;  // null: the JSON null
    const char* header;
    long long colorsUsed;
    long long pixelsPerMeter;
};

JsonObject infoOf(const std::filesystem::path& file)
{
    RunResult result = runZqhost({"info", "--json", file.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    auto object = parseFlatJson(result.out);
    EXPECT_TRUE(object.has_value()) << result.out;
    // The checks above do not stop the test, so a failed parse yields an empty object here, and
    // expectInfo then reports the missing keys.
    return object.value_or(JsonObject{});
}

void expectInfo(const JsonObject& info, const Expected& e)
{
    EXPECT_EQ(info.size(), std::size(KEYS));
    for (const char* key : KEYS)
        EXPECT_TRUE(info.count(key)) << key;
    // An absent key reads as null, since at() would throw. Where null is the expected value this
    // alone could not tell the two apart; the loop above does.
    auto text = [&](const char* key) { return info.count(key) ? info.at(key) : JsonValue(nullptr); };
    EXPECT_EQ(text("width"), JsonValue(e.width));
    EXPECT_EQ(text("height"), JsonValue(e.height));
    EXPECT_EQ(text("mode"), JsonValue(std::string(e.mode)));
    EXPECT_EQ(text("bitCount"), JsonValue(e.bitCount));
    EXPECT_EQ(text("compression"), e.compression ? JsonValue(std::string(e.compression)) : JsonValue(nullptr));
    EXPECT_EQ(text("header"), e.header ? JsonValue(std::string(e.header)) : JsonValue(nullptr));
    EXPECT_EQ(text("colorsUsed"), JsonValue(e.colorsUsed));
    EXPECT_EQ(text("xPixelsPerMeter"), JsonValue(e.pixelsPerMeter));
    EXPECT_EQ(text("yPixelsPerMeter"), JsonValue(e.pixelsPerMeter));
}

// Builds a 5 x 3 BMP whose palette and pixel data fit the given depth. Compression 1 goes with 8
// bits and 2 with 4 bits, as the run bytes below are written for those depths.
Bytes bmpFile(bool os2, uint16_t bitCount, uint32_t compression, uint32_t clrUsed)
{
    BmpSpec spec;
    spec.os2 = os2;
    spec.width = 5;
    spec.height = 3;
    spec.bitCount = bitCount;
    spec.compression = compression;
    spec.clrUsed = clrUsed;
    // The OS/2 header has no resolution fields, so the OS/2 rows expect 0.
    spec.xPixelsPerMeter = os2 ? 0 : 3779;
    spec.yPixelsPerMeter = os2 ? 0 : 3779;
    // clrUsed 0 means a full palette: 4 bits give 1 << 4 = 16 entries, while clrUsed 9 gives 9. At
    // 24 bits there is none.
    size_t entries = bitCount == 24 ? 0 : clrUsed ? clrUsed : (1u << bitCount);
    spec.palette = zqtest::rampPalette(entries);
    // Each compressed row is one run of five pixels, then 0, 0 for end of line; the last ends with
    // 0, 1 for end of bitmap. In RLE4 the nibbles alternate, so 5, 0x12 draws 1 2 1 2 1.
    // Uncompressed rows are padded to 4 bytes: at 24 bits (5 * 24 + 31) / 32 * 4 = 16 bytes each.
    if (compression == 1)
        spec.pixels = Bytes{5, 1, 0, 0, 5, 2, 0, 0, 5, 3, 0, 1};
    else if (compression == 2)
        spec.pixels = Bytes{5, 0x12, 0, 0, 5, 0x34, 0, 0, 0, 1};
    else
        for (int32_t i = 0; i < ((5 * bitCount + 31) / 32) * 4 * 3; ++i)
            spec.pixels.u8(1);
    return buildBmp(spec);
}

TEST(InfoJson, EveryKindOfBmpFile)
{
    struct Case {
        const char* name;
        Bytes file;
        Expected expected;
    };
    // The expected colour count is the stored one, or the full palette when 0 is stored: 2, 16 or
    // 256. One bit per pixel reads as mode bitmap, not indexed.
    const Case cases[] = {
        // name              file                                expected
        {"windows 1-bit",  bmpFile(false, 1, 0, 0),    {5, 3, "bitmap", 1, "none", "windows", 2, 3779}},
        {"windows 4-bit",  bmpFile(false, 4, 0, 9),    {5, 3, "indexed", 4, "none", "windows", 9, 3779}},
        {"windows RLE4",   bmpFile(false, 4, 2, 0),    {5, 3, "indexed", 4, "rle4", "windows", 16, 3779}},
        {"windows 8-bit",  bmpFile(false, 8, 0, 0),    {5, 3, "indexed", 8, "none", "windows", 256, 3779}},
        {"windows RLE8",   bmpFile(false, 8, 1, 20),   {5, 3, "indexed", 8, "rle8", "windows", 20, 3779}},
        {"windows 24-bit", bmpFile(false, 24, 0, 0),   {5, 3, "rgb", 24, "none", "windows", 0, 3779}},
        {"OS/2 1-bit",     bmpFile(true, 1, 0, 0),     {5, 3, "bitmap", 1, "none", "os2", 2, 0}},
        {"OS/2 4-bit",     bmpFile(true, 4, 0, 0),     {5, 3, "indexed", 4, "none", "os2", 16, 0}},
        {"OS/2 8-bit",     bmpFile(true, 8, 0, 0),     {5, 3, "indexed", 8, "none", "os2", 256, 0}},
        {"OS/2 24-bit",    bmpFile(true, 24, 0, 0),    {5, 3, "rgb", 24, "none", "os2", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::TempDir dir;
        // The same file under the module's other file kind reads the same.
        for (const char* name : {"file.bmp", "file.rle"})
            expectInfo(infoOf(dir.write(name, c.file)), c.expected);
    }
}

TEST(InfoJson, HostKindsGiveNoCompressionOrHeader)
{
    zqtest::TempDir dir;
    // A PNG palette's entries: up to the highest index in use (9 here).
    zq::Image indexed = zqtest::makeTestImage(MODE_INDEXED, 7, 4, 2, 10);
    // Makes sure index 9 occurs, whatever the generated pixels hold, so the expected count is 9 +
    // 1 = 10.
    indexed.row(0)[0] = 9;
    // The image's resolution is 1665 per pixel per metre here, so 2835 * 1665 = 4720275 must be
    // reported as 2835.
    indexed.resolutionH = indexed.resolutionV = 2835 * 1665;
    expectInfo(infoOf(dir.write("i.png", pngOf(indexed))), {7, 4, "indexed", 8, nullptr, nullptr, 10, 2835});
    zq::Image bitmap = zqtest::makeTestImage(MODE_BITMAP, 9, 2, 2);
    bitmap.resolutionH = bitmap.resolutionV = 2835 * 1665;
    expectInfo(infoOf(dir.write("b.png", pngOf(bitmap))), {9, 2, "bitmap", 1, nullptr, nullptr, 0, 2835});
    // netpbm files carry no resolution.
    expectInfo(infoOf(dir.write("g.pgm", Bytes{'P', '5', '\n', '2', ' ', '1', '\n', '2', '5', '5', '\n', 3, 4})),
               {2, 1, "gray", 8, nullptr, nullptr, 0, 0});
    expectInfo(infoOf(dir.write("c.ppm", Bytes{'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', ' ', 1, 2, 3})),
               {1, 1, "rgb", 24, nullptr, nullptr, 0, 0});
    // P4 has no maximum value, and each row fills whole bytes from the high bit: 0xA0 is 1 0 1 and
    // 0x40 is 0 1 0 for the three pixels.
    expectInfo(infoOf(dir.write("b.pbm", Bytes{'P', '4', ' ', '3', ' ', '2', '\n', 0xA0, 0x40})),
               {3, 2, "bitmap", 1, nullptr, nullptr, 0, 0});
}

TEST(InfoText, NamesTheFieldsInWords)
{
    zqtest::TempDir dir;
    auto file = dir.write("f.bmp", bmpFile(false, 8, 1, 20));
    RunResult result = runZqhost({"info", file.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // 3779 pixels per metre times 0.0254 is 95.99, shown as 96 dpi.
    for (const char* part : {"5 x 3 pixels", "indexed", "bits per pixel:  8", "rle8", "windows", "20 entries",
                             "3779 x 3779 pixels per metre", "(96 x 96 dpi)"})
        EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
    RunResult os2 = runZqhost({"info", dir.write("o.bmp", bmpFile(true, 24, 0, 0)).string()});
    EXPECT_NE(os2.out.find("resolution:      not given"), std::string::npos) << os2.out;
}

TEST(InfoJson, RefusedFileExitsOne)
{
    zqtest::TempDir dir;
    BmpSpec spec;
    // A depth of 16 is refused. The error goes to stderr with its number in brackets, and stdout
    // stays empty.
    spec.bitCount = 16;
    auto file = dir.write("f.bmp", buildBmp(spec));
    RunResult result = runZqhost({"info", "--json", file.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("[-30501]"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace clitest
