// Read continue and read finish: chunks bottom first, the rows each kind of
// file gives, cancel, progress, short files, and the buffers given back.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "read_session.h"
#include "support/read_runs.h"

namespace zqtest {
namespace {

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

int entriesFor(const FileKind& kind)
{
    return kind.bitCount == 1 ? 2 : kind.bitCount == 4 ? 16 : 256;
}

// The rectangles of an uninterrupted read: bottom chunk first, the last
// one holding what is left.
std::vector<std::pair<int16_t, int16_t>> expectedAreas(int32_t rows, int32_t rowsPerChunk)
{
    std::vector<std::pair<int16_t, int16_t>> areas;
    for (int32_t bottom = rows; bottom > 0; bottom -= rowsPerChunk)
        areas.emplace_back((int16_t)std::max(0, bottom - rowsPerChunk), (int16_t)bottom);
    return areas;
}

// Every kind of file, in one chunk and in several, at every cache size:
// the picture arrives whole, in ceil(rows / rowsPerChunk) delivering calls
// and one more that ends the sequence.
TEST(ReadRows, EveryKindOfFileArrivesWholeChunkByChunk)
{
    struct Size {
        int32_t width, height;
    };
    // 2000 pixels wide: 8-bit rows of 2000 bytes, 32 rows a chunk, so 70
    // rows make three chunks with 6 rows in the last; 24-bit rows of 6000
    // bytes, 10 rows a chunk. 16000 pixels wide: 1-bit rows of 2000 bytes,
    // 24-bit rows of 48000 bytes, one a chunk.
    const Size sizes[] = {{13, 5}, {2000, 70}, {16000, 40}, {1, 1}};
    for (const FileKind& kind : everyFileKind()) {
        for (const Size& size : sizes) {
            IndexedPicture picture = patternPicture(size.width, size.height, entriesFor(kind));
            Bytes file = fileOf(picture, kind);
            for (size_t cache : READ_CACHE_SIZES) {
                // Large pictures: cache 0 already makes every read a system
                // call, and the widest is read through a cache only.
                if ((size.height > 5 && cache == 1) || (size.width > 2000 && cache == 0))
                    continue;
                SCOPED_TRACE(::testing::Message() << kind.name << " " << size.width << "x" << size.height
                                                  << ", cache " << cache);
                ReadRun run = readBytes(file, cache);
                ASSERT_EQ(run.report.result, RESULT_OK);
                EXPECT_EQ(run.problem, "");
                EXPECT_EQ(firstDifference(renderRgb(run.image), rgbOf(picture)), "");
                ASSERT_GT(run.rowsPerChunk, 0);
                EXPECT_EQ(run.report.deliveringCalls, chunksFor(size.height, run.rowsPerChunk));
                EXPECT_EQ(run.report.continueCalls, run.report.deliveringCalls + 1);
                EXPECT_EQ(run.report.areas, expectedAreas(size.height, run.rowsPerChunk));
            }
        }
    }
}

TEST(ReadRows, TopDownFileGivesTheSameCallsAsBottomUp)
{
    IndexedPicture picture = patternPicture(2000, 70, 256);
    ReadRun bottomUp = readBytes(fileOf(picture, {"8-bit", 8, 0, false, false}), 65536);
    ReadRun topDown = readBytes(fileOf(picture, {"top-down 8-bit", 8, 0, false, true}), 65536);
    ASSERT_EQ(topDown.report.result, RESULT_OK);
    EXPECT_EQ(topDown.image.pixels, bottomUp.image.pixels);
    EXPECT_EQ(topDown.report.areas, bottomUp.report.areas);
    EXPECT_EQ(topDown.rowsPerChunk, bottomUp.rowsPerChunk);
}

TEST(ReadRows, EndOfImageCallSetsNothingButTheEmptyRectangle)
{
    // 4-byte rows and 16384 rows: exactly one full chunk.
    BmpSpec spec;
    spec.bitCount = 8;
    spec.width = 4;
    spec.height = 16384;
    spec.clrUsed = 2;
    spec.palette = {WHITE, BLACK};
    spec.pixels.fill(4 * 16384, 1);
    ReadSession read(buildBmp(spec));
    ASSERT_EQ(read.start(), RESULT_OK);
    ASSERT_EQ(read.state()->rowsPerChunk, 16384);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.host.params.areaTop, 0);
    EXPECT_EQ(read.host.params.areaBottom, 16384);
    int64_t cancels = read.host.services.checkCancelCalls;
    size_t reports = read.host.services.progressReports.size();
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.host.params.pixelData, nullptr);
    EXPECT_EQ(read.host.params.areaTop, 0);
    EXPECT_EQ(read.host.params.areaBottom, 0);
    EXPECT_EQ(read.host.services.checkCancelCalls, cancels);
    EXPECT_EQ(read.host.services.progressReports.size(), reports);
    read.finish();
    EXPECT_TRUE(read.host.clean());
}

TEST(ReadRows, HeightZeroDeliversNothing)
{
    BmpSpec spec;
    spec.bitCount = 24;
    spec.width = 3;
    spec.height = 0;
    ReadRun run = readBytes(buildBmp(spec), 65536);
    EXPECT_EQ(run.report.result, RESULT_OK);
    EXPECT_EQ(run.report.deliveringCalls, 0);
    EXPECT_EQ(run.report.continueCalls, 1);
    EXPECT_EQ(run.problem, "");
}

TEST(ReadRows, LastChunkFillsItsLinesLastLineFirst)
{
    // 8-bit rows of 2000 bytes: 32 rows a chunk; 35 rows leave 3 for the
    // second chunk. Each row's first pixel is its file row number.
    BmpSpec spec;
    spec.bitCount = 8;
    spec.width = 2000;
    spec.height = 35;
    spec.clrUsed = 2;
    spec.palette = {WHITE, BLACK};
    for (int fileRow = 0; fileRow < 35; ++fileRow)
        spec.pixels.u8(fileRow).fill(1999, 0);
    ReadSession read(buildBmp(spec));
    ASSERT_EQ(read.start(), RESULT_OK);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.host.params.areaTop, 3);
    EXPECT_EQ(read.host.params.areaBottom, 35);
    EXPECT_EQ(read.line(31)[0], 0) << "file row 0 is the image's last row";
    EXPECT_EQ(read.line(0)[0], 31);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.host.params.areaTop, 0);
    EXPECT_EQ(read.host.params.areaBottom, 3);
    EXPECT_EQ(read.line(2)[0], 32);
    EXPECT_EQ(read.line(0)[0], 34);
    read.finish();
}

TEST(ReadRows, ProgressCountsEveryRowOfTheImage)
{
    IndexedPicture picture = patternPicture(2000, 70, 256);
    TestHost host;
    OpenFile file = OpenFile::inMemory(fileOf(picture, {"8-bit", 8, 0, false, false}));
    zq::Image image;
    ASSERT_EQ(host.read(file.handle16(), image).result, RESULT_OK);
    ASSERT_EQ(host.services.progressReports.size(), 70u);
    for (int32_t i = 0; i < 70; ++i)
        EXPECT_EQ(host.services.progressReports[i], std::make_pair(i + 1, 70));
    EXPECT_EQ(host.services.checkCancelCalls, 70);
}

TEST(ReadRows, CancelStopsBeforeTheRowAndKeepsTheBuffer)
{
    struct Case {
        const char* what;
        std::deque<int16_t> answers;
        int16_t rowsDone;
    };
    const Case cases[] = {
        {"before the first row", {1}, 0},
        {"before the third row", {0, 0, 1}, 2},
        {"only the low 8 bits count", {0x100, 0x200, 0x0101}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexedPicture picture = patternPicture(6, 4, 256);
        ReadSession read(fileOf(picture, {"8-bit", 8, 0, false, false}));
        ASSERT_EQ(read.start(), RESULT_OK);
        std::vector<uint8_t> before = read.lineBytes(0, 4 * 8);
        void* buffer = read.host.params.pixelData;
        read.host.scriptCancel(c.answers);
        EXPECT_EQ(read.next(), RESULT_CANCELED);
        EXPECT_EQ(read.state()->rowsDone, c.rowsDone);
        EXPECT_EQ(read.host.params.pixelData, buffer);
        EXPECT_EQ(read.host.params.areaTop, 0) << "the rectangle is set for the whole chunk";
        EXPECT_EQ(read.host.params.areaBottom, 4);
        EXPECT_EQ(read.host.services.progressReports.size(), (size_t)c.rowsDone);
        if (c.rowsDone == 0) {
            EXPECT_EQ(read.lineBytes(0, 4 * 8), before) << "no line is filled";
        }
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

TEST(ReadRows, OneBitInversionComplementsThePaddingToo)
{
    BmpSpec spec;
    spec.bitCount = 1;
    spec.width = 1;
    spec.clrUsed = 2;
    spec.palette = {BLACK, WHITE};  // bit value 1 is the brighter: rows are complemented
    spec.pixels = {0x80, 0x00, 0x12, 0x34};  // the pixel (bit 1, white) and three padding bytes
    ReadSession read(buildBmp(spec));
    ASSERT_EQ(read.start(), RESULT_OK);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.lineBytes(0, 4), (std::vector<uint8_t>{0x7F, 0xFF, 0xED, 0xCB}));
    read.finish();
}

TEST(ReadRows, FourBitRowsExpandToOnePixelAByte)
{
    BmpSpec spec;
    spec.bitCount = 4;
    spec.width = 5;  // a line of 8 values from a packed row of 4 bytes
    spec.clrUsed = 16;
    spec.palette = rampPalette(16);
    spec.pixels = {0x12, 0x34, 0x5A, 0xBC};  // 5 pixels, then padding nibbles A, B, C
    ReadSession read(buildBmp(spec));
    ASSERT_EQ(read.start(), RESULT_OK);
    ASSERT_EQ(read.next(), RESULT_OK);
    EXPECT_EQ(read.lineBytes(0, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 10, 11, 12}));
    EXPECT_EQ(read.position(), (int32_t)read.info()->bitsOffset + 4);
    read.finish();
}

// Every byte value expands to its two nibbles, high first: as palette
// indices with the file's own colour table, as gray levels in steps of 17
// for a record without one. Rows of 60 pixels expand 30 bytes: a group of
// 16 bytes the expansion takes at once, then 14 it takes pair by pair; over
// 19 rows every value comes in both parts.
TEST(ReadRows, FourBitRowsExpandEveryByteValue)
{
    const int32_t width = 60, height = 19;
    const int32_t fileRowBytes = 32;  // 30 bytes of pixels, 2 of padding
    auto packedByte = [](int32_t fileRow, int32_t j) {
        return (uint8_t)(j < 16 ? fileRow * 16 + j : fileRow * 14 + j - 16);
    };
    std::vector<uint8_t> pixels;
    for (int32_t fileRow = 0; fileRow < height; ++fileRow)
        for (int32_t j = 0; j < fileRowBytes; ++j)
            pixels.push_back(packedByte(fileRow, j));
    for (uint32_t colorsUsed : {16u, 0u}) {
        SCOPED_TRACE(::testing::Message() << "colorsUsed " << colorsUsed);
        const int scale = colorsUsed == 0 ? 17 : 1;
        std::vector<uint8_t> file;
        if (colorsUsed != 0) {
            BmpSpec spec;
            spec.bitCount = 4;
            spec.width = width;
            spec.height = height;
            spec.clrUsed = 16;
            spec.palette = rampPalette(16);
            spec.pixels.append(pixels);
            file = buildBmp(spec);
        } else {
            file = Bytes().text("XX").fill(118, 0xEE).append(pixels);  // the rows at offset 120
        }
        ReadSession read(file);
        if (colorsUsed == 0) {
            // A record the host holds: no colour table, so gray levels.
            FormatInfo* info = read.host.makeFormatInfo();
            info->width = width;
            info->height = height;
            info->bitCount = 4;
            info->colorsUsed = 0;
            info->bitsOffset = 120;
        }
        ASSERT_EQ(read.start(), RESULT_OK);
        ASSERT_EQ(read.next(), RESULT_OK);
        for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
            std::vector<uint8_t> expected;
            for (int32_t j = 0; j < width / 2; ++j) {
                expected.push_back((uint8_t)((packedByte(fileRow, j) >> 4) * scale));
                expected.push_back((uint8_t)((packedByte(fileRow, j) & 15) * scale));
            }
            EXPECT_EQ(read.lineBytes(height - 1 - fileRow, width), expected) << "file row " << fileRow;
        }
        read.finish();
    }
}

TEST(ReadRows, ShortFileReportsErrReadAndStillCountsEveryRow)
{
    // Three 8-bit rows of 4 bytes; the file ends after the first row and
    // one byte of the second.
    BmpSpec spec;
    spec.bitCount = 8;
    spec.width = 4;
    spec.height = 3;
    spec.clrUsed = 2;
    spec.palette = {WHITE, BLACK};
    spec.pixels = {1, 1, 1, 1, 1};
    for (size_t cache : READ_CACHE_SIZES) {
        SCOPED_TRACE(cache);
        ReadSession read(buildBmp(spec), cache);
        ASSERT_EQ(read.start(), RESULT_OK);
        EXPECT_EQ(read.next(), ERR_READ);
        EXPECT_EQ(read.state()->rowsDone, 3);
        EXPECT_EQ(read.host.services.progressReports.size(), 3u);
        EXPECT_EQ(read.lineBytes(2, 4), (std::vector<uint8_t>{1, 1, 1, 1}));
        EXPECT_EQ(read.lineBytes(1, 4), (std::vector<uint8_t>{1, 0, 0, 0})) << "what was read, then 0";
        EXPECT_EQ(read.lineBytes(0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

TEST(ReadRows, FinishGivesBackBothBuffersAndMayRunTwice)
{
    IndexedPicture picture = patternPicture(5, 2, 16);
    ReadSession read(fileOf(picture, {"4-bit", 4, 0, false, false}));
    ASSERT_EQ(read.start(), RESULT_OK);
    EXPECT_EQ(read.host.services.buffersOutstanding(), 2u);
    EXPECT_EQ(read.finish(), RESULT_OK);
    EXPECT_EQ(read.host.params.pixelData, nullptr);
    EXPECT_EQ(read.host.services.buffersOutstanding(), 0u);
    read.host.params.pixelData = &read;
    EXPECT_EQ(read.finish(), RESULT_OK);
    EXPECT_EQ(read.host.params.pixelData, nullptr);
    EXPECT_TRUE(read.host.clean());
}

}  // namespace
}  // namespace zqtest
