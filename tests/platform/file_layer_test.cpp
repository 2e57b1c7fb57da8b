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
