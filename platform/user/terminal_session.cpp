// The take-over of a terminal for one dialog, and its return. The modes
// the terminal was found in are kept, with the bytes that undo what curses
// sent, so that a handler of SIGINT, SIGTERM, SIGQUIT, SIGHUP or SIGTSTP
// can give the terminal back with async-signal-safe calls only (write and
// tcsetattr) before the signal takes its course. SIGWINCH is caught here
// too, because curses would install its handlers for good on the first
// session and leave them behind.
#include "terminal_session.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace platform {
namespace {

constexpr int GIVE_BACK_SIGNALS[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP};
constexpr int GIVE_BACK_COUNT = (int)(sizeof GIVE_BACK_SIGNALS / sizeof GIVE_BACK_SIGNALS[0]);

// How often a wait for a key looks at what the signal handlers noted: a
// signal that lands just before the read starts would otherwise wait for
// the next key.
constexpr int KEY_WAIT_MILLISECONDS = 250;

// What the signal handlers may touch. Written only with these signals
// blocked, so a handler never sees it half-made.
struct Handover {
    volatile sig_atomic_t held = 0;       // a session holds the terminal in curses' modes
    volatile sig_atomic_t givenBack = 0;  // the signal that gave it back, the program having gone on; 0 none
    volatile sig_atomic_t resized = 0;
    int fds[2] = {-1, -1};
    struct termios found[2] = {};
    bool foundValid[2] = {false, false};
    int outputFd = -1;
    char restore[512] = {};
    size_t restoreLength = 0;
    struct sigaction previous[GIVE_BACK_COUNT] = {};
    bool caught[GIVE_BACK_COUNT] = {};  // false where the program ignores the signal
    struct sigaction previousResize = {};
};

Handover handover;
bool sessionOpen = false;

int slotOf(int signalNumber)
{
    for (int i = 0; i < GIVE_BACK_COUNT; ++i)
        if (GIVE_BACK_SIGNALS[i] == signalNumber)
            return i;
    return -1;
}

void giveBackNow()
{
    const char* bytes = handover.restore;
    size_t left = handover.restoreLength;
    while (left > 0) {
        ssize_t written = write(handover.outputFd, bytes, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        bytes += written;
        left -= (size_t)written;
    }
    for (int i = 0; i < 2; ++i)
        if (handover.foundValid[i])
            tcsetattr(handover.fds[i], TCSANOW, &handover.found[i]);
}

void giveBackOnSignal(int signalNumber)
{
    int savedErrno = errno;
    int slot = slotOf(signalNumber);
    if (handover.held) {
        giveBackNow();
        handover.held = 0;
        handover.givenBack = signalNumber;
    }
    // The signal now takes the course it had before the dialog opened: the
    // program's own handler, or the default action, once this one returns.
    if (slot >= 0)
        sigaction(signalNumber, &handover.previous[slot], nullptr);
    raise(signalNumber);
    errno = savedErrno;
}

void noteResize(int)
{
    handover.resized = 1;
}

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : GIVE_BACK_SIGNALS)
        sigaddset(&set, signalNumber);
    sigaddset(&set, SIGWINCH);
    return set;
}

// Keeps the handlers out while the hand-over record changes.
class SignalBlock {
public:
    SignalBlock()
    {
        sigset_t set = handledSignals();
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigset_t saved_;
};

void catchGiveBackSignals(bool recordPrevious)
{
    struct sigaction action = {};
    action.sa_handler = giveBackOnSignal;
    action.sa_mask = handledSignals();
    action.sa_flags = 0;  // no SA_RESTART: a wait for a key must come back to see the note
    for (int i = 0; i < GIVE_BACK_COUNT; ++i) {
        if (recordPrevious) {
            sigaction(GIVE_BACK_SIGNALS[i], nullptr, &handover.previous[i]);
            // A program that ignores a signal keeps ignoring it.
            handover.caught[i] = !((handover.previous[i].sa_flags & SA_SIGINFO) == 0 &&
                                   handover.previous[i].sa_handler == SIG_IGN);
        }
        if (handover.caught[i])
            sigaction(GIVE_BACK_SIGNALS[i], &action, nullptr);
    }
}

void releaseSignals()
{
    for (int i = 0; i < GIVE_BACK_COUNT; ++i)
        if (handover.caught[i])
            sigaction(GIVE_BACK_SIGNALS[i], &handover.previous[i], nullptr);
    sigaction(SIGWINCH, &handover.previousResize, nullptr);
}

bool isCapability(const char* value)
{
    return value != nullptr && value != (const char*)-1;
}

std::string capability(const char* name)
{
    char* value = tigetstr(name);
    return isCapability(value) ? std::string(value) : std::string();
}

std::string describeDescriptor(int fd, const char* role)
{
    if (fd == 0)
        return "standard input";
    if (fd == 1)
        return "standard output";
    return std::string(role) + " descriptor " + std::to_string(fd);
}

std::string terminalTypeOf(const TerminalSettings& settings)
{
    if (!settings.terminalType.empty())
        return settings.terminalType;
    const char* type = getenv("TERM");
    return type ? type : "";
}

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

}  // namespace

bool checkTerminal(const TerminalSettings& settings, std::string* error)
{
    if (!isatty(settings.inputFd)) {
        setError(error, describeDescriptor(settings.inputFd, "input") + " is not a terminal");
        return false;
    }
    if (!isatty(settings.outputFd)) {
        setError(error, describeDescriptor(settings.outputFd, "output") + " is not a terminal");
        return false;
    }
    std::string type = terminalTypeOf(settings);
    if (type.empty()) {
        setError(error, "TERM is not set, so the terminal's type is unknown");
        return false;
    }
    // Look the type up without disturbing a terminal description in use.
    TERMINAL* inUse = cur_term;
    int status = 0;
    int looked = setupterm(type.c_str(), settings.outputFd, &status);
    TERMINAL* made = cur_term;
    bool placesCursor = looked == OK && isCapability(tigetstr("cup"));
    if (made != inUse) {
        set_curterm(inUse);
        if (made)
            del_curterm(made);
    }
    if (looked != OK) {
        setError(error, status == -1 ? "no terminal description database was found"
                                     : "terminal type '" + type + "' is not known");
        return false;
    }
    if (!placesCursor) {
        setError(error, "terminal type '" + type + "' cannot place the cursor");
        return false;
    }
    return true;
}

std::unique_ptr<TerminalSession> TerminalSession::start(const TerminalSettings& settings, std::string* error)
{
    if (sessionOpen) {
        setError(error, "another dialog holds the terminal");
        return nullptr;
    }
    if (!checkTerminal(settings, error))
        return nullptr;

    std::unique_ptr<TerminalSession> session(new TerminalSession);
    SignalBlock block;
    // What the program wrote so far goes out before the screen changes.
    fflush(nullptr);

    handover.fds[0] = settings.inputFd;
    handover.fds[1] = settings.outputFd;
    for (int i = 0; i < 2; ++i)
        handover.foundValid[i] = tcgetattr(handover.fds[i], &handover.found[i]) == 0;
    handover.outputFd = settings.outputFd;
    handover.restoreLength = 0;
    handover.givenBack = 0;
    handover.resized = 0;

    // Before curses starts, so that it finds handlers in place and adds none.
    catchGiveBackSignals(true);
    struct sigaction resize = {};
    resize.sa_handler = noteResize;
    resize.sa_mask = handledSignals();
    sigaction(SIGWINCH, &resize, &handover.previousResize);
    sessionOpen = true;

    const char* locale = setlocale(LC_CTYPE, nullptr);
    session->savedLocale_ = locale ? locale : "C";
    setlocale(LC_CTYPE, "");
    session->wideCharacters_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    session->outputFd_ = settings.outputFd;
    int outputCopy = fcntl(settings.outputFd, F_DUPFD_CLOEXEC, 0);
    int inputCopy = fcntl(settings.inputFd, F_DUPFD_CLOEXEC, 0);
    session->output_ = outputCopy >= 0 ? fdopen(outputCopy, "w") : nullptr;
    session->input_ = inputCopy >= 0 ? fdopen(inputCopy, "r") : nullptr;
    if (!session->output_ && outputCopy >= 0)
        close(outputCopy);
    if (!session->input_ && inputCopy >= 0)
        close(inputCopy);
    std::string type = terminalTypeOf(settings);
    if (session->output_ && session->input_)
        session->screen_ = newterm(type.c_str(), session->output_, session->input_);
    if (!session->screen_) {
        setError(error, "the terminal could not be set up for drawing (" + type + ")");
        return nullptr;  // the destructor gives everything back
    }
    set_term(session->screen_);
    cbreak();  // Ctrl-C and Ctrl-Z keep their signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(settings.escapeDelayMilliseconds);
    wtimeout(stdscr, KEY_WAIT_MILLISECONDS);
    mousemask(BUTTON1_PRESSED, nullptr);
    mouseinterval(0);  // a press is reported at once, not held back to make a click
    session->prepareRestore();
    handover.held = 1;
    return session;
}

TerminalSession::~TerminalSession()
{
    SignalBlock block;
    handover.held = 0;
    if (screen_) {
        endwin();
        delscreen(screen_);
    }
    if (output_)
        fclose(output_);
    if (input_)
        fclose(input_);
    for (int i = 0; i < 2; ++i)
        if (handover.foundValid[i])
            tcsetattr(handover.fds[i], TCSADRAIN, &handover.found[i]);
    releaseSignals();
    setlocale(LC_CTYPE, savedLocale_.c_str());
    handover.givenBack = 0;
    handover.resized = 0;
    sessionOpen = false;
}

TerminalSession::Wait TerminalSession::waitForKey(int* key)
{
    for (;;) {
        if (int signalNumber = handover.givenBack) {
            resume();
            // Back from a stop the dialog goes on. After an interrupt or a
            // request to end that the program chose to live through, the
            // user wanted out: the dialog ends as if input had run out.
            return signalNumber == SIGTSTP ? Wait::Redraw : Wait::Ended;
        }
        if (handover.resized) {
            handover.resized = 0;
            resize();
            return Wait::Redraw;
        }
        int got = wgetch(stdscr);
        if (got == KEY_RESIZE)
            return Wait::Redraw;
        if (got != ERR) {
            *key = got;
            return Wait::Key;
        }
        // ERR is a timeout, an interrupted read, or the end of the input;
        // a terminal's input ends only when it hangs up.
        struct pollfd watch = {fileno(input_), POLLIN, 0};
        if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            return Wait::Ended;
    }
}

int TerminalSession::pendingKey()
{
    wtimeout(stdscr, 0);
    int key = wgetch(stdscr);
    wtimeout(stdscr, KEY_WAIT_MILLISECONDS);
    return key == ERR ? -1 : key;
}

void TerminalSession::pushBack(int key)
{
    ungetch(key);
}

// The bytes that undo what curses sent: attributes, line drawing, mouse
// reports, keypad mode, the hidden cursor and the alternate screen, with
// the cursor on the last line.
void TerminalSession::prepareRestore()
{
    std::string bytes = capability("sgr0") + capability("rmacs");
    std::string mouseKey = capability("kmous");
    if (!mouseKey.empty()) {
        char* mouseMode = tigetstr("XM");
        if (isCapability(mouseMode))
            bytes += tiparm(mouseMode, 0);
        else
            bytes += mouseKey.rfind("\033[<", 0) == 0 ? "\033[?1006;1000l" : "\033[?1000l";
    }
    char* moveCursor = tigetstr("cup");
    if (isCapability(moveCursor))
        bytes += tiparm(moveCursor, LINES > 0 ? LINES - 1 : 0, 0);
    bytes += capability("rmkx") + capability("cnorm") + capability("rmcup");

    SignalBlock block;
    size_t length = std::min(bytes.size(), sizeof handover.restore);
    std::memcpy(handover.restore, bytes.data(), length);
    handover.restoreLength = length;
}

// Back from a stop, or from a signal whose handler let the program go on:
// the terminal was given back, so curses takes it over again.
void TerminalSession::resume()
{
    SignalBlock block;
    handover.givenBack = 0;
    catchGiveBackSignals(false);
    endwin();  // curses learns that the terminal left its modes
    handover.held = 1;
    clearok(curscr, TRUE);
}

void TerminalSession::resize()
{
    struct winsize size = {};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    prepareRestore();
}

}  // namespace platform
