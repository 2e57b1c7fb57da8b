// RLE8 and RLE4 decoding: every run and escape form, the position carried
// from row to row and from chunk to chunk, malformed streams and streams
// cut short by the end of the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "read_session.h"
#include "support/bmp_builder.h"
#include "support/read_runs.h"

namespace zqtest {
namespace {

constexpr uint32_t PIXELS_AT = 54 + 2 * 4;  // after the info header and a 2-entry table

// An RLE file (8 bits: RLE8, 4 bits: RLE4) with a 2-entry table and the
// stream followed by bytes the decoder must not reach.
Bytes rleFile(uint16_t bitCount, int32_t width, int32_t height, const Bytes& stream, const Bytes& after = {})
{
    BmpSpec spec;
    spec.bitCount = bitCount;
    spec.compression = bitCount == 8 ? 1 : 2;
    spec.width = width;
    spec.height = height;
    spec.clrUsed = 2;
    spec.palette = {{255, 255, 255}, {0, 0, 0}};
    spec.pixels = stream;
    spec.pixels.append(after);
    return buildBmp(spec);
}

using Rows = std::vector<std::vector<uint8_t>>;  // file order: the bottom row first

struct RleCase {
    const char* what;
    uint16_t bitCount;
    int32_t width, height;
    Bytes stream;
    Rows rows;          // rows not listed, and empty rows, are all 0
    int32_t consumed;   // stream bytes read by the whole image
    int16_t result;     // of the continue call
};

// A trailer that would show up in the picture if it were read.
const Bytes TRAILER = {3, 9, 0, 0, 3, 9, 0, 1};

void checkCases(const std::vector<RleCase>& cases)
{
    for (const RleCase& c : cases) {
        for (size_t cache : READ_CACHE_SIZES) {
            SCOPED_TRACE(::testing::Message() << c.what << ", cache " << cache);
            ReadSession read(rleFile(c.bitCount, c.width, c.height, c.stream, TRAILER), cache);
            ASSERT_EQ(read.start(), RESULT_OK);
            ASSERT_EQ(read.state()->rowsPerChunk, c.height) << "these cases fit one chunk";
            EXPECT_EQ(read.next(), c.result);
            for (int32_t fileRow = 0; fileRow < c.height; ++fileRow) {
                std::vector<uint8_t> expected((size_t)c.width, 0);
                if ((size_t)fileRow < c.rows.size() && !c.rows[fileRow].empty())
                    expected = c.rows[fileRow];
                ASSERT_EQ(read.lineBytes(c.height - 1 - fileRow, c.width), expected) << "file row " << fileRow;
                // Padding of the line is never written.
                for (int32_t x = c.width; x < read.state()->lineBytes; ++x)
                    ASSERT_EQ(read.line(c.height - 1 - fileRow)[x], 0) << "padding of file row " << fileRow;
            }
            EXPECT_EQ(read.position(), (int32_t)PIXELS_AT + c.consumed);
            EXPECT_EQ(read.next(), RESULT_OK);
            EXPECT_EQ(read.host.params.pixelData, nullptr);
            EXPECT_EQ(read.position(), (int32_t)PIXELS_AT + c.consumed) << "nothing read after the image";
            read.finish();
            EXPECT_TRUE(read.host.clean());
        }
    }
}

std::vector<uint8_t> row(std::initializer_list<uint8_t> values)
{
    return values;
}

TEST(Rle8, RunsAndEscapes)
{
    checkCases({
        {"encoded run, end of line, encoded run", 8, 4, 2, {3, 1, 0, 0, 2, 5, 0, 1},
         {row({1, 1, 1, 0}), row({5, 5, 0, 0})}, 8, RESULT_OK},
        {"end of line right after the row's last run", 8, 3, 2, {3, 7, 0, 0, 1, 9, 0, 1},
         {row({7, 7, 7}), row({9, 0, 0})}, 8, RESULT_OK},
        {"a stream that begins with end of bitmap", 8, 3, 3, {0, 1}, {}, 2, RESULT_OK},
        {"end of bitmap in the middle of the image", 8, 2, 3, {2, 4, 0, 0, 0, 1}, {row({4, 4})}, 6, RESULT_OK},
        {"delta with dy 0 inside a row", 8, 6, 1, {1, 3, 0, 2, 3, 0, 1, 8, 0, 1}, {row({3, 0, 0, 0, 8, 0})}, 10,
         RESULT_OK},
        {"delta dx 0, dy 1 at column 7", 8, 10, 2, {7, 1, 0, 2, 0, 1, 2, 6, 0, 1},
         {row({1, 1, 1, 1, 1, 1, 1, 0, 0, 0}), row({0, 0, 0, 0, 0, 0, 0, 6, 6, 0})}, 10, RESULT_OK},
        {"delta 0,2,5,2 read in row 3 at column 10", 8, 20, 6,
         {0, 0, 0, 0, 0, 0, 10, 1, 0, 2, 5, 2, 2, 3, 0, 1},
         {{}, {}, {}, row({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {}, row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0})},
         16, RESULT_OK},
        {"absolute runs of 3 and 5 drop a pad byte, 4 none", 8, 12, 1,
         {0, 3, 1, 2, 3, 0xEE, 0, 4, 4, 5, 6, 7, 0, 5, 8, 9, 10, 11, 12, 0xEE, 0, 1},
         {row({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}, 22, RESULT_OK},
        {"a row that stops short of the width", 8, 5, 1, {2, 9, 0, 0}, {row({9, 9, 0, 0, 0})}, 4, RESULT_OK},
    });
}

// Runs and deltas that reach past the row: nothing is written outside the
// line, the pixels past the width are dropped, and every byte the grammar
// gives a run is consumed so the stream stays in step.
TEST(Rle8, RunsPastTheRowAreCutAndTheStreamStaysInStep)
{
    Bytes manyDeltas;
    for (int i = 0; i < 200; ++i)
        manyDeltas.u8(0).u8(2).u8(255).u8(0);  // 200 x 255 columns: past any 16-bit column
    manyDeltas.u8(0).u8(0).u8(1).u8(3).u8(0).u8(1);
    checkCases({
        {"encoded run past the row end", 8, 4, 2, {10, 1, 0, 0, 2, 5, 0, 1}, {row({1, 1, 1, 1}), row({5, 5, 0, 0})},
         8, RESULT_OK},
        {"absolute run past the row end", 8, 4, 2, {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1},
         {row({1, 2, 3, 4}), row({7, 8, 9, 0})}, 18, RESULT_OK},
        {"odd absolute run past the row end keeps its pad byte", 8, 2, 2, {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 6, 0, 1},
         {row({1, 2}), row({6, 0})}, 14, RESULT_OK},
        {"delta past the row end, then a run", 8, 4, 2, {0, 2, 200, 0, 3, 1, 0, 0, 1, 2, 0, 1},
         {row({0, 0, 0, 0}), row({2, 0, 0, 0})}, 12, RESULT_OK},
        {"many deltas along one row", 8, 4, 2, manyDeltas, {row({0, 0, 0, 0}), row({3, 0, 0, 0})},
         (int32_t)manyDeltas.size(), RESULT_OK},
        {"delta to a column past the width, then up a row", 8, 4, 3, {0, 2, 100, 1, 2, 7, 0, 0, 1, 5, 0, 1},
         {{}, row({0, 0, 0, 0}), row({5, 0, 0, 0})}, 12, RESULT_OK},
        {"delta above the top row ends the stream", 8, 2, 3, {1, 1, 0, 2, 0, 200, 1, 2}, {row({1, 0})}, 6,
         RESULT_OK},
    });
}

// A file that ends inside the stream: the decoder stops reading at the
// first byte the file does not yield, the rest of the image stays 0, and
// the call that met the end reports ERR_READ.
TEST(Rle8, EndOfFileInsideTheStreamStopsConsuming)
{
    struct Case {
        const char* what;
        Bytes stream;
        Rows rows;
        int32_t consumed;
    };
    const Case cases[] = {
        {"after a run", {2, 4}, {row({4, 4, 0, 0})}, 2},
        {"after the count byte", {2}, {}, 1},
        {"inside an absolute run", {0, 4, 1, 2}, {row({1, 2, 0, 0})}, 4},
        {"before an odd run's pad byte", {0, 3, 1, 2, 3}, {row({1, 2, 3, 0})}, 5},
        {"inside a delta", {1, 6, 0, 2, 1}, {row({6, 0, 0, 0})}, 5},
        {"after an end of line", {1, 6, 0, 0}, {row({6, 0, 0, 0})}, 4},
    };
    for (const Case& c : cases) {
        for (size_t cache : READ_CACHE_SIZES) {
            SCOPED_TRACE(::testing::Message() << c.what << ", cache " << cache);
            ReadSession read(rleFile(8, 4, 3, c.stream), cache);
            ASSERT_EQ(read.start(), RESULT_OK);
            EXPECT_EQ(read.next(), ERR_READ);
            for (int32_t fileRow = 0; fileRow < 3; ++fileRow) {
                std::vector<uint8_t> expected(4, 0);
                if ((size_t)fileRow < c.rows.size())
                    expected = c.rows[fileRow];
                EXPECT_EQ(read.lineBytes(2 - fileRow, 4), expected) << "file row " << fileRow;
            }
            EXPECT_EQ(read.position(), (int32_t)PIXELS_AT + c.consumed);
            int64_t readCalls = read.file.stats().readCalls;
            EXPECT_EQ(read.next(), RESULT_OK) << "the image ends normally after the failed call";
            EXPECT_EQ(read.host.params.pixelData, nullptr);
            EXPECT_EQ(read.file.stats().readCalls, readCalls);
            read.finish();
            EXPECT_TRUE(read.host.clean());
        }
    }
}

TEST(Rle8, NoReadingPastTheEndOfFileEvenForATallImage)
{
    // 32767 rows and a stream of one run: every row after the end of the
    // file is left 0 without another read.
    ReadRun run = readBytes(rleFile(8, 1, 32767, {1, 5}), 0);
    EXPECT_EQ(run.report.result, ERR_READ);
    EXPECT_EQ(run.report.failedSelector, SEL_READ_CONTINUE);
    EXPECT_EQ(run.problem, "");
    EXPECT_LT(run.readCalls, 40) << "header, table, the run and one failed read";
}

TEST(Rle8, PositionCarriesOverFromChunkToChunk)
{
    // 4096-byte rows: 16 rows a chunk. A delta of 20 rows read in the first
    // chunk starts row 20 in the second; an end of bitmap read in the
    // second leaves the third all 0.
    Bytes stream = {1, 1, 0, 2, 3, 20, 2, 2, 0, 0, 1, 3, 0, 1};
    ReadRun run = readBytes(rleFile(8, 4096, 40, stream, TRAILER), 7);
    ASSERT_EQ(run.report.result, RESULT_OK);
    ASSERT_EQ(run.rowsPerChunk, 16);
    EXPECT_EQ(run.report.deliveringCalls, 3);
    auto pixel = [&](int32_t fileRow, int32_t x) { return run.image.row(39 - fileRow)[x]; };
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(0, 1), 0);
    for (int32_t fileRow = 1; fileRow < 20; ++fileRow)
        ASSERT_EQ(pixel(fileRow, 0), 0) << fileRow;
    EXPECT_EQ(pixel(20, 3), 0);
    EXPECT_EQ(pixel(20, 4), 2);
    EXPECT_EQ(pixel(20, 5), 2);
    EXPECT_EQ(pixel(21, 0), 3);
    for (int32_t fileRow = 22; fileRow < 40; ++fileRow)
        ASSERT_EQ(pixel(fileRow, 0), 0) << fileRow;
    EXPECT_EQ(run.position, (int32_t)PIXELS_AT + (int32_t)stream.size());
}

TEST(Rle8, DeltaOf255RowsFromRowZero)
{
    Bytes stream = {1, 5, 0, 2, 0, 255, 1, 6, 0, 1};
    ReadRun run = readBytes(rleFile(8, 2, 256, stream), 65536);
    ASSERT_EQ(run.report.result, RESULT_OK);
    auto fileRow = [&](int32_t i) { return std::vector<uint8_t>(run.image.row(255 - i), run.image.row(255 - i) + 2); };
    EXPECT_EQ(fileRow(0), row({5, 0}));
    for (int32_t i = 1; i < 255; ++i)
        ASSERT_EQ(fileRow(i), row({0, 0})) << i;
    EXPECT_EQ(fileRow(255), row({0, 6})) << "starts at the column the delta left";
}

// Runs of every length from every column, one case a row: each row moves
// to its column by a lead pixel and deltas, holds one run, then a one-pixel marker run that
// shows where the run left the column, then an end of line. The widths put
// the row's end at and off the line's end, so runs are cut by the width
// with and without padding after it and with fewer than eight bytes of the
// line left; the long runs reach 255 pixels.
enum class RunForm { ENCODED, ABSOLUTE };

struct RunSweep {
    uint16_t bitCount;
    RunForm form;
    int32_t width;
    std::vector<int32_t> columns;  // empty: every column from 0 to the width
    std::vector<int32_t> lengths;  // empty: every length from 1 to the width + 3
};

// The pixel a run gives at its i-th place, and the run's stream bytes.
uint8_t sweepPixel(const RunSweep& sweep, int32_t i)
{
    if (sweep.bitCount == 8)
        return sweep.form == RunForm::ENCODED ? 0x5C : (uint8_t)(i + 1);
    return sweep.form == RunForm::ENCODED ? (i % 2 == 0 ? 3 : 10) : (uint8_t)(i % 14 + 1);
}

Bytes sweepRun(const RunSweep& sweep, int32_t length)
{
    Bytes run;
    if (sweep.form == RunForm::ENCODED)
        return run.u8(length).u8(sweep.bitCount == 8 ? 0x5C : 0x3A);
    run.u8(0).u8(length);
    if (sweep.bitCount == 8) {
        for (int32_t i = 0; i < length; ++i)
            run.u8(sweepPixel(sweep, i));
        if (length % 2 != 0)
            run.u8(0xEE);
    } else {
        int32_t bytes = (length + 1) / 2;
        for (int32_t j = 0; j < bytes; ++j)
            run.u8(sweepPixel(sweep, 2 * j) << 4 | (2 * j + 1 < length ? sweepPixel(sweep, 2 * j + 1) : 0));
        if (bytes % 2 != 0)
            run.u8(0xEE);
    }
    return run;
}

void checkSweep(const RunSweep& sweep)
{
    const uint8_t marker = sweep.bitCount == 8 ? 0xAB : 15;
    std::vector<int32_t> columns = sweep.columns;
    for (int32_t x = 0; columns.empty() && x <= sweep.width; ++x)
        columns.push_back(x);
    std::vector<int32_t> lengths = sweep.lengths;
    for (int32_t n = 1; lengths.empty() && n <= sweep.width + 3; ++n)
        lengths.push_back(n);

    Bytes stream;
    Rows expected;
    for (int32_t column : columns) {
        for (int32_t length : lengths) {
            if (sweep.form == RunForm::ABSOLUTE && length < 3)
                continue;
            // A lead pixel at column 0 of the rows that start further on, so
            // that a store past the end of the line below would show.
            std::vector<uint8_t> pixels((size_t)sweep.width, 0);
            if (column > 0) {
                stream.u8(1).u8(sweep.bitCount == 8 ? marker : marker << 4);
                pixels[0] = marker;
            }
            for (int32_t moved = 1; moved < column; moved += 255)
                stream.u8(0).u8(2).u8(std::min(column - moved, 255)).u8(0);
            stream.append(sweepRun(sweep, length));
            stream.u8(1).u8(sweep.bitCount == 8 ? marker : marker << 4).u8(0).u8(0);
            for (int32_t i = 0; i < length && column + i < sweep.width; ++i)
                pixels[(size_t)(column + i)] = sweepPixel(sweep, i);
            if (column + length < sweep.width)
                pixels[(size_t)(column + length)] = marker;
            expected.push_back(pixels);
        }
    }
    // The last row's end of line ends the image: nothing after it is read.
    const int32_t height = (int32_t)expected.size();

    for (size_t cache : READ_CACHE_SIZES) {
        SCOPED_TRACE(::testing::Message() << "cache " << cache);
        ReadSession read(rleFile(sweep.bitCount, sweep.width, height, stream, TRAILER), cache);
        ASSERT_EQ(read.start(), RESULT_OK);
        for (;;) {
            ASSERT_EQ(read.next(), RESULT_OK);
            if (read.host.params.pixelData == nullptr)
                break;
            for (int32_t i = 0; i < read.host.params.areaBottom - read.host.params.areaTop; ++i) {
                int32_t fileRow = height - 1 - (read.host.params.areaTop + i);
                ASSERT_EQ(read.lineBytes(i, sweep.width), expected[(size_t)fileRow]) << "file row " << fileRow;
                for (int32_t x = sweep.width; x < read.state()->lineBytes; ++x)
                    ASSERT_EQ(read.line(i)[x], 0) << "padding of file row " << fileRow;
            }
        }
        EXPECT_EQ(read.position(), (int32_t)PIXELS_AT + (int32_t)stream.size());
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

const std::vector<int32_t> LONG_COLUMNS = {0, 1, 7, 8, 9, 45, 290, 291, 292, 293, 299, 300};
const std::vector<int32_t> LONG_LENGTHS = {1, 7, 8, 9, 10, 15, 16, 17, 100, 247, 248, 249, 254, 255};

TEST(Rle8, RunsOfEveryLengthFromEveryColumn)
{
    for (RunForm form : {RunForm::ENCODED, RunForm::ABSOLUTE}) {
        for (int32_t width : {13, 20, 37}) {
            SCOPED_TRACE(::testing::Message() << (form == RunForm::ENCODED ? "encoded" : "absolute") << ", width "
                                              << width);
            checkSweep({8, form, width, {}, {}});
        }
        SCOPED_TRACE(form == RunForm::ENCODED ? "long encoded" : "long absolute");
        checkSweep({8, form, 300, LONG_COLUMNS, LONG_LENGTHS});
    }
}

TEST(Rle4, RunsOfEveryLengthFromEveryColumn)
{
    for (RunForm form : {RunForm::ENCODED, RunForm::ABSOLUTE}) {
        for (int32_t width : {13, 20, 37}) {
            SCOPED_TRACE(::testing::Message() << (form == RunForm::ENCODED ? "encoded" : "absolute") << ", width "
                                              << width);
            checkSweep({4, form, width, {}, {}});
        }
        SCOPED_TRACE(form == RunForm::ENCODED ? "long encoded" : "long absolute");
        checkSweep({4, form, 301, LONG_COLUMNS, LONG_LENGTHS});
    }
}

TEST(Rle4, RunsAndEscapes)
{
    checkCases({
        {"encoded run 5 of 0x3A", 4, 5, 1, {5, 0x3A, 0, 1}, {row({3, 10, 3, 10, 3})}, 4, RESULT_OK},
        {"encoded run 3 of 0x12", 4, 4, 1, {3, 0x12, 0, 1}, {row({1, 2, 1, 0})}, 4, RESULT_OK},
        {"two runs restart at the high nibble", 4, 4, 1, {1, 0x12, 3, 0x34, 0, 1}, {row({1, 3, 4, 3})}, 6,
         RESULT_OK},
        {"absolute 3: 2 bytes, no pad", 4, 3, 1, {0, 3, 0x12, 0x30, 0, 1}, {row({1, 2, 3})}, 6, RESULT_OK},
        {"absolute 5: 3 bytes and a pad", 4, 5, 1, {0, 5, 0x12, 0x34, 0x50, 0xEE, 0, 1}, {row({1, 2, 3, 4, 5})}, 8,
         RESULT_OK},
        {"absolute 6: 3 bytes and a pad", 4, 6, 1, {0, 6, 0x12, 0x34, 0x56, 0xEE, 0, 1},
         {row({1, 2, 3, 4, 5, 6})}, 8, RESULT_OK},
        {"absolute 7: 4 bytes, no pad", 4, 7, 1, {0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1},
         {row({1, 2, 3, 4, 5, 6, 7})}, 8, RESULT_OK},
        {"absolute 8: 4 bytes, no pad", 4, 8, 1, {0, 8, 0x12, 0x34, 0x56, 0x78, 0, 1},
         {row({1, 2, 3, 4, 5, 6, 7, 8})}, 8, RESULT_OK},
        {"end of line, delta and end of bitmap", 4, 4, 3, {2, 0x11, 0, 0, 0, 2, 2, 1, 1, 0xF0, 0, 1},
         {row({1, 1, 0, 0}), {}, row({0, 0, 15, 0})}, 12, RESULT_OK},
        {"encoded run past the row end", 4, 3, 2, {9, 0x12, 0, 0, 1, 0x50, 0, 1}, {row({1, 2, 1}), row({5, 0, 0})},
         8, RESULT_OK},
        {"absolute run past the row end", 4, 3, 2, {0, 9, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xEE, 0, 0, 1, 0x70, 0, 1},
         {row({1, 2, 3}), row({7, 0, 0})}, 14, RESULT_OK},
    });
}

TEST(Rle4, EndOfFileInsideAnAbsoluteRun)
{
    ReadSession read(rleFile(4, 6, 2, {0, 6, 0x12}), 0);
    ASSERT_EQ(read.start(), RESULT_OK);
    EXPECT_EQ(read.next(), ERR_READ);
    EXPECT_EQ(read.lineBytes(1, 6), row({1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(read.lineBytes(0, 6), row({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read.position(), (int32_t)PIXELS_AT + 3);
    read.finish();
}

TEST(Rle4, ValuesBecomeGrayLevelsWithoutAColourTable)
{
    // A record the host holds, with colorsUsed 0; the stream at offset 10:
    // a run of 3 of 0x12, a run of 1 of 0xF0, end of bitmap.
    Bytes file = Bytes().text("XX").fill(8, 0xEE).u8(3).u8(0x12).u8(1).u8(0xF0).u8(0).u8(1);
    ReadSession read(file);
    FormatInfo* info = read.host.makeFormatInfo();
    info->width = 4;
    info->height = 1;
    info->bitCount = 4;
    info->compression = 2;
    info->colorsUsed = 0;
    info->bitsOffset = 10;
    ASSERT_EQ(read.start(), RESULT_OK);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.lineBytes(0, 4), row({17, 34, 17, 255}));
    read.finish();
}

}  // namespace
}  // namespace zqtest
