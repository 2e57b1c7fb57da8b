// The cache in front of each file handle: whatever its size, callers see
// the bytes, positions and short transfers of a file without one; pending
// writes reach the disk or are reported lost; and the system calls it
// makes stay few.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <platform/file_control.h>

#include "support/temp_files.h"

namespace zqtest {
namespace {

// Cache sizes every behaviour case runs at: none, smaller than any field,
// between field and row sizes, a page, a window of a few rows, and the
// default.
const size_t CACHE_SIZES[] = {0, 1, 3, 7, 64, 4096, 64 * 1024, 256 * 1024};

std::string sizeName(size_t bytes)
{
    return "cache of " + std::to_string(bytes) + " bytes";
}

// The file as a caller must see it: a byte string and a position.
struct ReferenceFile {
    std::vector<uint8_t> bytes;
    int64_t position = 0;

    UINT read(uint8_t* out, UINT count)
    {
        int64_t left = (int64_t)bytes.size() - position;
        UINT got = left <= 0 ? 0 : (UINT)std::min<int64_t>(left, count);
        std::memcpy(out, bytes.data() + position, got);
        position += got;
        return got;
    }
    UINT write(const uint8_t* in, UINT count)
    {
        if ((size_t)position + count > bytes.size())
            bytes.resize((size_t)position + count, 0);  // a hole reads as zeros
        std::memcpy(bytes.data() + position, in, count);
        position += count;
        return count;
    }
    LONG seek(LONG offset, int origin)
    {
        int64_t base = origin == 0 ? 0 : origin == 1 ? position : (int64_t)bytes.size();
        int64_t target = base + offset;
        if (target < 0)
            return HFILE_ERROR;
        position = target;
        return (LONG)target;
    }
};

// Random interleavings of reads, writes and seeks, mostly small (fields,
// RLE bytes), some row-sized and some larger than any cache, with seeks
// before, inside and past the end: every return value, every position and
// the final contents must match the reference.
TEST(FileCache, InterleavedTransfersMatchAPlainFile)
{
    for (size_t cacheSize : CACHE_SIZES) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(sizeName(cacheSize) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            TempDir dir;
            std::vector<uint8_t> initial(3000 + seed * 7000);
            for (auto& byte : initial)
                byte = (uint8_t)random();
            std::filesystem::path path = dir.write("f", initial);

            size_t previous = fileSetDefaultCacheSize(cacheSize);
            OpenFile file = OpenFile(_lopen(path.c_str(), OF_READWRITE));
            fileSetDefaultCacheSize(previous);
            ASSERT_TRUE(file.isOpen());
            ReferenceFile reference{initial, 0};

            std::vector<uint8_t> data(300000), got(200000), expected(200000);
            for (auto& byte : data)
                byte = (uint8_t)random();
            for (int step = 0; step < 2000; ++step) {
                uint32_t kind = random() % 100;
                uint32_t size = random() % 20;
                UINT count = size < 12 ? 1 + random() % 4 : size < 19 ? random() % 20000 : random() % 140000;
                SCOPED_TRACE("step " + std::to_string(step));
                if (kind < 45) {
                    UINT theirs = reference.read(expected.data(), count);
                    UINT ours = _lread(file.handle(), got.data(), count);
                    ASSERT_EQ(ours, theirs) << "read of " << count;
                    ASSERT_EQ(std::memcmp(got.data(), expected.data(), ours), 0) << "read of " << count;
                } else if (kind < 80) {
                    const uint8_t* source = data.data() + random() % (data.size() - count);
                    ASSERT_EQ(_lwrite(file.handle(), (LPCCH)source, count), reference.write(source, count))
                        << "write of " << count;
                } else {
                    int origin = (int)(random() % 3);
                    LONG offset = (LONG)(random() % 60000) - 25000;
                    ASSERT_EQ(_llseek(file.handle(), offset, origin), reference.seek(offset, origin))
                        << "seek by " << offset << " from " << origin;
                }
                ASSERT_EQ(_llseek(file.handle(), 0, 1), reference.position);
            }
            ASSERT_EQ(file.close(), 0);
            EXPECT_EQ(readWholeFile(path), reference.bytes);
        }
    }
}

// At the end of the file a transfer comes up short by exactly the bytes
// that are not there, and the position stops at the end.
TEST(FileCache, ShortTransfersAtTheEndOfTheFile)
{
    struct Case {
        const char* what;
        LONG start;
        UINT count;
        UINT expected;
    } cases[] = {
        {"a field straddling the end", 97, 4, 3},
        {"a field at the end", 100, 2, 0},
        {"a field past the end", 150, 1, 0},
        {"a block larger than any cache, to the end", 0, 70000, 100},
        {"a block from the middle", 40, 1000, 60},
        {"the last byte", 99, 1, 1},
    };
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 3 + 1);
    std::vector<uint8_t> buffer(70000);
    for (size_t cacheSize : CACHE_SIZES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(sizeName(cacheSize) + ": " + c.what);
            OpenFile file = OpenFile::inMemory(bytes);
            ASSERT_TRUE(fileSetCacheSize(file.handle(), cacheSize));
            // A first read fills the window before the seek that matters.
            uint8_t first;
            ASSERT_EQ(_lread(file.handle(), &first, 1), 1u);
            ASSERT_EQ(_llseek(file.handle(), c.start, 0), c.start);
            EXPECT_EQ(_lread(file.handle(), buffer.data(), c.count), c.expected);
            EXPECT_EQ(std::memcmp(buffer.data(), bytes.data() + std::min<LONG>(c.start, 100), c.expected), 0);
            EXPECT_EQ(_llseek(file.handle(), 0, 1), std::max<LONG>(c.start, std::min<LONG>(c.start + (LONG)c.count, 100)));
            EXPECT_EQ(_lread(file.handle(), buffer.data(), 1), 0u) << "nothing more once at the end";
        }
    }
}

// The budgets act on what the caller moves: a read served from the cache
// and a write gathered in it are cut exactly where they were without it,
// and a write cut short never reaches the file later through a flush.
TEST(FileCache, FaultBudgetsCountTheCallersBytes)
{
    for (size_t cacheSize : CACHE_SIZES) {
        SCOPED_TRACE(sizeName(cacheSize));
        TempDir dir;
        size_t previous = fileSetDefaultCacheSize(cacheSize);
        OpenFile file = OpenFile::created(dir.file("f"));
        fileSetDefaultCacheSize(previous);
        file.setFaults(/*readBudget*/ 5, /*writeBudget*/ 6);
        EXPECT_EQ(_lwrite(file.handle(), "abcd", 4), 4u);
        EXPECT_EQ(_lwrite(file.handle(), "efgh", 4), 2u) << "two bytes left in the budget";
        EXPECT_EQ(_lwrite(file.handle(), "ijkl", 4), 0u);
        EXPECT_EQ(_llseek(file.handle(), 0, 1), 6);
        EXPECT_EQ(_llseek(file.handle(), 0, 2), 6) << "the length counts only what was accepted";
        EXPECT_EQ(_llseek(file.handle(), 0, 0), 0);
        char buffer[4] = {};
        EXPECT_EQ(_lread(file.handle(), buffer, 3), 3u);
        EXPECT_EQ(_lread(file.handle(), buffer, 3), 2u);
        EXPECT_EQ(std::string(buffer, 2), "de");
        EXPECT_EQ(_lread(file.handle(), buffer, 3), 0u);
        EXPECT_EQ(_llseek(file.handle(), 0, 1), 5);
        EXPECT_EQ(file.close(), 0);
        EXPECT_EQ(readWholeFile(dir.file("f")), std::vector<uint8_t>({'a', 'b', 'c', 'd', 'e', 'f'}));
    }
}

// A seek inside the cached window is not a system call, but it is still a
// seek for the failure hook.
TEST(FileCache, SeekFailuresCountSeeksTheCacheServes)
{
    OpenFile file = OpenFile::inMemory({1, 2, 3, 4});
    uint8_t byte;
    ASSERT_EQ(_lread(file.handle(), &byte, 1), 1u);
    file.setFaults(-1, -1, /*seeksBeforeFailure*/ 1);
    EXPECT_EQ(_llseek(file.handle(), 2, 0), 2);
    EXPECT_EQ(_llseek(file.handle(), 1, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(file.handle(), 0, 1), HFILE_ERROR) << "even a question of the position";
    EXPECT_EQ(_lread(file.handle(), &byte, 1), 1u);
    EXPECT_EQ(byte, 3) << "a failed seek leaves the position where it was";
}

// Writes on a full device succeed into the cache; the loss shows when the
// bytes go out. The call that makes them go out fails as a whole, and the
// close reports the loss whoever triggered it.
TEST(FileCache, FailingFlushesAreReported)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    enum Trigger { BY_CLOSE, BY_FILLING_WRITE, BY_SEEK_AWAY, BY_LENGTH, BY_SYNC, BY_READ, BY_LARGE_WRITE };
    struct Case {
        const char* what;
        Trigger trigger;
    } cases[] = {
        {"the close itself", BY_CLOSE},
        {"a write that no longer fits", BY_FILLING_WRITE},
        {"a seek that leaves the window", BY_SEEK_AWAY},
        {"asking for the length", BY_LENGTH},
        {"a sync", BY_SYNC},
        {"a read that misses the window", BY_READ},
        {"a write larger than the cache", BY_LARGE_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HFILE file = _lopen("/dev/full", OF_READWRITE);
        ASSERT_NE(file, HFILE_ERROR);
        ASSERT_TRUE(fileSetCacheSize(file, 16));
        ASSERT_EQ(_lwrite(file, "0123456789", 10), 10u) << "gathered, not yet written";
        switch (c.trigger) {
        case BY_CLOSE:
            break;
        case BY_FILLING_WRITE:
            EXPECT_EQ(_lwrite(file, "0123456789", 10), 0u);
            EXPECT_EQ(_llseek(file, 0, 1), 10) << "nothing of the failed write moved";
            break;
        case BY_SEEK_AWAY:
            EXPECT_EQ(_llseek(file, 1000, 0), HFILE_ERROR);
            break;
        case BY_LENGTH:
            EXPECT_EQ(_llseek(file, 0, 2), HFILE_ERROR);
            break;
        case BY_SYNC:
            EXPECT_EQ(fileSync(file), HFILE_ERROR);
            break;
        case BY_READ: {
            char byte;
            EXPECT_EQ(_lread(file, &byte, 1), (UINT)HFILE_ERROR);
            break;
        }
        case BY_LARGE_WRITE: {
            std::vector<char> block(100, 'x');
            EXPECT_EQ(_lwrite(file, block.data(), 100), 0u);
            break;
        }
        }
        EXPECT_EQ(_lclose(file), HFILE_ERROR);
    }
}

// A seek inside the window keeps the gathered bytes: the last write wins
// and a read sees it before anything reached the disk.
TEST(FileCache, RewritesInsideTheWindowStayGathered)
{
    TempDir dir;
    OpenFile file = OpenFile::created(dir.file("f"));
    std::vector<uint8_t> header(54, 0xAA);
    ASSERT_EQ(_lwrite(file.handle(), (LPCCH)header.data(), 54), 54u);
    ASSERT_EQ(_llseek(file.handle(), 2, 0), 2);
    ASSERT_EQ(_lwrite(file.handle(), "\x36\0\0\0", 4), 4u);  // the length written at the end
    ASSERT_EQ(_llseek(file.handle(), 0, 0), 0);
    uint8_t back[6];
    ASSERT_EQ(_lread(file.handle(), back, 6), 6u);
    EXPECT_EQ(back[2], 0x36);
    EXPECT_EQ(back[5], 0);
    EXPECT_EQ(file.stats().writeCalls, 0) << "nothing written out yet";
    EXPECT_EQ(file.stats().readCalls, 0) << "the read came from the cache";
    ASSERT_EQ(file.close(), 0);
    std::vector<uint8_t> onDisk = readWholeFile(dir.file("f"));
    ASSERT_EQ(onDisk.size(), 54u);
    EXPECT_EQ(onDisk[2], 0x36);
    EXPECT_EQ(onDisk[53], 0xAA);
}

// A handle opened for one direction fails the other at the call, as the
// descriptor would, instead of later at a flush.
TEST(FileCache, OneWayHandlesFailTheOtherWayAtOnce)
{
    TempDir dir;
    std::filesystem::path path = dir.write("f", {1, 2, 3});
    OpenFile reading(_lopen(path.c_str(), OF_READ));
    EXPECT_EQ(_lwrite(reading.handle(), "x", 1), 0u);
    EXPECT_EQ(reading.close(), 0);
    OpenFile writing(_lopen(path.c_str(), OF_WRITE));
    char byte;
    EXPECT_EQ(_lread(writing.handle(), &byte, 1), (UINT)HFILE_ERROR);
    EXPECT_EQ(_lwrite(writing.handle(), "x", 1), 1u);
    EXPECT_EQ(writing.close(), 0);
    EXPECT_EQ(readWholeFile(path), std::vector<uint8_t>({'x', 2, 3}));
}

// Byte-at-a-time transfers cost one system call per cache-full, never one
// per byte; transfers of the cache's size or more go out in one call each.
TEST(FileCache, SystemCallsPerCacheFull)
{
    struct Case {
        size_t cacheSize;
        size_t fileBytes;
        int64_t expectedCalls;  // for the whole file a byte at a time
    } cases[] = {
        {64 * 1024, 200000, 4},  // three full windows and a short one
        {4096, 10000, 3},
        {1, 50, 50},
        {0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.cacheSize));
        TempDir dir;
        size_t previous = fileSetDefaultCacheSize(c.cacheSize);
        OpenFile out = OpenFile::created(dir.file("f"));
        fileSetDefaultCacheSize(previous);
        for (size_t i = 0; i < c.fileBytes; ++i) {
            char byte = (char)i;
            ASSERT_EQ(_lwrite(out.handle(), &byte, 1), 1u);
        }
        ASSERT_EQ(out.close(), 0);  // counts die with the handle: read them before
        OpenFile in = OpenFile::forReading(dir.file("f"));
        ASSERT_TRUE(fileSetCacheSize(in.handle(), c.cacheSize));
        for (size_t i = 0; i < c.fileBytes; ++i) {
            char byte;
            ASSERT_EQ(_lread(in.handle(), &byte, 1), 1u);
            ASSERT_EQ(byte, (char)i);
        }
        EXPECT_EQ(in.stats().readCalls, c.expectedCalls);
        std::vector<char> block(c.fileBytes);
        ASSERT_EQ(_llseek(in.handle(), 0, 0), 0);
        ASSERT_EQ(_lread(in.handle(), block.data(), (UINT)block.size()), block.size());
        EXPECT_EQ(in.stats().readCalls, c.expectedCalls + 1) << "the whole file in one call";
    }
}

TEST(FileCache, GatheredWritesGoOutOncePerCacheFull)
{
    TempDir dir;
    OpenFile out = OpenFile::created(dir.file("f"));
    ASSERT_TRUE(fileSetCacheSize(out.handle(), 4096));
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(_lwrite(out.handle(), "ab", 2), 2u);
    EXPECT_EQ(out.stats().writeCalls, 4) << "20000 bytes in windows of 4096, the rest still gathered";
    EXPECT_EQ(_llseek(out.handle(), 0, 2), 20000);
    EXPECT_EQ(out.stats().writeCalls, 5);
    ASSERT_EQ(out.close(), 0);
}

}  // namespace
}  // namespace zqtest
