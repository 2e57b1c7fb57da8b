// Saving never loses data: a save cancelled by Ctrl-C, one that runs out of
// room and one into a folder that takes no new file all fail cleanly, leave
// an existing target byte for byte as it was and leave no temporary file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "cli/cli_fixtures.h"
#include "cli/zqhost_process.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace clitest {
namespace {

const std::vector<uint8_t> OLD_TARGET{'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'};

size_t filesIn(const std::filesystem::path& folder)
{
    return (size_t)std::distance(std::filesystem::directory_iterator(folder), {});
}

bool temporaryFileExists(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".zqhost-") != std::string::npos)
            return true;
    return false;
}

// A gray netpbm file large enough that writing its BMP takes a while.
std::filesystem::path writeLargePgm(const zqtest::TempDir& dir, int side)
{
    auto path = dir.file("large.pgm");
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << side << " " << side << "\n255\n";
    std::string row((size_t)side, '\0');
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            row[(size_t)x] = (char)((x * 7 + y * 3) & 0xFF);
        out.write(row.data(), (std::streamsize)row.size());
    }
    return path;
}

TEST(SafeSave, CtrlCDuringTheWriteExitsThreeAndKeepsTheTarget)
{
    zqtest::TempDir dir;
    auto input = writeLargePgm(dir, 6000);
    auto target = dir.write("target.bmp", OLD_TARGET);
    RunningZqhost child({"convert", input.string(), target.string()});
    // The temporary file appears when the write sequence begins.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!temporaryFileExists(dir.path()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(temporaryFileExists(dir.path())) << "the write never started";
    child.interrupt();
    RunResult result = child.wait();
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("cancelled"), std::string::npos) << result.err;
    EXPECT_EQ(zqtest::readWholeFile(target), OLD_TARGET);
    EXPECT_FALSE(temporaryFileExists(dir.path()));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

// Whether the process catches SIGINT yet (its SigCgt mask in /proc).
bool catchesInterrupt(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    }
    return false;
}

TEST(SafeSave, CtrlCBeforeTheWriteExitsThreeWithoutWriting)
{
    zqtest::TempDir dir;
    auto input = writeLargePgm(dir, 4000);
    auto bmp = dir.file("large.bmp");
    ASSERT_EQ(runZqhost({"convert", input.string(), bmp.string()}).status, 0);
    auto target = dir.write("target.png", OLD_TARGET);
    RunningZqhost child({"convert", bmp.string(), target.string()});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!catchesInterrupt(child.pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    child.interrupt();
    RunResult result = child.wait();
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(zqtest::readWholeFile(target), OLD_TARGET);
    EXPECT_FALSE(temporaryFileExists(dir.path()));
}

TEST(SafeSave, FullDiskFailsAndKeepsTheTarget)
{
    for (const char* name : {"target.bmp", "target.png", "target.ppm"}) {
        SCOPED_TRACE(name);
        zqtest::TempDir dir;
        auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_RGB, 300, 300, 9)));
        auto target = dir.write(name, OLD_TARGET);
        RunOptions options;
        options.fileSizeLimit = 20000;  // room for the start of the file only
        RunResult result = runZqhost({"convert", input.string(), target.string()}, options);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.err.rfind("zqhost: " + target.string() + ": ", 0), 0u) << result.err;
        EXPECT_EQ(zqtest::readWholeFile(target), OLD_TARGET);
        EXPECT_EQ(filesIn(dir.path()), 2u);
    }
}

TEST(SafeSave, ReadOnlyFolderFailsAndKeepsTheTarget)
{
    // Root writes into any folder, so the child runs as nobody; that needs
    // a build tree nobody may enter (126 and 127: the program or its
    // libraries could not be started).
    RunOptions asNobody;
    asNobody.dropToNobody = true;
    int started = runZqhost({"--version"}, asNobody).status;
    if (started == 126 || started == 127)
        GTEST_SKIP() << "an unprivileged user cannot run zqhost from this build tree";

    zqtest::TempDir dir;
    // The child must reach the input; as root it runs as nobody, for whom
    // the folder's permissions hold.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_INDEXED, 20, 10, 4, 8)));
    std::filesystem::permissions(input, std::filesystem::perms(0644));
    auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    auto target = locked / "target.bmp";
    { std::ofstream(target, std::ios::binary).write("old data", 8); }
    std::filesystem::permissions(locked, std::filesystem::perms(0555));
    RunOptions options;
    options.dropToNobody = true;
    RunResult result = runZqhost({"convert", input.string(), target.string()}, options);
    std::filesystem::permissions(locked, std::filesystem::perms(0755));
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(target.string()), std::string::npos) << result.err;
    EXPECT_EQ(zqtest::readWholeFile(target), OLD_TARGET);
    EXPECT_EQ(filesIn(locked), 1u);
}

// A successful save replaces the target in one step and keeps its
// permissions; nothing else is left in the folder.
TEST(SafeSave, ReplacesTheTargetKeepingItsPermissions)
{
    zqtest::TempDir dir;
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_GRAY, 10, 10, 6)));
    auto target = dir.write("target.bmp", OLD_TARGET);
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    RunResult result = runZqhost({"convert", input.string(), target.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(zqtest::readWholeFile(target), OLD_TARGET);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

}  // namespace
}  // namespace clitest
