// The size estimate: set at once for uncompressed layouts, measured by the
// encoders for RLE layouts, equal to the file before its padding, and what
// happens when its buffer cannot be had.
#include <gtest/gtest.h>

#include "support/bmp_decode.h"
#include "support/save_runs.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

struct EstimateCase {
    const char* name;
    int16_t mode;
    int32_t width, height;
    SaveChoice choice;
    int32_t estimate;
    size_t fileBytes;
};

TEST(SizeEstimate, MatchesTheFileBeforeItsPadding)
{
    const EstimateCase cases[] = {
        // what it shows                 mode         size      choice            estimate   file
        {"100 x 100 RGB", MODE_RGB, 100, 100, {false, 24, false}, 54 + 300 * 100, 54 + 300 * 100 + 2},
        {"32 x 10 bitmap", MODE_BITMAP, 32, 10, {false, 1, false}, 62 + 4 * 10, 104},
        {"32 x 10 bitmap, OS/2", MODE_BITMAP, 32, 10, {true, 1, false}, 32 + 4 * 10, 72},
        {"all-zero RLE8 gray", MODE_GRAY, 50, 20, {false, 8, true}, 1078 + 2, 1080},
        {"all-zero RLE4 gray", MODE_GRAY, 51, 20, {false, 4, true}, 118 + 2, 120},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        zq::Image image = c.mode == MODE_GRAY ? zq::makeImage(c.mode, c.width, c.height)
                                              : makeTestImage(c.mode, c.width, c.height, 2);
        SaveRun run = saveWithChoice(image, c.choice);
        ASSERT_EQ(run.report.result, RESULT_OK);
        EXPECT_EQ(run.report.estimate, c.estimate);
        EXPECT_EQ(run.file.size(), c.fileBytes);
    }
}

// An uncompressed layout asks for no rows during the estimate; an RLE
// layout asks for the whole image, chunk by chunk as the write does.
TEST(SizeEstimate, RowsAskedOnlyForRleLayouts)
{
    zq::Image image = makeTestImage(MODE_GRAY, 1000, 150, 4);
    SaveRun plain = saveWithChoice(image, {false, 8, false});
    EXPECT_EQ(plain.report.estimateRowsAsked, 0);
    SaveRun compressed = saveWithChoice(image, {false, 8, true});
    EXPECT_EQ(compressed.report.estimateRowsAsked, 150);
    EXPECT_EQ(compressed.report.writeRowsAsked, 150);
    std::vector<std::pair<int16_t, int16_t>> estimateAreas, writeAreas;
    for (const SaveCall& call : compressed.calls) {
        if (!call.pixelData)
            continue;
        if (call.selector == SEL_ESTIMATE_START || call.selector == SEL_ESTIMATE_CONTINUE)
            estimateAreas.emplace_back(call.areaTop, call.areaBottom);
        if (call.selector == SEL_WRITE_START || call.selector == SEL_WRITE_CONTINUE)
            writeAreas.emplace_back(call.areaTop, call.areaBottom);
    }
    EXPECT_EQ(estimateAreas, writeAreas);
    EXPECT_EQ(estimateAreas.front(), std::make_pair((int16_t)85, (int16_t)150));
}

// The estimate cannot be cancelled: checkCancel is not asked, and the
// write that follows is the first to stop.
TEST(SizeEstimate, IsNotCancelled)
{
    zq::Image image = makeTestImage(MODE_INDEXED, 40, 30, 6, 12);
    SaveFaults faults;
    faults.cancels.assign(10, 1);
    SaveRun run = saveWithChoice(image, {false, 4, true}, faults);
    EXPECT_GT(run.report.estimate, 0);
    EXPECT_EQ(run.report.estimateRowsAsked, 30);
    EXPECT_EQ(run.report.result, RESULT_CANCELED);
    EXPECT_EQ(run.report.failedSelector, SEL_WRITE_CONTINUE);
    EXPECT_EQ(run.checkCancelCalls, 1);
}

// A failed allocation in an RLE estimate: the host's code, no rows asked,
// and an estimate of bitsOffset + 2 should the host still finish.
TEST(SizeEstimate, AllocationFailureAsksForNoRows)
{
    zq::Image image = makeTestImage(MODE_INDEXED, 40, 30, 6, 12);
    SaveFaults faults;
    faults.failAllocateAt = 0;
    faults.allocateFailureCode = -1234;
    SaveRun run = saveWithChoice(image, {false, 8, true}, faults);
    EXPECT_EQ(run.report.result, -1234);
    EXPECT_EQ(run.report.failedSelector, SEL_ESTIMATE_START);
    EXPECT_EQ(run.report.estimateRowsAsked, 0);
    EXPECT_EQ(run.problem, "");
    ASSERT_EQ(run.calls.size(), 3u);  // prepare, start, finish
    EXPECT_EQ(run.calls[1].selector, SEL_ESTIMATE_START);
    EXPECT_FALSE(run.calls[1].pixelData);
    // The host stops before the write; the finish it ran reported the
    // estimate of the headers and the end of bitmap.
    EXPECT_EQ(run.calls[2].selector, SEL_ESTIMATE_FINISH);
    EXPECT_EQ(run.calls[2].estimateLow, 54 + 12 * 4 + 2);
    EXPECT_TRUE(run.file.empty());
}

// Odd widths at RLE4: a stretch from column 0 is evened with the byte
// after the last pixel, which the host keeps 0, so the estimate still
// equals what is written.
TEST(SizeEstimate, ExactForOddRle4Widths)
{
    for (int32_t width = 1; width <= 33; width += 2) {
        SCOPED_TRACE(width);
        zq::Image image = makeTestImage(MODE_INDEXED, width, 9, (uint32_t)width, 16);
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < width; ++x)
                image.row(y)[x] = (uint8_t)(1 + (x + y) % 15);  // full rows from column 0
        SaveRun run = saveWithChoice(image, {false, 4, true});
        ASSERT_EQ(run.report.result, RESULT_OK);
        DecodedBmp decoded = decodeBmp(run.file);
        ASSERT_EQ(decoded.problem, "");
        EXPECT_EQ((size_t)run.report.estimate, decoded.dataEnd);
        EXPECT_EQ(run.file.size(), (decoded.dataEnd + 3) & ~(size_t)3);
    }
}

}  // namespace
}  // namespace zqtest
