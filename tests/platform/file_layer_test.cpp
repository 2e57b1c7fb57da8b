// The stand-in's file layer: open and create, positions after every call,
// short transfers at the end of the file, fault budgets and call counts.
#include <gtest/gtest.h>

#include <platform/file_control.h>

#include "support/temp_files.h"

namespace zqtest {
namespace {

TEST(FileLayer, OpeningAMissingFileFails)
{
    TempDir dir;
    EXPECT_EQ(_lopen(dir.file("absent").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lclose(HFILE_ERROR), HFILE_ERROR);
}

// A handle that names no open file (one just closed, a free slot, a value
// outside the table) fails every call, whatever the count, the one-byte
// and empty transfers included.
TEST(FileLayer, HandlesOfNoOpenFileFailEveryCall)
{
    HFILE closed = fileOpenMemory("abc", 3);
    ASSERT_NE(closed, HFILE_ERROR);
    char byte = 0;
    ASSERT_EQ(_lread(closed, &byte, 1), 1u);
    ASSERT_EQ(_lclose(closed), 0);
    const HFILE handles[] = {closed, (HFILE)(closed + 100), 0, (HFILE)-2, (HFILE)30000};
    for (HFILE handle : handles) {
        SCOPED_TRACE(::testing::Message() << "handle " << handle);
        char buffer[4] = {};
        for (UINT count : {0u, 1u, 2u, 4u}) {
            EXPECT_EQ(_lread(handle, buffer, count), (UINT)HFILE_ERROR) << "read of " << count;
            EXPECT_EQ(_lwrite(handle, buffer, count), (UINT)HFILE_ERROR) << "write of " << count;
        }
        EXPECT_EQ(_llseek(handle, 0, 0), HFILE_ERROR);
        EXPECT_EQ(_lclose(handle), HFILE_ERROR);
    }
}

TEST(FileLayer, PositionFollowsEveryTransfer)
{
    TempDir dir;
    OpenFile file = OpenFile::created(dir.file("f"));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(_lwrite(file.handle(), "abcdef", 6), 6u);
    EXPECT_EQ(_llseek(file.handle(), 0, 1), 6);
    EXPECT_EQ(_llseek(file.handle(), -2, 2), 4);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file.handle(), buffer, 8), 2u) << "short at the end of the file";
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(_llseek(file.handle(), 0, 1), 6);
    EXPECT_EQ(_lread(file.handle(), buffer, 1), 0u);
    EXPECT_EQ(_llseek(file.handle(), -1, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(file.handle(), 0, 3), HFILE_ERROR) << "unknown origin";
    EXPECT_EQ(_llseek(file.handle(), 10, 0), 10) << "past the end is a position, as on the platform";
    EXPECT_EQ(file.close(), 0);
}

TEST(FileLayer, ReadBudgetCutsTransfers)
{
    OpenFile file = OpenFile::inMemory(std::vector<uint8_t>(100, 1));
    ASSERT_TRUE(file.isOpen());
    file.setFaults(/*readBudget*/ 5);
    char buffer[10];
    EXPECT_EQ(_lread(file.handle(), buffer, 3), 3u);
    EXPECT_EQ(_lread(file.handle(), buffer, 3), 2u);
    EXPECT_EQ(_lread(file.handle(), buffer, 3), 0u);
    EXPECT_EQ(_llseek(file.handle(), 0, 1), 5);
}

TEST(FileLayer, SeekFailuresStartAfterTheGivenCount)
{
    OpenFile file = OpenFile::inMemory({1, 2, 3});
    file.setFaults(-1, -1, /*seeksBeforeFailure*/ 2);
    EXPECT_EQ(_llseek(file.handle(), 1, 0), 1);
    EXPECT_EQ(_llseek(file.handle(), 2, 0), 2);
    EXPECT_EQ(_llseek(file.handle(), 0, 0), HFILE_ERROR);
}

TEST(FileLayer, CountsSystemCalls)
{
    OpenFile file = OpenFile::inMemory(std::vector<uint8_t>(10, 1));
    ASSERT_TRUE(fileSetCacheSize(file.handle(), 0));  // every transfer a system call
    char buffer[4];
    _lread(file.handle(), buffer, 4);
    _lread(file.handle(), buffer, 4);
    _llseek(file.handle(), 0, 2);
    FileStats stats = file.stats();
    EXPECT_EQ(stats.readCalls, 2);
    EXPECT_EQ(stats.otherCalls, 1);  // the length asked for at origin 2
}

}  // namespace
}  // namespace zqtest
