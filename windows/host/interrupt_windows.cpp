// Ctrl-C and Ctrl-Break through the console's control handler. The platform
// runs the handler on a thread of its own, so the flags are atomics; the
// second interrupt removes the pending file and ends the process at once.
#include <windows.h>

#include <atomic>

#include "terminal/interrupt.h"
#include "files/pending_removal.h"

namespace zq {
namespace {

std::atomic<bool> stopFlag{false};
std::atomic<TerminalRestorer> restorer{nullptr};

BOOL WINAPI onControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (stopFlag.exchange(true)) {
        if (const char* path = pendingRemoval())
            DeleteFileA(path);
        restoreTerminal();
        ExitProcess(EXIT_CANCELLED);
    }
    return TRUE;
}

}  // namespace

void installInterruptHandler()
{
    SetConsoleCtrlHandler(onControl, TRUE);
}

bool stopRequested() noexcept
{
    return stopFlag.load();
}

void requestStop() noexcept
{
    stopFlag = true;
}

void clearStopRequest() noexcept
{
    stopFlag = false;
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
