// The RLE8 row encoder: the exact bytes of every row, the count in both
// modes, and a decoder of the bytes standing where the encoder's cursor says.
#include <gtest/gtest.h>

#include "support/bmp_decode.h"
#include "support/bytes.h"
#include "support/encoder_runs.h"

#include <zqi/plugin.h>

namespace zqtest {
namespace {

struct EncoderCase {
    std::string name;
    int32_t width;
    std::vector<PixelRow> rows;     // in file order, bottom row of the image first
    std::vector<Bytes> expected;    // what each row adds to the stream
};

PixelRow zeros(int32_t width)
{
    return PixelRow((size_t)width, 0);
}

// A row, then count all-zero rows, then another row.
EncoderCase withZeroRowsBetween(std::string name, int32_t width, PixelRow first, Bytes firstBytes, int zeroRows,
                                PixelRow last, Bytes lastBytes)
{
    EncoderCase c{std::move(name), width, {first}, {firstBytes}};
    for (int i = 0; i < zeroRows; ++i) {
        c.rows.push_back(zeros(width));
        c.expected.push_back({});
    }
    c.rows.push_back(last);
    c.expected.push_back(lastBytes);
    return c;
}

std::vector<EncoderCase> rle8Cases()
{
    std::vector<EncoderCase> cases = {
        // what it shows                                  width  rows (file order)           bytes of each row
        {"leading zeros near the cursor are pixels", 10, {{0, 0, 5, 5, 5, 5, 5, 0, 0, 0}}, {{1, 0, 1, 0, 5, 5}}},
        {"a row left of the cursor starts with end of line", 10,
         {{0, 0, 5, 5, 5, 5, 5, 0, 0, 0}, {0, 0, 5, 5, 5, 5, 5, 0, 0, 0}},
         {{1, 0, 1, 0, 5, 5}, {0, 0, 1, 0, 1, 0, 5, 5}}},
        {"four zeros or more are a delta", 10, {{0, 0, 0, 0, 0, 0, 7, 8, 9, 0}}, {{0, 2, 6, 0, 0, 3, 7, 8, 9, 0}}},
        {"delta right and up to the next row", 10, {{3, 3, 3, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 0, 0, 0, 0}},
         {{3, 3}, {0, 2, 2, 1, 1, 6}}},
        {"first pixel at the cursor's column: end of line", 10,
         {{3, 3, 3, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 6, 0, 0, 0, 0, 0, 0}},
         {{3, 3}, {0, 0, 0, 4, 0, 0, 0, 6}}},
        {"all-zero row in between counts nothing", 10,
         {{3, 3, 3, 0, 0, 0, 0, 0, 0, 0}, zeros(10), {0, 0, 0, 6, 0, 0, 0, 0, 0, 0}},
         {{3, 3}, {}, {0, 2, 0, 2, 1, 6}}},
        {"end of line, then a delta over two rows", 10,
         {{1, 2, 3, 4, 5, 0, 0, 0, 0, 0}, zeros(10), zeros(10), {0, 0, 9, 9, 0, 0, 0, 0, 0, 0}},
         {{0, 5, 1, 2, 3, 4, 5, 0}, {}, {}, {0, 0, 0, 2, 2, 2, 2, 9}}},
        {"delta to the last column of the next row", 10, {zeros(10), {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}},
         {{}, {0, 2, 9, 1, 1, 4}}},
        {"four equal bytes at the end stay in the absolute run", 5, {{1, 2, 2, 2, 2}}, {{0, 5, 1, 2, 2, 2, 2, 0}}},
        {"a run of five between singles", 8, {{1, 2, 3, 3, 3, 3, 3, 4}}, {{1, 1, 1, 2, 5, 3, 1, 4}}},
        {"two pixels alike and unlike", 2, {{7, 7}, {7, 8}}, {{2, 7}, {0, 0, 1, 7, 1, 8}}},
        {"three pixels alike and unlike", 3, {{7, 7, 7}, {7, 8, 9}}, {{3, 7}, {0, 0, 0, 3, 7, 8, 9, 0}}},
        {"a lone pixel", 1, {{9}}, {{1, 9}}},
    };

    PixelRow sevens(300, 7);
    cases.push_back({"a run longer than 255 splits", 300, {sevens}, {{255, 7, 45, 7}}});

    PixelRow distinct(270);
    Bytes distinctBytes;
    distinctBytes.u8(0).u8(255);
    for (int i = 0; i < 270; ++i)
        distinct[i] = (uint8_t)(i % 2 == 0 ? 1 + i % 200 : 201 + i % 50);
    for (int i = 0; i < 255; ++i)
        distinctBytes.u8(distinct[i]);
    distinctBytes.u8(0).u8(0).u8(15);  // pad of the odd run, then the second one
    for (int i = 255; i < 270; ++i)
        distinctBytes.u8(distinct[i]);
    distinctBytes.u8(0);
    cases.push_back({"an absolute run longer than 255 splits", 270, {distinct}, {distinctBytes}});

    // Within the window of 259 a run of four that begins at q[254] is split
    // off; the stretch before it is 254 bytes.
    PixelRow windowEdge(262);
    for (int i = 0; i < 254; ++i)
        windowEdge[i] = (uint8_t)(1 + i % 2);
    for (int i = 254; i < 258; ++i)
        windowEdge[i] = 9;
    for (int i = 258; i < 262; ++i)
        windowEdge[i] = (uint8_t)(3 + i % 2);
    Bytes windowBytes;
    windowBytes.u8(0).u8(254);
    for (int i = 0; i < 254; ++i)
        windowBytes.u8(windowEdge[i]);
    windowBytes.u8(4).u8(9).u8(0).u8(4).u8(3).u8(4).u8(3).u8(4);
    cases.push_back({"a run of four beginning 254 bytes on is split off", 262, {windowEdge}, {windowBytes}});

    // A stretch of unlike pixels ends where four equal ones begin, at
    // every length up to 40, so the search for the four meets them at
    // every place of the groups it looks at together.
    for (int unlike = 1; unlike <= 40; ++unlike) {
        PixelRow row;
        for (int i = 0; i < unlike; ++i)
            row.push_back((uint8_t)(1 + i % 2));
        row.insert(row.end(), {9, 9, 9, 9, 3});
        Bytes bytes;
        if (unlike <= 2) {
            for (int i = 0; i < unlike; ++i)
                bytes.u8(1).u8(row[i]);
        } else {
            bytes.u8(0).u8(unlike);
            for (int i = 0; i < unlike; ++i)
                bytes.u8(row[i]);
            if (unlike % 2 != 0)
                bytes.u8(0);
        }
        bytes.u8(4).u8(9).u8(1).u8(3);
        cases.push_back({"four equal after " + std::to_string(unlike) + " unlike", (int32_t)row.size(), {row},
                         {bytes}});
    }

    // Runs of every length up to 40 end at the first unlike pixel, found
    // at every place of the groups the run's end is looked for in.
    for (int lead = 0; lead <= 1; ++lead) {
        for (int length = 4; length <= 40; ++length) {
            PixelRow row((size_t)lead, 5);
            row.insert(row.end(), (size_t)length, 7);
            row.push_back(3);
            Bytes bytes;
            if (lead)
                bytes.u8(1).u8(5);
            bytes.u8(length).u8(7).u8(1).u8(3);
            cases.push_back({"a run of " + std::to_string(length) + (lead ? " after a single" : ""),
                             (int32_t)row.size(), {row}, {bytes}});
        }
    }

    PixelRow three(10, 0);
    three[0] = three[1] = three[2] = 3;
    PixelRow six(10, 0);
    six[3] = 6;
    cases.push_back(withZeroRowsBetween("254 zero rows take one delta", 10, three, {3, 3}, 254, six,
                                        {0, 2, 0, 255, 1, 6}));
    cases.push_back(withZeroRowsBetween("299 zero rows take two deltas", 10, three, {3, 3}, 299, six,
                                        {0, 2, 0, 255, 0, 2, 0, 45, 1, 6}));

    PixelRow far(301, 0);
    far[300] = 5;
    cases.push_back({"300 leading zeros take two deltas", 301, {far}, {{0, 2, 255, 0, 0, 2, 45, 0, 1, 5}}});
    return cases;
}

TEST(Rle8Encoder, RowsGiveTheirBytes)
{
    for (const EncoderCase& c : rle8Cases()) {
        SCOPED_TRACE(c.name);
        EncoderRun run = runEncoder(8, c.width, c.rows);
        ASSERT_EQ(run.bytes.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(run.bytes[i], (std::vector<uint8_t>)c.expected[i]);
            EXPECT_EQ(run.counts[i], run.bytes[i].size());
        }
        EXPECT_EQ(run.countsOnly, run.counts) << "counting mode counts differently";
        EXPECT_EQ(run.countingWrote, 0);
        EXPECT_EQ(run.result, RESULT_OK);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            PixelRow after(run.rowsAfter[i].begin(), run.rowsAfter[i].begin() + c.width);
            EXPECT_EQ(after, c.rows[i]) << "the encoder changed row " << i;
        }
    }
}

// Every pixel decodes where it was, nothing lands past the width, and the
// decoder stops where the encoder's cursor stands.
TEST(Rle8Encoder, DecoderAgreesWithTheCursor)
{
    for (const EncoderCase& c : rle8Cases()) {
        SCOPED_TRACE(c.name);
        EncoderRun run = runEncoder(8, c.width, c.rows);
        RleDecoding decoded =
            decodeRleStream(run.stream.data(), run.stream.size(), c.width, (int32_t)c.rows.size(), 8);
        EXPECT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.pixelsPastWidth, 0);
        EXPECT_EQ(decoded.row, run.encRow);
        EXPECT_EQ(decoded.x, run.encX);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(decoded.pixels[r * c.width + x], c.rows[r][x]) << "row " << r << " column " << x;
    }
}

// Escapes, counts, run values and the three pixels of a short absolute run
// go to the file a byte a call; only the data of an absolute stretch goes
// in one block. Both encoders emit through the same code.
TEST(RleEncoders, OnlyStretchDataGoesInOneBlock)
{
    struct CallCase {
        const char* what;
        int bits;
        PixelRow row;
        int64_t writeCalls;
    };
    const CallCase cases[] = {
        // what it shows                                  bits  row                          platform writes
        {"RLE8 encoded run: count, value", 8, {7, 7}, 2},
        {"RLE8 three unlike pixels: six single bytes", 8, {7, 8, 9}, 6},
        {"RLE8 stretch of five: 0, 5, one block, pad", 8, {1, 2, 3, 4, 5}, 4},
        {"RLE8 delta, then a run", 8, {0, 0, 0, 0, 0, 0, 7, 7}, 6},
        {"RLE4 three unlike packed bytes: six single bytes", 4, {1, 2, 3, 4, 5, 6}, 6},
        {"RLE4 stretch of four packed bytes: 0, 8, one block", 4, {1, 2, 3, 4, 5, 6, 7, 8}, 3},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        EncoderRun run = runEncoder(c.bits, (int32_t)c.row.size(), {c.row});
        ASSERT_EQ(run.writeCalls.size(), 1u);
        EXPECT_EQ(run.writeCalls[0], c.writeCalls);
    }
}

// The widest row: 32767 pixels with every form of run, and the next row
// after it still finds its end of line.
TEST(Rle8Encoder, WidestRowsDecode)
{
    const int32_t width = 32767;
    std::vector<PixelRow> rows(3, PixelRow(width, 0));
    for (int32_t x = 0; x < width; ++x) {
        rows[0][x] = (uint8_t)((x * 37) % 251 + 1);                     // no two neighbours alike
        rows[1][x] = (uint8_t)(x / 300 % 2 == 0 ? 1 + x % 3 : 200);     // runs and stretches
    }
    rows[2][width - 1] = 4;  // a lone pixel at the last column
    EncoderRun run = runEncoder(8, width, rows);
    EXPECT_EQ(run.countsOnly, run.counts);
    RleDecoding decoded = decodeRleStream(run.stream.data(), run.stream.size(), width, 3, 8);
    EXPECT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.pixelsPastWidth, 0);
    EXPECT_EQ(run.encX, width);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(std::equal(rows[r].begin(), rows[r].end(), decoded.pixels.begin() + (size_t)r * width))
            << "row " << r;
}

}  // namespace
}  // namespace zqtest
