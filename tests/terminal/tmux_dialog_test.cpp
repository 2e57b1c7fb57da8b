// The module's dialogs on a real terminal: dialog_preview runs in a tmux
// session, the test reads what is drawn, types and clicks as a user would,
// and checks what the module stored. Skipped where tmux is absent.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/terminal_frontend.h"
#include "terminal/tmux_session.h"

namespace {

using namespace terminaltest;
using platform::TERMINAL_BOLD;
using platform::TERMINAL_DIM;
using platform::TERMINAL_REVERSE;
using platform::TERMINAL_UNDERLINE;

// The macro has to expand to a string literal, since the path is formed by joining adjacent
// literals at compile time.
const std::string PREVIEW = ZQ_BINARY_DIR "/tools/dialog_preview/dialog_preview";

class TmuxDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in SetUp() keeps the test body from running. A missing tmux
        // skips the test, while a missing preview program fails it.
        if (!tmuxAvailable())
            GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(PREVIEW)) << PREVIEW << " is not built";
    }

    // The preview with its arguments, on a terminal with a row to spare
    // under the options dialog for what the front end says.
    std::unique_ptr<TmuxSession> preview(const std::vector<std::string>& arguments, int columns = 80, int rows = 28)
    {
        // The program's path goes first and its arguments follow, one element each, so no quoting
        // is needed here.
        std::vector<std::string> command = {PREVIEW};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto session = std::make_unique<TmuxSession>(columns, rows, command);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return one. The caller owns the session and keeps it until the end of
        // its test.
        EXPECT_TRUE(session->started());
        return session;
    }

    // True when all wanted bits are set, whatever else is set. These tests therefore ask about
    // single attributes, where the picture tests compare the exact value.
    static bool has(uint8_t attributes, uint8_t wanted) { return (attributes & wanted) == wanted; }
};

// An X10 mouse report of a left press at a cell, as the terminal type the
// session gives its panes sends it.
std::string leftPressAt(int column, int row)
{
    // Button and coordinates are sent as single bytes offset by 32, and coordinates count from 1.
    // A press at cell 4, 2 becomes the bytes 32, 37 and 35. Callers pass zero-based cells, as
    // Screen::find() gives them; column 222 is the last one that fits in a byte.
    return std::string("\033[M") + (char)(32 + 0) + (char)(32 + column + 1) + (char)(32 + row + 1);
}

TEST_F(TmuxDialog, OptionsDialogShowsTheRulesAndStoresWhatTheKeysChose)
{
    // An indexed image of 12 colours, read earlier from a 4-bit RLE4 file.
    auto session = preview({"--palette", "12", "--bits", "4", "--rle"});
    ASSERT_TRUE(session->waitForText("[ Cancel ]")) << session->screen().plain();
    // One copy serves all the checks of the first drawing, so they judge the same moment. It does
    // not follow later changes, which is why the steps after the key presses ask the session for a
    // new screen.
    Screen screen = session->screen();
    SCOPED_TRACE(screen.plain());

    for (const char* text : {"BMP Options", " File Format ", "(*) Windows", "( ) OS2", " Depth ", "( ) 1 bit",
                             "(*) 4 bit", "( ) 8 bit", "( ) 24 bit", "[X] Compress (RLE)", "<[ OK ]>"})
        EXPECT_TRUE(screen.contains(text)) << text;
    struct Look {
        const char* what;
        const char* text;
        size_t offset;
        uint8_t wanted;
        // False means the bit must be absent, so the enabled depths are checked for not being dim,
        // just as the disabled ones are checked for it.
        bool present;
    } looks[] = {
        {"the caption bar", "BMP Options", 0, TERMINAL_REVERSE, true},
        {"the W of Windows marks its mnemonic", "(*) Windows", 4, TERMINAL_UNDERLINE, true},
        {"the rest of Windows is plain text", "(*) Windows", 6, TERMINAL_UNDERLINE, false},
        {"the O of OS2", "( ) OS2", 4, TERMINAL_UNDERLINE, true},
        {"1 bit is disabled", "( ) 1 bit", 6, TERMINAL_DIM, true},
        {"24 bit is disabled", "( ) 24 bit", 0, TERMINAL_DIM, true},
        {"4 bit is enabled", "(*) 4 bit", 6, TERMINAL_DIM, false},
        {"8 bit is enabled", "( ) 8 bit", 6, TERMINAL_DIM, false},
        {"Compress is enabled", "[X] Compress (RLE)", 5, TERMINAL_DIM, false},
        {"OK is the default button", "<[ OK ]>", 3, TERMINAL_BOLD, true},
    };
    for (const Look& look : looks) {
        std::optional<uint8_t> attributes = screen.attributesAt(look.text, look.offset);
        ASSERT_TRUE(attributes) << look.what;
        EXPECT_EQ(has(*attributes, look.wanted), look.present) << look.what;
    }

    // A disabled depth does not react to its mnemonic; the front end says why.
    session->sendKeys({"1"});
    ASSERT_TRUE(session->waitForText("is disabled")) << session->screen().plain();
    EXPECT_TRUE(session->screen().contains("(*) 4 bit"));

    session->sendKeys({"8"});
    // Waits for both marks in one screen, since a screen read during the redraw could show the new
    // choice before the old one is cleared.
    ASSERT_TRUE(session->waitFor([](const Screen& s) { return s.contains("(*) 8 bit") && s.contains("( ) 4 bit"); }))
        << session->screen().plain();
    EXPECT_TRUE(session->screen().contains("[X] Compress (RLE)")) << "the tick survives a change of depth";

    // Tab from the depth group reaches the check box; Space unticks it.
    session->sendKeys({"Tab"});
    ASSERT_TRUE(session->waitFor([](const Screen& s) {
        // The text may be missing from a screen caught in mid-redraw, so the result is tested
        // before its bits are read. Offset 4 is the C of the label, as the focus is shown on the
        // label and not on the mark.
        std::optional<uint8_t> label = s.attributesAt("[X] Compress (RLE)", 4);
        return label && (*label & TERMINAL_REVERSE);
    })) << "the focus shows on the check box";
    session->sendKeys({"Space"});
    ASSERT_TRUE(session->waitForText("[ ] Compress (RLE)")) << session->screen().plain();

    // The focus is still on the check box, so this also shows that Enter accepts the dialog
    // without OK being focused.
    session->sendKeys({"Enter"});
    // The output line and exit status are those of a finished program, so the wait has to come
    // before they are read.
    ASSERT_TRUE(session->waitForEnd());
    EXPECT_TRUE(session->modesKept()) << session->printed();
    // The values trace the keys: 8 changed the depth from 4, and Space took away the compression
    // that --rle had started with. The ignored 1 left nothing behind.
    EXPECT_NE(session->printed().find("stored: isOs2=0 bitCount=8 compression=0"), std::string::npos)
        << session->printed();
    EXPECT_EQ(session->exitStatus(), 0);
}

TEST_F(TmuxDialog, AClickOnOs2SelectsItAndTakesCompressionAway)
{
    // Indexed, 12 colours, read from an RLE8 Windows file.
    auto session = preview({"--palette", "12", "--bits", "8", "--rle"});
    ASSERT_TRUE(session->waitForText("[ Cancel ]"));
    std::optional<Screen::Place> os2 = session->screen().find("( ) OS2");
    ASSERT_TRUE(os2);
    // Four cells in is the O of the label, so the click has to work on the text and not merely on
    // the mark.
    session->sendBytes(leftPressAt(os2->column + 4, os2->row));
    // One click must have two effects, the new header choice and the cleared tick, and the wait
    // accepts nothing less than both together.
    ASSERT_TRUE(session->waitFor([](const Screen& s) { return s.contains("(*) OS2") && s.contains("[ ] Compress"); }))
        << session->screen().plain();
    Screen screen = session->screen();
    EXPECT_TRUE(screen.contains("( ) Windows"));
    std::optional<uint8_t> compress = screen.attributesAt("[ ] Compress (RLE)", 5);
    ASSERT_TRUE(compress);
    EXPECT_TRUE(has(*compress, TERMINAL_DIM)) << "Compress is disabled under the OS/2 header";

    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForEnd());
    EXPECT_TRUE(session->modesKept()) << session->printed();
    // The depth stays at the 8 it was opened with; the change of header affects the compression
    // alone.
    EXPECT_NE(session->printed().find("stored: isOs2=1 bitCount=8 compression=0"), std::string::npos)
        << session->printed();
}

TEST_F(TmuxDialog, EscapeCancelsAndKeepsWhatPlanningSet)
{
    auto session = preview({"--mode", "rgb"});
    ASSERT_TRUE(session->waitForText("[ Cancel ]"));
    Screen screen = session->screen();
    SCOPED_TRACE(screen.plain());
    EXPECT_TRUE(screen.contains("(*) 24 bit"));
    for (const char* disabled : {"( ) 1 bit", "( ) 4 bit", "( ) 8 bit", "[ ] Compress (RLE)"}) {
        // Offset 5 is the blank between number and "bit" in the depths and the o in Compress, so
        // the dimming has to cover the blanks of a label too.
        std::optional<uint8_t> attributes = screen.attributesAt(disabled, 5);
        ASSERT_TRUE(attributes) << disabled;
        EXPECT_TRUE(has(*attributes, TERMINAL_DIM)) << disabled;
    }

    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForEnd()) << "Escape ends the dialog";
    EXPECT_TRUE(session->modesKept()) << session->printed();
    // The cancelled line carries the 24 bit depth that was shown on opening. The exit status of 1
    // below separates this ending from an accepted dialog, which gives 0.
    EXPECT_NE(session->printed().find("cancelled: isOs2=0 bitCount=24 compression=0"), std::string::npos)
        << session->printed();
    EXPECT_EQ(session->exitStatus(), 1);
}

TEST_F(TmuxDialog, TheDialogIsDrawnAgainCentredWhenTheTerminalChangesSize)
{
    auto session = preview({"--palette", "12"});
    ASSERT_TRUE(session->waitForText("[ Cancel ]"));
    // Taken before the resize, because the expected position is computed from it.
    std::optional<Screen::Place> before = session->screen().find("BMP Options");
    ASSERT_TRUE(before);
    session->resize(120, 40);
    ASSERT_TRUE(session->waitFor([&](const Screen& s) {
        std::optional<Screen::Place> now = s.find("BMP Options");
        // A centred window moves by half of what the terminal gains: from 80 to 120 columns that
        // is 20, and from 28 to 40 rows it is 6. Changing the default size in preview() changes
        // these numbers.
        return now && now->column == before->column + 20 && now->row == before->row + 6;
    })) << session->screen().plain();
    EXPECT_TRUE(session->screen().contains("[ Cancel ]"));
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForEnd());
    EXPECT_TRUE(session->modesKept()) << session->printed();
}

TEST_F(TmuxDialog, AboutBoxIgnoresEscapeAndClosesOnEnter)
{
    auto session = preview({"--about"});
    ASSERT_TRUE(session->waitForText("Windows BMP and RLE formats."));
    Screen screen = session->screen();
    SCOPED_TRACE(screen.plain());
    for (const char* text : {"Windows Bitmap File Format", "2.5", "A plug-in image format module"})
        EXPECT_TRUE(screen.contains(text)) << text;
    EXPECT_FALSE(screen.contains("BMP Options"));

    session->sendKeys({"Escape"});
    // Nothing to wait for but time: the box must still be up a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(session->ended()) << "Escape closed the about box";

    // Follows the ignored Escape in the same session, so it also shows that the box still takes
    // input after that key.
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForEnd());
    EXPECT_TRUE(session->modesKept()) << session->printed();
    EXPECT_NE(session->printed().find("about: closed"), std::string::npos) << session->printed();
    EXPECT_EQ(session->exitStatus(), 0);
}

TEST_F(TmuxDialog, AboutBoxClosesOnAClick)
{
    auto session = preview({"--about"});
    ASSERT_TRUE(session->waitForText("2.5"));
    std::optional<Screen::Place> version = session->screen().find("2.5");
    ASSERT_TRUE(version);
    // Eight cells from the start is past the three characters of "2.5", so the click closes the
    // box without having to hit that text.
    session->sendBytes(leftPressAt(version->column + 8, version->row));
    ASSERT_TRUE(session->waitForEnd());
    EXPECT_TRUE(session->modesKept()) << session->printed();
    EXPECT_NE(session->printed().find("about: closed"), std::string::npos) << session->printed();
}

TEST_F(TmuxDialog, CtrlCEndsTheProgramAndLeavesTheTerminalAsItWas)
{
    auto session = preview({"--palette", "12"});
    ASSERT_TRUE(session->waitForText("[ Cancel ]"));
    session->sendKeys({"C-c"});
    ASSERT_TRUE(session->waitForEnd());
    // 128 plus the signal number is the shell's convention for a program killed by a signal, so
    // 130 for SIGINT.
    EXPECT_EQ(session->exitStatus(), 128 + SIGINT) << "ended by the signal itself:\n" << session->printed();
    // Being ended by a signal does not excuse the program from restoring the terminal, so the
    // modes are checked here as after a normal end.
    EXPECT_TRUE(session->modesKept()) << session->printed();
    EXPECT_EQ(session->printed().find("stored:"), std::string::npos);
}

}  // namespace
