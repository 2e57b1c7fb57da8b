// The host's PNG files: every colour type in, each host mode out, alpha and
// tRNS flattened onto white with a warning, resolution as pHYs, and damaged
// files refused with the reason.
#include <gtest/gtest.h>

#include "files/byte_stream.h"
#include "cli/png_fixture.h"
#include "files/png_file.h"
#include "images/resolution.h"
#include "support/rgb_picture.h"
#include "support/test_images.h"

namespace {

using clitest::PngSpec;

// What one read gives back, gathered so that a test can look at the picture, the warnings and the
// resolution flag together.
struct ReadOutcome {
    zq::Image image;
    std::vector<std::string> warnings;
    bool gaveResolution = false;
};

// Reads a PNG held in memory with default hooks. Errors are not caught here, so a refused file
// ends the calling test with an exception.
ReadOutcome readBytes(const std::vector<uint8_t>& bytes)
{
    zq::MemorySource source(bytes, "test.png");
    ReadOutcome outcome;
    outcome.image = zq::readPng(source, outcome.warnings, {}, &outcome.gaveResolution);
    return outcome;
}

// Appends each write to the bytes before it, so at the end they are the complete file and can be
// handed straight to readBytes.
class MemorySink : public zq::ByteSink {
public:
    std::vector<uint8_t> bytes;
    void write(const void* data, size_t count) override
    {
        const auto* in = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), in, in + count);
    }
    // The name is returned by reference, so it has to be a member that lives as long as the sink.
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "memory";
};

// Describes a PNG by its packed rows. The width is passed separately because it cannot be told
// from the row length: below 8 bits one byte holds several pixels, and the last byte may be partly
// unused.
PngSpec spec(uint8_t colorType, uint8_t bitDepth, std::vector<std::vector<uint8_t>> rows, uint32_t width)
{
    PngSpec s;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.width = width;
    // The height must be taken before the rows are moved away on the next line.
    s.height = (uint32_t)rows.size();
    s.rows = std::move(rows);
    return s;
}

TEST(PngRead, EachColourTypeGivesItsMode)
{
    struct Case {
        const char* what;
        PngSpec png;
        int16_t mode;
        std::vector<uint8_t> firstRow;  // the host's bytes of row 0
    };
    PngSpec palette = spec(3, 4, {{0x01, 0x20}}, 3);  // indices 0, 1, 2 at 4 bits
    palette.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The expected rows are written out to the full stride, padding included. For the bitmap, 0xA0
    // starts with the bits 1 0 1; inverted they are 0 1 0, which gives 0x40 with the unused bits
    // left at zero. For 2-bit gray, 0x1B holds the levels 0, 1, 2 and 3, and each is multiplied by
    // 85 to reach 0 to 255.
    const Case cases[] = {
        // 1-bit gray: PNG's 1 is white, the host's 1 is black.
        {"1-bit gray -> bitmap", spec(0, 1, {{0xA0}}, 3), MODE_BITMAP, {0x40, 0, 0, 0}},
        {"2-bit gray -> gray levels", spec(0, 2, {{0x1B}}, 4), MODE_GRAY, {0, 85, 170, 255}},
        {"8-bit gray", spec(0, 8, {{7, 200}}, 2), MODE_GRAY, {7, 200, 0, 0}},
        // 16 bits are scaled to 8 (0x8080 -> 0x80, 0xFFFF -> 0xFF).
        {"16-bit gray reduced", spec(0, 16, {{0x80, 0x80, 0xFF, 0xFF}}, 2), MODE_GRAY, {0x80, 0xFF, 0, 0}},
        {"palette at 4 bits -> one index a byte", palette, MODE_INDEXED, {0, 1, 2, 0}},
        // RGB samples arrive in the host's blue, green, red order.
        {"RGB", spec(2, 8, {{1, 2, 3}}, 1), MODE_RGB, {3, 2, 1, 0}},
        {"16-bit RGB reduced", spec(2, 16, {{0x01, 0, 0x02, 0, 0x03, 0}}, 1), MODE_RGB, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome read = readBytes(clitest::buildPng(c.png));
        EXPECT_EQ(read.image.mode, c.mode);
        EXPECT_EQ(read.image.width, (int32_t)c.png.width);
        // The whole stride is compared, so stray bytes after the last pixel would fail the case.
        std::vector<uint8_t> row(read.image.row(0), read.image.row(0) + read.image.stride);
        EXPECT_EQ(row, c.firstRow);
        EXPECT_TRUE(read.warnings.empty());
    }
    ReadOutcome indexed = readBytes(clitest::buildPng(palette));
    // Index 2 is the third palette triple, 70, 80, 90, so red and blue must not be exchanged in
    // the colour table as they are in RGB pixels.
    EXPECT_EQ(indexed.image.red[2], 70);
    EXPECT_EQ(indexed.image.blue[2], 90);
}

TEST(PngRead, TransparencyIsFlattenedOntoWhiteWithAWarning)
{
    struct Case {
        const char* what;
        PngSpec png;
        int16_t mode;
        std::vector<uint8_t> firstRow;
    };
    PngSpec palette = spec(3, 8, {{0, 1}}, 2);
    palette.palette = {0, 0, 0, 100, 100, 100};
    palette.trns = std::vector<uint8_t>{0, 128};  // entry 0 clear, entry 1 half
    PngSpec grayKey = spec(0, 8, {{9, 10}}, 2);
    grayKey.trns = std::vector<uint8_t>{0, 9};    // gray 9 is transparent
    PngSpec rgbKey = spec(2, 8, {{1, 2, 3, 4, 5, 6}}, 2);
    // The key has two bytes for each sample, high byte first, so it names the colour 4, 5, 6,
    // which is the second pixel.
    rgbKey.trns = std::vector<uint8_t>{0, 4, 0, 5, 0, 6};
    // The host writes black as 1, so unflattened these two pixels would give 0xC0. The expected
    // 0x00 shows that they became white.
    PngSpec bitmapBlackKey = spec(0, 1, {{0x00}}, 2);  // two black pixels
    bitmapBlackKey.trns = std::vector<uint8_t>{0, 0};  // black is transparent
    const Case cases[] = {
        // 100 at alpha 128 over white: (100*128 + 255*127 + 127) / 255 = 177
        {"palette with tRNS: entries blended", palette, MODE_INDEXED, {0, 1}},
        {"gray with a key", grayKey, MODE_GRAY, {255, 10}},
        {"gray with alpha", spec(4, 8, {{0, 0, 200, 255}}, 2), MODE_GRAY, {255, 200}},
        {"RGB with a key", rgbKey, MODE_RGB, {3, 2, 1, 255, 255, 255}},
        {"RGBA", spec(6, 8, {{0, 0, 0, 0, 10, 20, 30, 255}}, 2), MODE_RGB, {255, 255, 255, 30, 20, 10}},
        {"1-bit gray with black transparent", bitmapBlackKey, MODE_BITMAP, {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome read = readBytes(clitest::buildPng(c.png));
        EXPECT_EQ(read.image.mode, c.mode);
        // Here only the bytes listed in the case are compared, and the padding is left out.
        std::vector<uint8_t> row(read.image.row(0), read.image.row(0) + c.firstRow.size());
        EXPECT_EQ(row, c.firstRow);
        // One warning is expected for each file, however many pixels were blended. The assertion
        // also guards the access to the first entry below.
        ASSERT_EQ(read.warnings.size(), 1u);
        EXPECT_NE(read.warnings[0].find("flattened onto white"), std::string::npos);
    }
    // The indices of the palette image stay as they were; the blending shows only in the colour
    // table, where the clear entry 0 turns from black to white.
    ReadOutcome blended = readBytes(clitest::buildPng(palette));
    EXPECT_EQ(blended.image.red[0], 255);
    EXPECT_EQ(blended.image.red[1], 177);
    // An alpha channel that is opaque everywhere changes nothing and warns not.
    ReadOutcome opaque = readBytes(clitest::buildPng(spec(6, 8, {{1, 2, 3, 255}}, 1)));
    EXPECT_TRUE(opaque.warnings.empty());
}

TEST(PngRead, ResolutionFromPhys)
{
    PngSpec withPhys = spec(0, 8, {{1}}, 1);
    withPhys.pixelsPerMetre = 3779;
    ReadOutcome read = readBytes(clitest::buildPng(withPhys));
    EXPECT_TRUE(read.gaveResolution);
    EXPECT_EQ(zq::pixelsPerMetreFromResolution(read.image.resolutionH), 3779);
    ReadOutcome none = readBytes(clitest::buildPng(spec(0, 8, {{1}}, 1)));
    EXPECT_FALSE(none.gaveResolution);
    EXPECT_EQ(none.image.resolutionH, 72 << 16);  // the host's default
}

TEST(PngRead, DamagedFilesAreRefusedWithTheReason)
{
    std::vector<uint8_t> good = clitest::buildPng(spec(2, 8, {{1, 2, 3}, {4, 5, 6}}, 1));
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + (long)good.size() - 20);
    std::vector<uint8_t> badCrc = good;
    // The signature takes 8 bytes, the chunk's length and type 8 more and the IHDR data 13, so its
    // CRC starts at offset 29.
    badCrc[29] ^= 0xFF;  // inside the IHDR CRC
    PngSpec tooWide = spec(0, 8, {{0}}, 40000);
    // The row is replaced by one that fits the width, so that the file is whole and only its size
    // can be the reason for refusing it.
    tooWide.rows = {std::vector<uint8_t>(40000, 0)};
    for (const auto& bytes : {truncated, badCrc, std::vector<uint8_t>{'G', 'I', 'F', '8'},
                              clitest::buildPng(tooWide)}) {
        zq::MemorySource source(bytes, "bad.png");
        std::vector<std::string> warnings;
        try {
            zq::readPng(source, warnings);
            // Reached only if nothing was thrown. An exception other than FileError is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "read a damaged file";
        } catch (const zq::FileError& error) {
            EXPECT_EQ(error.path(), "bad.png");
            EXPECT_NE(std::string(error.what()).find("PNG"), std::string::npos) << error.what();
        }
    }
}

TEST(PngWrite, EveryModeComesBackAsItWas)
{
    for (int16_t mode : {MODE_BITMAP, MODE_GRAY, MODE_INDEXED, MODE_RGB}) {
        SCOPED_TRACE(mode);
        zq::Image image = zqtest::makeTestImage(mode, 13, 5, 11, 20);
        // The two directions get different values, so a mix-up of horizontal and vertical would be
        // noticed. The factor 1665 gives resolutions that convert back to exactly 3779 and 2000.
        image.resolutionH = 3779 * 1665;
        image.resolutionV = 2000 * 1665;
        MemorySink sink;
        zq::writePng(sink, image);
        ReadOutcome read = readBytes(sink.bytes);
        EXPECT_EQ(read.image.mode, mode);
        // The pictures are compared by the colours they render to, and an empty string means that
        // no difference was found.
        EXPECT_EQ(zqtest::firstDifference(zqtest::renderRgb(read.image), zqtest::renderRgb(image)), "");
        EXPECT_EQ(zq::pixelsPerMetreFromResolution(read.image.resolutionH), 3779);
        EXPECT_EQ(zq::pixelsPerMetreFromResolution(read.image.resolutionV), 2000);
    }
}

TEST(PngWrite, AStopRequestEndsTheWork)
{
    zq::Image image = zqtest::makeTestImage(MODE_RGB, 8, 8, 1);
    MemorySink sink;
    zq::CodecHooks hooks;
    int rows = 0;
    hooks.progress = [&](int32_t, int32_t) { ++rows; };
    // True only while the count is exactly 3, so the writer has to ask after every progress call:
    // if it reported a fourth row first, the stop would be missed. The image has 8 rows, so there
    // is work left to give up.
    hooks.stop = [&] { return rows == 3; };
    EXPECT_THROW(zq::writePng(sink, image, hooks), zq::Cancelled);
    EXPECT_EQ(rows, 3);
}

}  // namespace
