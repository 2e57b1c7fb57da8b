// Row writing and write finish: the chunks asked for, the rows in the file,
// 4-bit packing and its fill, the padding and final length, cancel, and
// short writes at every step.
#include <cstring>

#include <gtest/gtest.h>

#include "support/bmp_decode.h"
#include "support/bytes.h"
#include "support/save_runs.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

std::vector<std::pair<int16_t, int16_t>> areasAsked(const SaveRun& run, int16_t startSelector,
                                                    int16_t continueSelector)
{
    std::vector<std::pair<int16_t, int16_t>> areas;
    for (const SaveCall& call : run.calls)
        if ((call.selector == startSelector || call.selector == continueSelector) && call.pixelData)
            areas.emplace_back(call.areaTop, call.areaBottom);
    return areas;
}

uint32_t u32At(const std::vector<uint8_t>& file, size_t offset)
{
    return (uint32_t)file[offset] | (uint32_t)file[offset + 1] << 8 | (uint32_t)file[offset + 2] << 16 |
           (uint32_t)file[offset + 3] << 24;
}

struct ChunkCase {
    const char* name;
    int16_t mode;
    int32_t width, height;
    SaveChoice choice;
    int32_t lineBytes;
    int32_t rowsPerChunk;
    int32_t bufferBytes;
};

TEST(RowWriting, ChunksRunFromTheBottomOfTheImage)
{
    const ChunkCase cases[] = {
        // what it shows                  mode        size        choice            line  rows  buffer
        {"one chunk of 100 RGB rows", MODE_RGB, 100, 100, {false, 24, false}, 300, 100, 30000},
        {"65 gray rows of 1000 bytes", MODE_GRAY, 1000, 1000, {false, 8, false}, 1000, 65, 65000},
        {"a chunk of exactly 65536 bytes", MODE_INDEXED, 256, 300, {false, 8, false}, 256, 256, 65536},
        {"4-bit rows are a byte a pixel", MODE_INDEXED, 9, 3, {false, 4, false}, 12, 3, 36},
        {"one 24-bit row of 65532 bytes a chunk", MODE_RGB, 21844, 2, {false, 24, false}, 65532, 1, 65532},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        zq::Image image = makeTestImage(c.mode, c.width, c.height, 7, 200);
        SaveRun run = saveWithChoice(image, c.choice);
        ASSERT_EQ(run.report.result, RESULT_OK);
        ASSERT_EQ(run.problem, "");
        EXPECT_EQ(run.rowsPerChunk, c.rowsPerChunk);
        ASSERT_FALSE(run.allocateSizes.empty());
        EXPECT_EQ(run.allocateSizes[0], c.bufferBytes);

        std::vector<std::pair<int16_t, int16_t>> expected;
        for (int32_t bottom = c.height; bottom > 0; bottom -= c.rowsPerChunk)
            expected.emplace_back((int16_t)std::max(0, bottom - c.rowsPerChunk), (int16_t)bottom);
        EXPECT_EQ(areasAsked(run, SEL_WRITE_START, SEL_WRITE_CONTINUE), expected);
        for (const SaveCall& call : run.calls) {
            if (call.selector == SEL_WRITE_START) {
                EXPECT_EQ(call.lineStride, c.lineBytes);
            }
        }

        // Progress runs 1 to height over the write.
        ASSERT_EQ(run.progress.size(), (size_t)c.height);
        EXPECT_EQ(run.progress.front(), std::make_pair(1, c.height));
        EXPECT_EQ(run.progress.back(), std::make_pair(c.height, c.height));

        DecodedBmp decoded = decodeBmp(run.file);
        ASSERT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
    }
}

// 4-bit uncompressed rows: pairs of pixels make a byte, high nibble first;
// a buffer value of 16 or more is written as the first black entry, and the
// nibbles after the last pixel are 0.
TEST(RowWriting, FourBitRowsArePacked)
{
    zq::Image image = zq::makeImage(MODE_INDEXED, 5, 1);
    setTestPalette(image, 5, 1);
    // Black at 3, white at 4, black after: five entries, first black 3.
    image.red[0] = 10;
    image.green[0] = image.blue[0] = 20;
    image.red[1] = image.green[1] = image.blue[1] = 30;
    image.red[3] = image.green[3] = image.blue[3] = 0;
    image.red[4] = image.green[4] = image.blue[4] = 255;
    uint8_t pixels[] = {1, 2, 200, 4, 16};
    std::memcpy(image.row(0), pixels, 5);
    SaveRun run = saveWithChoice(image, {false, 4, false});
    ASSERT_EQ(run.report.result, RESULT_OK);
    ASSERT_EQ(run.file.size(), 80u);  // 54 + 5 entries of 4 bytes + one row of 4, padded
    std::vector<uint8_t> row(run.file.begin() + 74, run.file.begin() + 78);
    EXPECT_EQ(row, (std::vector<uint8_t>{0x12, 0x34, 0x30, 0x00}));
}

// A gray image saved at 4 bits keeps the high nibble of every level.
TEST(RowWriting, FourBitGrayRowsKeepTheHighNibble)
{
    zq::Image image = zq::makeImage(MODE_GRAY, 3, 1);
    uint8_t levels[] = {0x1F, 0xE0, 0xFF};
    std::memcpy(image.row(0), levels, 3);
    SaveRun plain = saveWithChoice(image, {false, 4, false});
    ASSERT_EQ(plain.report.result, RESULT_OK);
    EXPECT_EQ(std::vector<uint8_t>(plain.file.begin() + 118, plain.file.begin() + 122),
              (std::vector<uint8_t>{0x1E, 0xF0, 0, 0}));
    SaveRun compressed = saveWithChoice(image, {false, 4, true});
    ASSERT_EQ(compressed.report.result, RESULT_OK);
    // Width 3 from column 0: evened with the padding, which the host keeps 0.
    EXPECT_EQ(std::vector<uint8_t>(compressed.file.begin() + 118, compressed.file.end()),
              (std::vector<uint8_t>{2, 0x1E, 2, 0xF0, 0, 1}));
    EXPECT_EQ(compressed.report.estimate, 118 + 6);
}

// Every pixel value at widths that end on and off the groups the packing
// takes at once: an index of 16 or more becomes the first black entry
// (here 5), a gray level keeps its high nibble, the nibble after an odd
// width and the row's padding are 0.
TEST(RowWriting, FourBitRowsOfEveryValueAtManyWidths)
{
    const int32_t widths[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 100, 512, 515};
    for (int16_t mode : {MODE_INDEXED, MODE_GRAY}) {
        for (int32_t width : widths) {
            SCOPED_TRACE(::testing::Message() << (mode == MODE_GRAY ? "gray" : "indexed") << ", width " << width);
            const int32_t height = 2;
            zq::Image image = zq::makeImage(mode, width, height);
            if (mode == MODE_INDEXED) {
                setTestPalette(image, 16, 3);
                image.red[0] = 10;  // entry 0 is not black, so the fill shows
                image.red[5] = image.green[5] = image.blue[5] = 0;
            }
            auto pixel = [](int32_t x, int32_t y) { return (uint8_t)(x * 37 + y * 101 + 3); };
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    image.row(y)[x] = pixel(x, y);
            SaveRun run = saveWithChoice(image, {false, 4, false});
            ASSERT_EQ(run.report.result, RESULT_OK);

            const size_t rowBytes = (size_t)(((width * 4 + 31) >> 3) & ~3);
            const size_t bitsAt = u32At(run.file, 10);
            ASSERT_GE(run.file.size(), bitsAt + rowBytes * height);
            for (int32_t y = 0; y < height; ++y) {
                std::vector<uint8_t> expected(rowBytes, 0);
                for (int32_t x = 0; x < width; ++x) {
                    uint8_t value = pixel(x, y);
                    uint8_t nibble = mode == MODE_GRAY ? (uint8_t)(value >> 4) : value < 16 ? value : 5;
                    expected[(size_t)x / 2] |= (uint8_t)(x % 2 == 0 ? nibble << 4 : nibble);
                }
                size_t fileRow = bitsAt + rowBytes * (size_t)(height - 1 - y);
                EXPECT_EQ(std::vector<uint8_t>(run.file.begin() + fileRow, run.file.begin() + fileRow + rowBytes),
                          expected)
                    << "image row " << y;
            }
        }
    }
}

TEST(RowWriting, FinishPadsToFourBytesAndStatesTheLength)
{
    // 24 bits, one pixel wide: rows of 4 bytes end at 54 + 4h, 2 short of
    // a multiple of 4.
    zq::Image rgb = makeTestImage(MODE_RGB, 1, 5, 3);
    SaveRun run = saveWithChoice(rgb, {false, 24, false});
    ASSERT_EQ(run.report.result, RESULT_OK);
    EXPECT_EQ(run.report.estimate, 54 + 4 * 5);
    ASSERT_EQ(run.file.size(), 56u + 4 * 5);
    EXPECT_EQ(u32At(run.file, 2), 56u + 4 * 5);
    EXPECT_EQ(run.file[74], 0);
    EXPECT_EQ(run.file[75], 0);

    // RLE8: the end of bitmap after the last row, then zeros.
    zq::Image gray = zq::makeImage(MODE_GRAY, 3, 1);
    gray.row(0)[0] = 9;
    run = saveWithChoice(gray, {false, 8, true});
    ASSERT_EQ(run.report.result, RESULT_OK);
    EXPECT_EQ(std::vector<uint8_t>(run.file.begin() + 1078, run.file.end()),
              (std::vector<uint8_t>{1, 9, 0, 1, 0, 0}));
    EXPECT_EQ(run.report.estimate, 1078 + 4);
    EXPECT_EQ(u32At(run.file, 2), 1084u);
}

// Cancel before the first row of the second chunk: the first chunk's rows
// are in the file, which is still closed and states its length.
TEST(RowWriting, CancelStopsAtTheRowAsked)
{
    zq::Image image = makeTestImage(MODE_GRAY, 1000, 100, 5);
    SaveFaults faults;
    faults.cancels.assign(65, 0);
    faults.cancels.push_back(1);
    SaveRun run = saveWithChoice(image, {false, 8, false}, faults);
    EXPECT_EQ(run.report.result, RESULT_CANCELED);
    EXPECT_EQ(run.report.failedSelector, SEL_WRITE_CONTINUE);
    EXPECT_EQ(run.problem, "");
    EXPECT_EQ(run.checkCancelCalls, 66);
    EXPECT_EQ(run.progress.size(), 65u);
    ASSERT_EQ(run.file.size(), 1078u + 65 * 1000 + 2);
    EXPECT_EQ(u32At(run.file, 2), (uint32_t)run.file.size());
    for (int32_t fileRow = 0; fileRow < 65; ++fileRow) {
        const uint8_t* written = run.file.data() + 1078 + (size_t)fileRow * 1000;
        ASSERT_TRUE(std::equal(written, written + 1000, image.row(99 - fileRow))) << "row " << fileRow;
    }
}

// Only the low 8 bits of the host's answer count.
TEST(RowWriting, CancelAnswerIsTestedInItsLowByte)
{
    zq::Image image = makeTestImage(MODE_GRAY, 8, 4, 5);
    SaveFaults faults;
    faults.cancels = {0x100, 0x200, 0x7F00, 0x100};
    SaveRun run = saveWithChoice(image, {false, 8, false}, faults);
    EXPECT_EQ(run.report.result, RESULT_OK);
    EXPECT_EQ(run.progress.size(), 4u);
}

struct ShortWriteCase {
    const char* name;
    int16_t mode;
    SaveChoice choice;
    int64_t budget;          // bytes the file takes
    int16_t failedSelector;  // the call that reports ERR_WRITE
};

// A short write anywhere gives ERR_WRITE from the call it happened in; the
// rest of that step still runs, write finish still runs and every buffer
// goes back.
TEST(RowWriting, ShortWritesAtEveryStep)
{
    const int32_t width = 10, height = 6;
    const ShortWriteCase cases[] = {
        // what it shows                   mode          choice              budget  failed in
        {"in the file header", MODE_GRAY, {false, 8, false}, 5, SEL_WRITE_START},
        {"in the info header", MODE_RGB, {true, 24, false}, 20, SEL_WRITE_START},
        {"in the colour table", MODE_GRAY, {false, 8, false}, 600, SEL_WRITE_START},
        {"in the rows", MODE_GRAY, {false, 8, false}, 1078 + 25, SEL_WRITE_CONTINUE},
        {"in a packed 4-bit row", MODE_INDEXED, {false, 4, false}, 54 + 64 + 9, SEL_WRITE_CONTINUE},
        {"in an RLE8 row", MODE_INDEXED, {false, 8, true}, 54 + 64 + 3, SEL_WRITE_CONTINUE},
        {"in an RLE4 row", MODE_INDEXED, {false, 4, true}, 54 + 64 + 3, SEL_WRITE_CONTINUE},
    };
    for (const ShortWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        zq::Image image = makeTestImage(c.mode, width, height, 11, 16);
        for (int32_t x = 0; x < width; ++x)
            image.row(height - 1)[x] = (uint8_t)(1 + x % 5);  // the first row written is not all zero
        SaveFaults faults;
        faults.writeBudget = c.budget;
        SaveRun run = saveWithChoice(image, c.choice, faults);
        EXPECT_EQ(run.report.result, ERR_WRITE);
        EXPECT_EQ(run.report.failedSelector, c.failedSelector);
        EXPECT_EQ(run.problem, "") << "a buffer was left or a service misused";
        EXPECT_EQ(run.calls.back().selector, SEL_WRITE_FINISH);
        EXPECT_EQ(run.file.size(), (size_t)c.budget);
        if (c.failedSelector == SEL_WRITE_START) {
            // Write start stops before it asks for buffers or rows.
            for (const SaveCall& call : run.calls) {
                if (call.selector == SEL_WRITE_START) {
                    EXPECT_FALSE(call.pixelData);
                }
            }
        } else {
            // The chunk's remaining rows were still walked.
            EXPECT_EQ(run.progress.size() % height, 0u);
            EXPECT_GE(run.progress.size(), (size_t)height);
        }
    }
}

// The end of bitmap coming up short makes write finish report ERR_WRITE;
// it still gives the buffers back.
TEST(RowWriting, ShortWriteInFinish)
{
    zq::Image gray = zq::makeImage(MODE_GRAY, 3, 1);
    gray.row(0)[0] = 9;
    SaveFaults faults;
    faults.writeBudget = 1078 + 2 + 1;  // the row, then half the escape
    SaveRun run = saveWithChoice(gray, {false, 8, true}, faults);
    EXPECT_EQ(run.report.result, ERR_WRITE);
    EXPECT_EQ(run.report.failedSelector, SEL_WRITE_FINISH);
    EXPECT_EQ(run.problem, "");
}

}  // namespace
}  // namespace zqtest
