// Save and read back: every layout that planning allows, over seeded
// images of many sizes, through options-free estimate and write sequences
// and the module's reader. The pixels, the palette entries that matter and
// the resolution come back; the estimate is the file's length before its
// padding; and a strict decoder of the file agrees.
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/bmp_decode.h"
#include "support/save_layouts.h"
#include "support/save_runs.h"
#include "support/temp_files.h"
#include "support/test_host.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

using Layout = SaveLayout;

::testing::AssertionResult sameColour(const Rgb& a, const Rgb& b)
{
    if (a.red == b.red && a.green == b.green && a.blue == b.blue)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << +a.red << "," << +a.green << "," << +a.blue << ") vs (" << +b.red
                                         << "," << +b.green << "," << +b.blue << ")";
}

// Saves the image in the layout and checks everything about the file and
// what the reader makes of it.
void checkRoundTrip(const zq::Image& image, const Layout& layout)
{
    SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(image.width) + " x " +
                 std::to_string(image.height));
    SaveRun saved = saveWithChoice(image, layout.choice);
    ASSERT_EQ(saved.report.result, RESULT_OK) << "selector " << saved.report.failedSelector;
    ASSERT_EQ(saved.problem, "");

    // The estimate is the file before its zero padding; bfSize the padded length.
    DecodedBmp decoded = decodeBmp(saved.file);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ((size_t)saved.report.estimate, decoded.dataEnd);
    EXPECT_EQ(saved.file.size(), (decoded.dataEnd + 3) & ~(size_t)3);
    EXPECT_EQ(decoded.bfSize, saved.file.size());
    for (size_t i = decoded.dataEnd; i < saved.file.size(); ++i)
        ASSERT_EQ(saved.file[i], 0) << "padding at " << i;
    // Only an odd width's evening puts a pixel past the width, one a row.
    if (image.width % 2 == 0) {
        EXPECT_EQ(decoded.rle.pixelsPastWidth, 0);
    }
    EXPECT_LE(decoded.rle.pixelsPastWidth, image.height);

    // The strict decoder finds every pixel's index and colour.
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t index = fileIndexOf(image, layout, x, y);
            if (decoded.bitCount == 24) {
                const uint8_t* expected = image.row(y) + 3 * x;
                const uint8_t* actual = decoded.samples.data() + 3 * ((size_t)y * image.width + x);
                ASSERT_TRUE(std::equal(expected, expected + 3, actual)) << "pixel " << x << ", " << y;
                continue;
            }
            ASSERT_EQ(decoded.index(x, y), index) << "pixel " << x << ", " << y;
            ASSERT_LT(index, decoded.table.size());
            const Rgb& stored = decoded.table[index];
            ASSERT_TRUE(sameColour(stored, colourOfIndex(image, layout, index))) << "pixel " << x << ", " << y;
        }
    }

    // The reader gives the same pixels back, a fresh document reading the
    // file from its headers.
    TestHost reader;
    OpenFile file = OpenFile::inMemory(saved.file);
    zq::Image back;
    zq::ReadReport report = reader.read(file.handle16(), back);
    ASSERT_EQ(report.result, RESULT_OK) << "selector " << report.failedSelector;
    ASSERT_TRUE(reader.clean());
    ASSERT_EQ(back.width, image.width);
    ASSERT_EQ(back.height, image.height);
    int16_t expectedMode = image.mode == MODE_BITMAP ? MODE_BITMAP : image.mode == MODE_RGB ? MODE_RGB : MODE_INDEXED;
    ASSERT_EQ(back.mode, expectedMode);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (back.mode == MODE_RGB) {
                ASSERT_TRUE(std::equal(image.row(y) + 3 * x, image.row(y) + 3 * x + 3, back.row(y) + 3 * x))
                    << "pixel " << x << ", " << y;
            } else if (back.mode == MODE_BITMAP) {
                ASSERT_EQ(zq::bitmapPixel(back, x, y), zq::bitmapPixel(image, x, y)) << "pixel " << x << ", " << y;
            } else {
                uint8_t index = fileIndexOf(image, layout, x, y);
                ASSERT_EQ(back.row(y)[x], index) << "pixel " << x << ", " << y;
                ASSERT_TRUE(sameColour(Rgb{back.red[index], back.green[index], back.blue[index]},
                                       colourOfIndex(image, layout, index)))
                    << "palette entry " << +index;
            }
        }
    }
    if (!layout.choice.os2) {
        // 16.16 dots per inch through whole pixels per metre (half of 1665
        // units either way) and the reader's eighths of a dot (half of 0x2000).
        EXPECT_LE(std::abs(back.resolutionH - image.resolutionH), 833 + 0x1000);
        EXPECT_LE(std::abs(back.resolutionV - image.resolutionV), 833 + 0x1000);
    }
}

TEST(RoundTrip, SmallImagesOfEveryWidth)
{
    const int32_t heights[] = {1, 2, 3, 5};
    for (const Layout& layout : allSaveLayouts()) {
        for (int32_t width = 1; width <= 33; ++width) {
            uint32_t seed = (uint32_t)(width * 131 + layout.choice.bitCount);
            zq::Image image =
                makeTestImage(layout.mode, width, heights[width % 4], seed, layout.paletteEntries);
            checkRoundTrip(image, layout);
            if (HasFatalFailure())
                return;
        }
    }
}

// Wider images, and images of more than one chunk.
TEST(RoundTrip, LargeImagesAndSeveralChunks)
{
    for (const Layout& layout : allSaveLayouts()) {
        const int32_t width = 700;
        const int32_t rowsPerChunk = 65536 / zq::rowBytesFor(layout.mode, width);
        struct Size {
            int32_t width, height;
        };
        const Size sizes[] = {{255, 7}, {256, 4}, {257, 9}, {width, rowsPerChunk + 7}};
        for (const Size& size : sizes) {
            zq::Image image =
                makeTestImage(layout.mode, size.width, size.height, (uint32_t)size.width, layout.paletteEntries);
            checkRoundTrip(image, layout);
            if (HasFatalFailure())
                return;
        }
    }
}

// Rows that fill the width from column 0, end at the last column after a
// gap, and are all zero: the cases where the encoders' cursor rules bite.
zq::Image edgeRows(int16_t mode, int32_t width, int paletteEntries)
{
    zq::Image image = makeTestImage(mode, width, 5, 99, paletteEntries);
    auto value = [&](int32_t x) { return (uint8_t)(mode == MODE_INDEXED ? 1 + x % (paletteEntries - 1) : 16 + x % 200); };
    for (int32_t x = 0; x < width; ++x) {
        image.row(4)[x] = value(x);             // the bottom row, first in the file: full, noise
        image.row(3)[x] = value(0);             // full, flat
        image.row(2)[x] = x >= width - 3 ? value(x) : 0;  // a short stretch at the end
        image.row(1)[x] = 0;                    // all zero
        image.row(0)[x] = x == width - 1 ? value(x) : 0;  // the last pixel alone
    }
    return image;
}

TEST(RoundTrip, RowsAtTheEdgesOfEveryOddAndEvenWidth)
{
    for (const Layout& layout : allSaveLayouts()) {
        if (layout.mode != MODE_INDEXED && layout.mode != MODE_GRAY)
            continue;
        for (int32_t width = 1; width <= 20; ++width) {
            checkRoundTrip(edgeRows(layout.mode, width, layout.paletteEntries ? layout.paletteEntries : 16), layout);
            if (HasFatalFailure())
                return;
        }
    }
}

// The widest image of every layout: 32767 columns (24 bits: the widest
// whose rows stay below 65536 bytes).
TEST(RoundTrip, WidestRowsOfEveryLayout)
{
    for (const Layout& layout : allSaveLayouts()) {
        int32_t width = layout.mode == MODE_RGB ? 21844 : 32767;
        zq::Image image = layout.mode == MODE_INDEXED || layout.mode == MODE_GRAY
                              ? edgeRows(layout.mode, width, layout.paletteEntries ? layout.paletteEntries : 16)
                              : makeTestImage(layout.mode, width, 3, 5);
        checkRoundTrip(image, layout);
        if (HasFatalFailure())
            return;
    }
}

// A 24-bit row of 65536 bytes or more cannot go out in one block: the save
// is refused before anything is written, never reported as written.
TEST(RoundTrip, RgbRowsOf65536BytesAreRefused)
{
    for (int32_t width : {21845, 21846, 32767}) {
        for (bool os2 : {false, true}) {
            zq::Image image = zq::makeImage(MODE_RGB, width, 2);
            SaveRun run = saveWithChoice(image, {os2, 24, false});
            EXPECT_EQ(run.report.result, ERR_BAD_PARAMS) << width;
            EXPECT_EQ(run.report.failedSelector, SEL_ESTIMATE_START);
            EXPECT_TRUE(run.file.empty());
            EXPECT_EQ(run.problem, "");
        }
    }
}

}  // namespace
}  // namespace zqtest
