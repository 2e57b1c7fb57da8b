// The terminal front end on a pseudo-terminal: which descriptors it
// refuses, how keys and mouse presses become input events, and that the
// terminal gets its modes back when the dialog closes and when the program
// is interrupted, stopped or signalled while the dialog is up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/terminal_frontend.h"
#include "terminal/dialog_views.h"
#include "terminal/pseudo_terminal.h"

namespace {

using namespace terminaltest;
using platform::InputEvent;
using platform::InputKind;

platform::TerminalSettings settingsFor(const PseudoTerminal& terminal)
{
    platform::TerminalSettings settings;
    settings.inputFd = terminal.terminal();
    settings.outputFd = terminal.terminal();
    settings.terminalType = "xterm";  // its key and mouse sequences are the ones typed below
    return settings;
}

// The last of two switches sent: which of on and off is in force.
bool lastIs(const std::string& output, const std::string& wanted, const std::string& other)
{
    size_t at = output.rfind(wanted);
    size_t against = output.rfind(other);
    return at != std::string::npos && (against == std::string::npos || at > against);
}

// What xterm sends to leave each mode curses turned on: the normal screen,
// a visible cursor, no mouse reports.
::testing::AssertionResult leftEveryMode(const std::string& output)
{
    if (!lastIs(output, "\033[?1049l", "\033[?1049h"))
        return ::testing::AssertionFailure() << "still on the alternate screen";
    if (!lastIs(output, "\033[?25h", "\033[?25l"))
        return ::testing::AssertionFailure() << "the cursor stays hidden";
    if (!lastIs(output, "\033[?1006;1000l", "\033[?1006;1000h"))
        return ::testing::AssertionFailure() << "mouse reports stay on";
    return ::testing::AssertionSuccess();
}

TEST(TerminalFrontEnd, RefusesWhatIsNotADrawableTerminal)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);

    struct Case {
        const char* what;
        int inputFd;
        int outputFd;
        const char* type;
        std::string expected;
    } cases[] = {
        {"input from a pipe", pipeEnds[0], terminal.terminal(), "xterm",
         "input descriptor " + std::to_string(pipeEnds[0]) + " is not a terminal"},
        {"output to a pipe", terminal.terminal(), pipeEnds[1], "xterm",
         "output descriptor " + std::to_string(pipeEnds[1]) + " is not a terminal"},
        {"an unknown type", terminal.terminal(), terminal.terminal(), "no-such-terminal", "'no-such-terminal' is not known"},
        {"a type that cannot place the cursor", terminal.terminal(), terminal.terminal(), "dumb",
         "'dumb' cannot place the cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TerminalSettings settings;
        settings.inputFd = c.inputFd;
        settings.outputFd = c.outputFd;
        settings.terminalType = c.type;
        std::string error;
        EXPECT_EQ(platform::makeTerminalFrontEnd(settings, &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_EQ(terminal.output(), "") << "a refused front end sends nothing";
}

TEST(TerminalFrontEnd, KeysAndMousePressesBecomeInputEvents)
{
    PseudoTerminal terminal(80, 24);
    ASSERT_TRUE(terminal.ok());
    std::string error;
    auto frontEnd = platform::makeTerminalFrontEnd(settingsFor(terminal), &error);
    ASSERT_NE(frontEnd, nullptr) << error;
    DialogView view = optionsView();
    frontEnd->opened(view);
    ASSERT_TRUE(terminal.waitFor("BMP Options"));

    // Where "( ) OS2" is drawn on this terminal, for the mouse cases.
    platform::TerminalPicture picture = platform::drawDialog(view, 80, 24);
    int os2Column = -1, os2Row = -1;
    for (int row = 0; row < picture.rows && os2Row < 0; ++row) {
        size_t at = picture.line(row).find("( ) OS2");
        if (at != std::string::npos) {
            os2Row = row;
            // Count cells, not bytes: the frame before it is multi-byte.
            std::string before = picture.line(row).substr(0, at);
            os2Column = 0;
            for (unsigned char byte : before)
                os2Column += (byte & 0xC0) != 0x80;
        }
    }
    ASSERT_GE(os2Row, 0);
    InputEvent expectedClick;
    ASSERT_TRUE(platform::clickAt(picture, view, os2Column + 4, os2Row, &expectedClick));
    // SGR mouse reports count from 1.
    std::string press = "\033[<0;" + std::to_string(os2Column + 5) + ";" + std::to_string(os2Row + 1) + "M";
    std::string release = "\033[<0;" + std::to_string(os2Column + 5) + ";" + std::to_string(os2Row + 1) + "m";

    struct Case {
        const char* what;
        std::string typed;
        InputKind kind;
        int key;  // for keys
    } cases[] = {
        {"Tab", "\t", InputKind::Key, platform::KEY_TAB_PRESS},
        {"Shift-Tab", "\033[Z", InputKind::Key, platform::KEY_SHIFT_TAB_PRESS},
        {"Up", "\033OA", InputKind::Key, platform::KEY_UP_PRESS},
        {"Down", "\033OB", InputKind::Key, platform::KEY_DOWN_PRESS},
        {"Left", "\033OD", InputKind::Key, platform::KEY_LEFT_PRESS},
        {"Right", "\033OC", InputKind::Key, platform::KEY_RIGHT_PRESS},
        {"Space", " ", InputKind::Key, platform::KEY_SPACE_PRESS},
        {"Return", "\r", InputKind::Key, platform::KEY_ENTER_PRESS},
        {"Line feed", "\n", InputKind::Key, platform::KEY_ENTER_PRESS},
        {"keypad Enter", "\033OM", InputKind::Key, platform::KEY_ENTER_PRESS},
        {"a lower-case letter", "w", InputKind::Key, 'w'},
        {"an upper-case letter", "O", InputKind::Key, 'O'},
        {"a digit", "4", InputKind::Key, '4'},
        {"Alt and a letter", "\033o", InputKind::Key, 'o'},
        {"a control character is passed over", "\x01x", InputKind::Key, 'x'},
        {"a function key is passed over", "\033OPy", InputKind::Key, 'y'},
        {"a press of the left button", press, InputKind::ClickPoint, 0},
        {"a release is passed over", release + "z", InputKind::Key, 'z'},
        {"Escape alone", "\033", InputKind::Key, platform::KEY_ESCAPE_PRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        terminal.type(c.typed);
        auto started = std::chrono::steady_clock::now();
        InputEvent event;
        ASSERT_TRUE(frontEnd->nextEvent(view, &event));
        auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(event.kind, c.kind);
        if (c.kind == InputKind::Key) {
            EXPECT_EQ(event.key, c.key);
        }
        if (c.kind == InputKind::ClickPoint) {
            EXPECT_EQ(event.point.x, expectedClick.point.x);
            EXPECT_EQ(event.point.y, expectedClick.point.y);
        }
        // Escape must not keep the user waiting for a sequence that never
        // comes (curses would wait a whole second); the margin is for a
        // loaded machine.
        EXPECT_LT(waited, std::chrono::milliseconds(900));
    }
    frontEnd->closed(view);
}

TEST(TerminalFrontEnd, ClosingGivesTheTerminalBackAsItWasFound)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    struct termios found = terminal.modes();
    auto frontEnd = platform::makeTerminalFrontEnd(settingsFor(terminal), nullptr);
    ASSERT_NE(frontEnd, nullptr);
    EXPECT_TRUE(sameModes(terminal.modes(), found)) << "making the front end changes nothing";

    DialogView view = optionsView();
    for (int dialog = 0; dialog < 2; ++dialog) {  // the second dialog takes the terminal over again
        SCOPED_TRACE("dialog " + std::to_string(dialog + 1));
        size_t mark = terminal.mark();
        frontEnd->opened(view);
        ASSERT_TRUE(terminal.waitFor("BMP Options", mark));
        struct termios during = terminal.modes();
        EXPECT_FALSE(during.c_lflag & ICANON) << "keys come one at a time";
        EXPECT_FALSE(during.c_lflag & ECHO);
        EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl-C still interrupts";
        frontEnd->closed(view);
        EXPECT_TRUE(sameModes(terminal.modes(), found));
        terminal.waitFor("\033[?1049l", mark, std::chrono::milliseconds(5000));  // the reader may lag
        EXPECT_TRUE(leftEveryMode(terminal.outputSince(mark)));
    }
}

// A child process shows the dialog on the terminal and reports each event
// it gets as one byte on a pipe; the test signals it. The child leads a
// process group of its own: the kernel discards a stop signal sent to a
// group none of whose members has a parent elsewhere in the session (an
// orphaned group, as under a runner that starts the tests as a session
// of their own), and the child's group has the test as that parent.
pid_t showDialogInChild(const PseudoTerminal& terminal, int reportFd)
{
    pid_t child = fork();
    if (child > 0)
        setpgid(child, child);  // both sides, so no signal of the test precedes it
    if (child != 0)
        return child;
    setpgid(0, 0);
    auto frontEnd = platform::makeTerminalFrontEnd(settingsFor(terminal), nullptr);
    if (!frontEnd)
        _exit(3);
    DialogView view = optionsView();
    frontEnd->opened(view);
    InputEvent event;
    while (frontEnd->nextEvent(view, &event)) {
        char key = (char)event.key;
        if (write(reportFd, &key, 1) != 1)
            break;
    }
    frontEnd->closed(view);
    _exit(0);
}

bool waitForModes(const PseudoTerminal& terminal, bool canonical)
{
    // Polls for up to 20 s: a loaded machine running sanitizer builds in
    // parallel can take seconds to start a child.
    for (int i = 0; i < 2000; ++i) {
        if (((terminal.modes().c_lflag & ICANON) != 0) == canonical)
            return true;
        usleep(10000);
    }
    return false;
}

class InterruptedDialog : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedDialog, TheTerminalIsGivenBackAndTheSignalTakesItsDefaultCourse)
{
    int signalNumber = GetParam();
    PseudoTerminal terminal(80, 24, /*startReading*/ false);
    ASSERT_TRUE(terminal.ok());
    struct termios found = terminal.modes();
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = showDialogInChild(terminal, report[1]);
    ASSERT_GT(child, 0);
    terminal.startReading();
    bool drawn = terminal.waitFor("BMP Options") && waitForModes(terminal, false);
    size_t mark = terminal.mark();
    kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(report[0]);
    close(report[1]);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_TRUE(sameModes(terminal.modes(), found));
    // The reader thread may still be collecting the last bytes.
    terminal.waitFor("\033[?1049l", mark, std::chrono::milliseconds(5000));
    EXPECT_TRUE(leftEveryMode(terminal.output()));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedDialog, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TerminalFrontEnd, AStoppedDialogGivesTheTerminalBackAndTakesItAgainWhenContinued)
{
    PseudoTerminal terminal(80, 24, /*startReading*/ false);
    ASSERT_TRUE(terminal.ok());
    struct termios found = terminal.modes();
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = showDialogInChild(terminal, report[1]);
    ASSERT_GT(child, 0);
    terminal.startReading();
    ASSERT_TRUE(terminal.waitFor("BMP Options") && waitForModes(terminal, false));

    kill(child, SIGTSTP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(sameModes(terminal.modes(), found)) << "given back while stopped";

    size_t mark = terminal.mark();
    kill(child, SIGCONT);
    EXPECT_TRUE(waitForModes(terminal, false)) << "taken again when continued";
    EXPECT_TRUE(terminal.waitFor("BMP Options", mark)) << "and drawn again";
    EXPECT_TRUE(lastIs(terminal.outputSince(mark), "\033[?1006;1000h", "\033[?1006;1000l")) << "with the mouse";
    terminal.type("x");
    char reported = 0;
    EXPECT_EQ(read(report[0], &reported, 1), 1);
    EXPECT_EQ(reported, 'x');

    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(report[0]);
    close(report[1]);
    EXPECT_TRUE(sameModes(terminal.modes(), found));
}

volatile sig_atomic_t programHandlerCalls = 0;
void programHandler(int) { programHandlerCalls = programHandlerCalls + 1; }

TEST(TerminalFrontEnd, AProgramsOwnHandlerRunsAfterTheTerminalIsGivenBackAndTheDialogEnds)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    struct termios found = terminal.modes();
    struct sigaction own = {}, ignore = {}, savedInterrupt, savedTerminate;
    own.sa_handler = programHandler;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &own, &savedInterrupt);
    sigaction(SIGTERM, &ignore, &savedTerminate);
    programHandlerCalls = 0;

    auto frontEnd = platform::makeTerminalFrontEnd(settingsFor(terminal), nullptr);
    ASSERT_NE(frontEnd, nullptr);
    DialogView view = optionsView();
    for (int dialog = 0; dialog < 2; ++dialog) {  // the handlers are in place again for the next dialog
        SCOPED_TRACE("dialog " + std::to_string(dialog + 1));
        frontEnd->opened(view);
        struct sigaction during;
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN) << "an ignored signal stays ignored";

        raise(SIGINT);
        EXPECT_EQ(programHandlerCalls, dialog + 1);
        EXPECT_TRUE(sameModes(terminal.modes(), found)) << "given back before the program's handler ran";

        // The program lived on: the user's interrupt ends the dialog.
        InputEvent event;
        EXPECT_FALSE(frontEnd->nextEvent(view, &event));
        frontEnd->closed(view);
        EXPECT_TRUE(sameModes(terminal.modes(), found));
        struct sigaction after;
        sigaction(SIGINT, nullptr, &after);
        EXPECT_EQ(after.sa_handler, &programHandler) << "the program's handler is back in place";
    }
    sigaction(SIGINT, &savedInterrupt, nullptr);
    sigaction(SIGTERM, &savedTerminate, nullptr);
}

}  // namespace
