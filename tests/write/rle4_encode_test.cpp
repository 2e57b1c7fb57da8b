// The RLE4 row encoder: the exact bytes of every row, the packing in place,
// the evening of odd stretches, and a decoder of the bytes putting every
// pixel at its own column and standing where the encoder's cursor says.
#include <gtest/gtest.h>

#include "support/bmp_decode.h"
#include "support/bytes.h"
#include "support/encoder_runs.h"

#include <zqi/plugin.h>

namespace zqtest {
namespace {

struct Rle4Case {
    std::string name;
    int32_t width;
    std::vector<PixelRow> rows;   // file order; bytes past the width are the line's padding
    std::vector<Bytes> expected;  // what each row adds to the stream
    int32_t pastWidth = 0;        // pixels the stream puts at column width (evening into the padding)
    int32_t oddRuns = 0;          // runs of an odd pixel count
};

PixelRow zeros(int32_t width)
{
    return PixelRow((size_t)width, 0);
}

std::vector<Rle4Case> rle4Cases()
{
    std::vector<Rle4Case> cases = {
        // what it shows                            width  rows (file order)        bytes of each row
        {"an absolute run of packed bytes", 8, {{1, 2, 3, 4, 5, 6, 7, 8}}, {{0, 8, 0x12, 0x34, 0x56, 0x78}}},
        {"a delta then an even run", 14, {{0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5}}, {{0, 2, 6, 0, 8, 0x55}}},
        {"an odd stretch takes the zero on its right", 10, {{3, 3, 3, 0, 0, 0, 0, 0, 0, 0}}, {{2, 0x33, 2, 0x30}}},
        {"an odd width from column 0 takes the padding's low nibble", 5, {{1, 2, 3, 4, 5, 0x0A, 0, 0}},
         {{0, 6, 0x12, 0x34, 0x5A, 0}}, 1},
        {"the same row again starts with end of line", 5, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
         {{0, 6, 0x12, 0x34, 0x50, 0}, {0, 0, 0, 6, 0x12, 0x34, 0x50, 0}}, 2},
        {"a run longer than 254 pixels splits", 300, {PixelRow(300, 9)}, {{254, 0x99, 46, 0x99}}},
        {"a delta up and right, then an evened pixel", 10, {zeros(10), {0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
         {{}, {0, 2, 1, 1, 2, 0x60}}},
        {"a pixel of 16 is not a zero but stores nibble 0", 4, {{16, 0, 0, 0}}, {{2, 0x00}}},
        {"three packed bytes alike and unlike", 6, {{7, 7, 7, 7, 7, 7}, {1, 2, 3, 4, 5, 6}},
         {{6, 0x77}, {0, 0, 0, 6, 0x12, 0x34, 0x56, 0}}},
        // The odd stretch that ends at the last pixel and starts right of
        // column 0: the last pixel goes alone as a run of 1.
        {"odd stretch at the row's end after a delta", 8, {{0, 0, 0, 0, 0, 1, 2, 3}},
         {{0, 2, 5, 0, 2, 0x12, 1, 0x30}}, 0, 1},
        {"odd stretch at the row's end after the cursor", 7, {{1, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 3}},
         {{2, 0x11, 2, 0x10}, {0, 2, 2, 1, 1, 0x30}}, 0, 1},
        {"odd stretch of five at the row's end", 10, {{0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
         {{0, 2, 5, 0, 2, 0x12, 2, 0x34, 1, 0x50}}, 0, 1},
        {"a lone last pixel after a delta", 6, {{0, 0, 0, 0, 0, 5}}, {{0, 2, 5, 0, 1, 0x50}}, 0, 1},
    };

    // Width 32767 from column 0: evening would put the cursor at 32768,
    // past its 16 bits; the last pixel goes alone instead, and the next row
    // still begins with its end of line.
    const int32_t widest = 32767;
    Bytes fullRow;
    for (int i = 0; i < 129; ++i)  // 16383 packed bytes in runs of 127
        fullRow.u8(254).u8(0x55);
    fullRow.u8(1).u8(0x50);
    Bytes nextRow = Bytes{0, 0}.append(fullRow);
    cases.push_back({"the widest odd row keeps its cursor within 16 bits", widest,
                     {PixelRow(widest, 5), PixelRow(widest, 5)}, {fullRow, nextRow}, 0, 2});
    return cases;
}

TEST(Rle4Encoder, RowsGiveTheirBytes)
{
    for (const Rle4Case& c : rle4Cases()) {
        SCOPED_TRACE(c.name);
        EncoderRun run = runEncoder(4, c.width, c.rows);
        ASSERT_EQ(run.bytes.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(run.bytes[i], (std::vector<uint8_t>)c.expected[i]);
            EXPECT_EQ(run.counts[i], run.bytes[i].size());
        }
        EXPECT_EQ(run.countsOnly, run.counts) << "counting mode counts differently";
        EXPECT_EQ(run.countingWrote, 0);
        EXPECT_EQ(run.result, RESULT_OK);
    }
}

TEST(Rle4Encoder, DecoderPutsEveryPixelAtItsColumn)
{
    for (const Rle4Case& c : rle4Cases()) {
        SCOPED_TRACE(c.name);
        EncoderRun run = runEncoder(4, c.width, c.rows);
        RleDecoding decoded =
            decodeRleStream(run.stream.data(), run.stream.size(), c.width, (int32_t)c.rows.size(), 4);
        EXPECT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.pixelsPastWidth, c.pastWidth);
        EXPECT_EQ(decoded.oddRuns, c.oddRuns);
        EXPECT_EQ(decoded.row, run.encRow);
        EXPECT_EQ(decoded.x, run.encX);
        EXPECT_LE(run.encX, c.width + 1);
        EXPECT_GE(run.encX, 0);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(decoded.pixels[r * c.width + x], c.rows[r][x] & 15) << "row " << r << " column " << x;
    }
}

TEST(Rle4Encoder, PacksTheStretchIntoTheRowsFirstBytes)
{
    EncoderRun run = runEncoder(4, 8, {{1, 2, 3, 4, 5, 6, 7, 8}});
    EXPECT_EQ(run.rowsAfter[0], (PixelRow{0x12, 0x34, 0x56, 0x78, 5, 6, 7, 8}));
    // After a delta the packing still starts at the row's first byte.
    run = runEncoder(4, 14, {{0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5}});
    EXPECT_EQ(run.rowsAfter[0][0], 0x55);
    EXPECT_EQ(run.rowsAfter[0][3], 0x55);
    EXPECT_EQ(run.rowsAfter[0][4], 0);
}

// Random rows of every width up to 40 and a few rows after each other:
// whatever the cursor did before, every pixel decodes at its column.
TEST(Rle4Encoder, RandomRowsDecode)
{
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int32_t width = 1; width <= 40; ++width) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<PixelRow> rows;
            for (int r = 0; r < 6; ++r) {
                PixelRow row(((size_t)width + 3) & ~(size_t)3, 0);
                int density = (int)(next() % 4);
                for (int32_t x = 0; x < width; ++x)
                    row[x] = next() % 4 < (uint32_t)density ? (uint8_t)(1 + next() % 15) : 0;
                rows.push_back(row);
            }
            EncoderRun run = runEncoder(4, width, rows);
            ASSERT_EQ(run.countsOnly, run.counts);
            RleDecoding decoded = decodeRleStream(run.stream.data(), run.stream.size(), width, 6, 4);
            ASSERT_EQ(decoded.problem, "") << "width " << width;
            ASSERT_EQ(decoded.row, run.encRow);
            ASSERT_EQ(decoded.x, run.encX);
            for (int r = 0; r < 6; ++r)
                for (int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(decoded.pixels[(size_t)r * width + x], rows[r][x])
                        << "width " << width << " row " << r << " column " << x;
        }
    }
}

}  // namespace
}  // namespace zqtest
