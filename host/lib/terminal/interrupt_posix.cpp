// SIGINT through sigaction; the handler only sets flags, or on the second
// interrupt unlinks and exits with async-signal-safe calls.
#include "terminal/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "files/pending_removal.h"

namespace zq {
namespace {

volatile sig_atomic_t stopFlag = 0;
std::atomic<TerminalRestorer> restorer{nullptr};

extern "C" void onInterrupt(int)
{
    if (stopFlag) {
        if (const char* path = pendingRemoval())
            unlink(path);
        restoreTerminal();
        _exit(EXIT_CANCELLED);
    }
    stopFlag = 1;
}

}  // namespace

void installInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read from the terminal returns so the program can see
    // the request.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool stopRequested() noexcept
{
    return stopFlag != 0;
}

void requestStop() noexcept
{
    stopFlag = 1;
}

void clearStopRequest() noexcept
{
    stopFlag = 0;
}

void setTerminalRestorer(TerminalRestorer value) noexcept
{
    restorer = value;
}

void restoreTerminal() noexcept
{
    if (TerminalRestorer call = restorer.load())
        call();
}

}  // namespace zq
