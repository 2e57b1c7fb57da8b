// The module's reads and saves over the cached file layer: what a read
// through ENTRYPOINT1 delivers and what a save writes do not depend on the
// cache's size, reading a whole file costs system calls by rows and
// cache-fulls, never by bytes, and a save whose bytes the disk refuses
// after the module is done is reported by the host's close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <platform/file_control.h>

#include "support/bmp_builder.h"
#include "support/save_layouts.h"
#include "support/save_runs.h"
#include "support/temp_files.h"
#include "support/test_host.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

struct ReadOutcome {
    int16_t result = 0;
    zq::Image image;
    int64_t systemCalls = 0;
};

ReadOutcome readThroughModule(const std::vector<uint8_t>& file, size_t cacheSize)
{
    ReadOutcome outcome;
    OpenFile open = OpenFile::inMemory(file);
    EXPECT_TRUE(open.isOpen());
    EXPECT_TRUE(fileSetCacheSize(open.handle(), cacheSize));
    TestHost host;
    outcome.result = host.read(open.handle16(), outcome.image).result;
    FileStats stats = open.stats();
    outcome.systemCalls = stats.readCalls + stats.writeCalls + stats.seekCalls + stats.otherCalls;
    EXPECT_TRUE(host.clean());
    return outcome;
}

// RLE8 rows of encoded runs one to three pixels long, as other writers
// make them for busy pictures: two file bytes for every one or two pixels.
Bytes shortRunsRle8(int32_t width, int32_t height)
{
    Bytes stream;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width;) {
            int32_t run = std::min<int32_t>(1 + (x + y) % 3, width - x);
            stream.u8((uint32_t)run).u8((uint32_t)((x * 7 + y) % 251));
            x += run;
        }
        stream.u8(0).u8(0);  // end of line
    }
    return stream.u8(0).u8(1);  // end of bitmap
}

// Rows of pixels that change every byte, padded to four bytes.
Bytes busyRows(int32_t rowBytes, int32_t height)
{
    Bytes pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t i = 0; i < rowBytes; ++i)
            pixels.u8((uint32_t)(i * 13 + y * 5));
    return pixels;
}

struct GeneratedFile {
    const char* what;
    Bytes bytes;
    int32_t rows;
};

std::vector<GeneratedFile> generatedFiles()
{
    auto spec = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, Bytes pixels) {
        BmpSpec s;
        s.width = width;
        s.height = height;
        s.bitCount = bits;
        s.compression = compression;
        if (bits <= 8)
            s.palette = rampPalette(1u << bits);
        s.pixels = std::move(pixels);
        return buildBmp(s);
    };
    return {
        {"24-bit, rows of 3000 bytes", spec(1000, 300, 24, 0, busyRows(3000, 300)), 300},
        {"8-bit, rows of 30000 bytes", spec(30000, 20, 8, 0, busyRows(30000, 20)), 20},
        {"1-bit, rows of 128 bytes", spec(1024, 500, 1, 0, busyRows(128, 500)), 500},
        {"4-bit, rows of 200 bytes", spec(400, 300, 4, 0, busyRows(200, 300)), 300},
        {"RLE8 of short encoded runs", spec(900, 300, 8, 1, shortRunsRle8(900, 300)), 300},
    };
}

// The bytes, positions and short reads the module sees are the same at
// every cache size, so every picture, good or broken, reads the same.
TEST(ModuleFiles, SameResultAtEveryCacheSize)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (GeneratedFile& file : generatedFiles())
        files.emplace_back(file.what, file.bytes);
    std::filesystem::path corpus = ZQ_SHARED_DIR "/bmpsuite";
    if (std::filesystem::exists(corpus)) {
        for (const char* folder : {"g", "b"}) {
            for (const auto& entry : std::filesystem::directory_iterator(corpus / folder))
                files.emplace_back(entry.path().filename().string(), readWholeFile(entry.path()));
        }
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ReadOutcome plain = readThroughModule(bytes, 0);
        for (size_t cacheSize : {1, 3, 5, 4096, 64 * 1024, 256 * 1024}) {
            SCOPED_TRACE("cache of " + std::to_string(cacheSize) + " bytes");
            ReadOutcome cached = readThroughModule(bytes, cacheSize);
            EXPECT_EQ(cached.result, plain.result);
            EXPECT_EQ(cached.image.mode, plain.image.mode);
            EXPECT_EQ(cached.image.width, plain.image.width);
            EXPECT_EQ(cached.image.height, plain.image.height);
            EXPECT_TRUE(cached.image.pixels == plain.image.pixels);
            EXPECT_TRUE(cached.image.blue == plain.image.blue);
        }
    }
}

// Reading a whole file costs at most a call per row, a call per cache-full
// and a few for the headers, whatever the depth or compression; without
// the cache an RLE file costs a call per byte.
TEST(ModuleFiles, SystemCallsByRowsAndCacheFulls)
{
    for (const GeneratedFile& file : generatedFiles()) {
        SCOPED_TRACE(file.what);
        for (size_t cacheSize : {4096, 64 * 1024}) {
            SCOPED_TRACE("cache of " + std::to_string(cacheSize) + " bytes");
            ReadOutcome outcome = readThroughModule(file.bytes, cacheSize);
            ASSERT_EQ(outcome.result, 0);
            int64_t bound = file.rows + (int64_t)(file.bytes.size() / cacheSize) + 16;
            EXPECT_LE(outcome.systemCalls, bound) << file.bytes.size() << " bytes";
        }
    }
    GeneratedFile rle = generatedFiles().back();
    EXPECT_GT(readThroughModule(rle.bytes, 0).systemCalls, (int64_t)rle.bytes.size() - 100);
}

// Saves seek back to the header at the end and write the length there;
// with budgets the writes come up short at the same byte whatever the
// cache holds back.
TEST(ModuleFiles, SavesWriteTheSameBytesAtEveryCacheSize)
{
    for (const SaveLayout& layout : allSaveLayouts()) {
        SCOPED_TRACE(layout.name);
        zq::Image image = makeTestImage(layout.mode, 37, 23, /*seed*/ 5, layout.paletteEntries);
        for (int64_t writeBudget : {-1, 0, 3, 60, 300}) {
            SCOPED_TRACE("write budget " + std::to_string(writeBudget));
            SaveFaults faults;
            faults.writeBudget = writeBudget;
            size_t previous = fileSetDefaultCacheSize(0);
            SaveRun plain = saveWithChoice(image, layout.choice, faults);
            for (size_t cacheSize : {1, 3, 5, 4096, 256 * 1024}) {
                SCOPED_TRACE("cache of " + std::to_string(cacheSize) + " bytes");
                fileSetDefaultCacheSize(cacheSize);
                SaveRun cached = saveWithChoice(image, layout.choice, faults);
                EXPECT_EQ(cached.report.result, plain.report.result);
                EXPECT_EQ(cached.report.estimate, plain.report.estimate);
                EXPECT_TRUE(cached.file == plain.file);
            }
            fileSetDefaultCacheSize(previous);
        }
    }
}

// The module's writes all land in the cache, so the save itself succeeds;
// the disk's refusal comes when the host closes the file, which is where
// a host must look. Without a cache the first write fails, and the close
// has nothing left to report.
TEST(ModuleFiles, AFullDiskShowsAtTheHostsClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    zq::Image image = makeTestImage(MODE_RGB, 20, 10, /*seed*/ 3);
    for (size_t cacheSize : {0, 256 * 1024}) {
        SCOPED_TRACE("cache of " + std::to_string(cacheSize) + " bytes");
        TestHost host;
        host.makeFormatInfo();
        OpenFile file(_lopen("/dev/full", OF_READWRITE));
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(fileSetCacheSize(file.handle(), cacheSize));
        zq::SaveReport report = host.save(file.handle16(), image);
        if (cacheSize == 0) {
            EXPECT_EQ(report.result, ERR_WRITE);
            EXPECT_EQ(file.close(), 0) << "nothing was left pending to fail";
        } else {
            EXPECT_EQ(report.result, RESULT_OK);
            EXPECT_EQ(file.close(), HFILE_ERROR);
        }
        EXPECT_TRUE(host.clean());
    }
}

}  // namespace
}  // namespace zqtest
