// SafeSave on the stand-in's files: the target changes only at commit, and
// any failed write, flush or close leaves it as it was with no temporary
// file behind.
#include <gtest/gtest.h>

#include <platform/file_control.h>

#include "files/safe_save.h"
#include "support/temp_files.h"

namespace {

const std::vector<uint8_t> OLD{'o', 'l', 'd'};
const std::vector<uint8_t> NEW{'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

size_t filesIn(const std::filesystem::path& folder)
{
    return (size_t)std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(SafeSave, TheTemporaryFileLiesBesideTheTargetUntilCommit)
{
    zqtest::TempDir dir;
    auto target = dir.write("target.bmp", OLD);
    zq::SafeSave save(target.string());
    EXPECT_EQ(std::filesystem::path(save.temporaryPath()).parent_path(), dir.path());
    save.file().write(NEW.data(), NEW.size());
    EXPECT_EQ(zqtest::readWholeFile(target), OLD);
    save.commit();
    EXPECT_EQ(zqtest::readWholeFile(target), NEW);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SafeSave, WithoutCommitTheTargetStays)
{
    zqtest::TempDir dir;
    auto target = dir.write("target.bmp", OLD);
    {
        zq::SafeSave save(target.string());
        save.file().write(NEW.data(), NEW.size());
    }
    EXPECT_EQ(zqtest::readWholeFile(target), OLD);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SafeSave, AFailedWriteOrCloseKeepsTheTarget)
{
    zqtest::TempDir dir;
    auto target = dir.write("target.bmp", OLD);
    zq::SafeSave save(target.string());
    // Only 4 bytes may reach the file: the rest of the write fails, as on a
    // full disk.
    FileFaults faults;
    fileNoFaults(&faults);
    faults.writeBudget = 4;
    ASSERT_TRUE(fileSetFaults(save.file().handle(), &faults));
    EXPECT_THROW(save.file().write(NEW.data(), NEW.size()), zq::FileError);
    save.abandon();
    EXPECT_EQ(zqtest::readWholeFile(target), OLD);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SafeSave, ACommitThatCannotReplaceThrowsNamingTheTarget)
{
    zqtest::TempDir dir;
    // The target is a folder: the rename cannot put a file there.
    std::filesystem::create_directory(dir.file("target.bmp"));
    zq::SafeSave save(dir.file("target.bmp").string());
    save.file().write(NEW.data(), NEW.size());
    try {
        save.commit();
        ADD_FAILURE() << "replaced a folder";
    } catch (const zq::FileError& error) {
        EXPECT_EQ(error.path(), dir.file("target.bmp").string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("target.bmp")));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SafeSave, AMissingFolderFailsAtOnce)
{
    zqtest::TempDir dir;
    std::string target = dir.file("no-such-folder/target.bmp").string();
    try {
        zq::SafeSave save(target);
        ADD_FAILURE() << "made a file in a missing folder";
    } catch (const zq::FileError& error) {
        EXPECT_EQ(error.path(), target);
        EXPECT_NE(std::string(error.what()).find("cannot create"), std::string::npos) << error.what();
    }
}

}  // namespace
