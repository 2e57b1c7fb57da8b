// The host's side of the sequences: rows it puts in a chunk buffer carry
// zeros after the last pixel whatever its own image held there, so the
// file and the estimate do not depend on stale bytes; a document keeps its
// records from a read to the save; the services account for every buffer.
#include <gtest/gtest.h>

#include "sequences/document.h"
#include "sequences/format_details.h"
#include "support/temp_files.h"
#include "support/test_host.h"
#include "support/test_images.h"

namespace {

// The image with junk in every byte after the last pixel of each row.
zq::Image withDirtyPadding(zq::Image image)
{
    int32_t used = zq::pixelBytesFor(image.mode, image.width);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.row(y);
        if (image.mode == MODE_BITMAP && image.width % 8)
            row[used - 1] |= (uint8_t)(0xFF >> (image.width % 8));
        for (int32_t i = used; i < image.stride; ++i)
            row[i] = 0xEE;
    }
    return image;
}

struct Saved {
    std::vector<uint8_t> file;
    int32_t estimate;
};

Saved saveWith(const zq::Image& image, uint16_t bitCount, uint32_t compression)
{
    zqtest::TestHost host;
    FormatInfo* info = host.makeFormatInfo();
    info->bitCount = bitCount;
    info->compression = compression;
    zqtest::TempDir dir;
    std::vector<uint8_t> file;
    zq::SaveReport report;
    {
        auto out = zqtest::OpenFile::created(dir.file("out.bmp"));
        report = host.save(out.handle16(), image);
        EXPECT_EQ(report.result, RESULT_OK);
    }
    EXPECT_TRUE(host.clean());
    return {zqtest::readWholeFile(dir.file("out.bmp")), report.estimate};
}

TEST(ChunkRows, StaleBytesAfterTheLastPixelNeverReachTheFile)
{
    struct Case {
        const char* what;
        int16_t mode;
        uint16_t bitCount;
        uint32_t compression;
    };
    const Case cases[] = {
        {"bitmap, 13 wide", MODE_BITMAP, 1, 0},  {"indexed at 4 bits", MODE_INDEXED, 4, 0},
        {"indexed RLE4", MODE_INDEXED, 4, 2},     {"indexed RLE8", MODE_INDEXED, 8, 1},
        {"gray RLE8", MODE_GRAY, 8, 1},           {"RGB", MODE_RGB, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Width 13: every layout has padding after the last pixel.
        zq::Image clean = zqtest::makeTestImage(c.mode, 13, 9, 4, 10);
        Saved fromClean = saveWith(clean, c.bitCount, c.compression);
        Saved fromDirty = saveWith(withDirtyPadding(clean), c.bitCount, c.compression);
        EXPECT_EQ(fromDirty.file, fromClean.file);
        EXPECT_EQ(fromDirty.estimate, fromClean.estimate);
        // The file is the estimate filled up to a multiple of four.
        EXPECT_EQ((size_t)(fromDirty.estimate + 3) / 4 * 4, fromDirty.file.size());
    }
}

TEST(Documents, TheRecordsLiveFromTheReadToTheSave)
{
    zqtest::TestHost host;
    zqtest::TempDir dir;
    zq::Image image = zqtest::makeTestImage(MODE_INDEXED, 10, 4, 2, 12);
    {
        FormatInfo* info = host.makeFormatInfo();
        info->isOs2 = 1;
        auto out = zqtest::OpenFile::created(dir.file("a.bmp"));
        ASSERT_EQ(host.save(out.handle16(), image).result, RESULT_OK);
    }
    // A new document reads the file; what describes it is the module's
    // record, which a later save starts from.
    zq::OwnedDocument document(host.services);
    auto in = zqtest::OpenFile::forReading(dir.file("a.bmp"));
    zq::SequenceSettings settings;
    settings.platform = host.platformWindow;
    zq::ReadDescription description =
        zq::describeFile(ENTRYPOINT1, host.services, document.records(), in.handle16(), settings);
    ASSERT_EQ(description.result, RESULT_OK);
    EXPECT_EQ(description.params.imageCols, 10);
    auto details = zq::bmpDetails("BMP", description.params.colorMode, document.records().formatInfo);
    ASSERT_TRUE(details);
    EXPECT_EQ(*details->header, "os2");
    EXPECT_EQ(details->bitCount, 4);
    EXPECT_EQ(zq::bmpDetails("TIFF", MODE_RGB, document.records().formatInfo), std::nullopt);
    EXPECT_TRUE(zq::serviceProblems(host.services).empty());
}

TEST(Services, ProblemsNameLeftBuffersAndMisuse)
{
    zq::HostServices services;
    zq::ActiveServices scope(services);
    BufferId id = 0;
    ASSERT_EQ(services.allocateBuffer(64, &id), 0);
    services.lockBuffer(id, 1);
    services.freeBuffer(id);  // freed while locked
    BufferId left = 0;
    ASSERT_EQ(services.allocateBuffer(16, &left), 0);
    std::vector<std::string> problems = zq::serviceProblems(services);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("1 buffer(s) left allocated"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("locked"), std::string::npos) << problems[1];
    services.freeBuffer(left);
}

}  // namespace

namespace {

// A prepare call that cannot make the module's record ends its sequence:
// nothing was started, so start, continue and finish are not called.
TEST(HostSequences, FailedPrepareEndsTheSequence)
{
    zqtest::OpenFile file = zqtest::OpenFile::inMemory({'B', 'M'});
    struct Case {
        const char* name;
        std::function<int16_t(zqtest::TestHost&)> run;
        int16_t prepareSelector;
    };
    const Case cases[] = {
        {"read", [&](zqtest::TestHost& host) { zq::Image image; return host.read(file.handle16(), image).failedSelector; },
         SEL_READ_PREPARE},
        {"save", [&](zqtest::TestHost& host) { return host.save(file.handle16(), zq::makeImage(MODE_RGB, 2, 2)).failedSelector; },
         SEL_ESTIMATE_PREPARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::TestHost host;
        host.services.faults.failEveryNewHandle = true;
        EXPECT_EQ(c.run(host), c.prepareSelector);
        EXPECT_EQ(host.services.newHandleCalls, 1) << "no later call tried again";
        EXPECT_TRUE(host.clean());
    }
}

}  // namespace
