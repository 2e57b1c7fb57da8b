// zqhost convert --interactive in a terminal (tmux): the module's options
// dialog is drawn, the user picks with the keys, and the file is saved as
// chosen; Escape cancels the save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "cli/cli_fixtures.h"
#include "cli/zqhost_process.h"
#include "support/bmp_decode.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace clitest {
namespace {

// Makes one literal shell word. Inside single quotes only the quote itself is special, so each
// becomes '\'': it's gives 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Returns stdout and stderr together, so tmux's own errors show up in the failure messages that
// print screen(). The exit status is dropped, and a pipe that cannot be opened gives an empty
// string.
std::string runShell(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// One tmux server of the test's own, with one window running a command.
class Tmux {
public:
    explicit Tmux(const std::string& command)
        : socket_("zqhost-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))
    {
        // The command is quoted as a whole because the outer shell must hand it to tmux as one
        // argument. Process id and counter keep the sockets apart, /dev/null takes the place of
        // the user's tmux settings, and the screen size is fixed.
        runShell("tmux -L " + socket_ + " -f /dev/null new-session -d -s main -x 100 -y 40 " + quoted(command));
    }
    ~Tmux() { runShell("tmux -L " + socket_ + " kill-server"); }

    std::string screen() { return runShell("tmux -L " + socket_ + " capture-pane -p -t main"); }
    // The names reach the shell unquoted; tmux turns words such as Enter into the key and types
    // others as they are.
    void keys(const std::string& keys) { runShell("tmux -L " + socket_ + " send-keys -t main " + keys); }

    // Polls every 50 ms for up to 20 s. Waiting for the effect of one key before sending the next
    // keeps the steps of a test in order.
    bool waitFor(const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (screen().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static inline int counter_ = 0;
    std::string socket_;
};

bool haveTmux()
{
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// Returns -1 on timeout. The shell creates the file before echo writes to it, so an empty file
// counts as not ready and the file is opened anew each round.
int waitForStatus(const std::filesystem::path& file)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file);
        int status = -1;
        if (in >> status)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

std::string convertCommand(const zqtest::TempDir& dir, const std::filesystem::path& input,
                           const std::filesystem::path& output)
{
    // Dropping the variable makes the child use its default module folder. The status file appears
    // only once convert has ended, and the sleep keeps the pane open so that screen() still has
    // something to capture.
    return "env -u ZQHOST_MODULE_PATH " + quoted(zqhostBinary().string()) + " convert " + quoted(input.string()) + " " +
           quoted(output.string()) + " --interactive; echo $? > " + quoted(dir.file("status").string()) +
           "; sleep 60";
}

TEST(Interactive, SavesWhatTheUserChoseInTheTerminalDialog)
{
    if (!haveTmux())
        GTEST_SKIP() << "no tmux";
    zqtest::TempDir dir;
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_INDEXED, 30, 20, 3, 12)));
    auto output = dir.file("out.bmp");
    Tmux tmux(convertCommand(dir, input, output));
    ASSERT_TRUE(tmux.waitFor("BMP Options")) << tmux.screen();
    // The image of 12 colours opens on Windows, 4 bits; the mnemonics pick
    // the OS/2 header and 8 bits, Enter confirms.
    EXPECT_NE(tmux.screen().find("(*) Windows"), std::string::npos) << tmux.screen();
    tmux.keys("o");
    ASSERT_TRUE(tmux.waitFor("(*) OS2")) << tmux.screen();
    tmux.keys("8");
    ASSERT_TRUE(tmux.waitFor("(*) 8 bit")) << tmux.screen();
    tmux.keys("Enter");
    // The status is written after convert ends, so the output file is complete when it is decoded
    // below.
    ASSERT_EQ(waitForStatus(dir.file("status")), 0) << tmux.screen();
    zqtest::DecodedBmp decoded = zqtest::decodeBmp(zqtest::readWholeFile(output));
    ASSERT_EQ(decoded.problem, "");
    EXPECT_TRUE(decoded.os2);
    EXPECT_EQ(decoded.bitCount, 8);
    EXPECT_EQ(decoded.compression, 0u);
}

TEST(Interactive, EscapeCancelsTheSave)
{
    if (!haveTmux())
        GTEST_SKIP() << "no tmux";
    zqtest::TempDir dir;
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_RGB, 8, 8, 3)));
    // An existing target shows that cancelling, which exits with 3, leaves its bytes alone.
    auto output = dir.write("out.bmp", {'o', 'l', 'd'});
    Tmux tmux(convertCommand(dir, input, output));
    ASSERT_TRUE(tmux.waitFor("BMP Options")) << tmux.screen();
    tmux.keys("Escape");
    EXPECT_EQ(waitForStatus(dir.file("status")), 3) << tmux.screen();
    EXPECT_EQ(zqtest::readWholeFile(output), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(Interactive, WithoutATerminalIsAUsageError)
{
    zqtest::TempDir dir;
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_RGB, 4, 4, 3)));
    // Runs outside tmux, so this test needs no skip; the refusal must leave no output file.
    RunResult result = runZqhost({"convert", input.string(), dir.file("out.bmp").string(), "--interactive"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--interactive needs a terminal"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
}

}  // namespace
}  // namespace clitest
