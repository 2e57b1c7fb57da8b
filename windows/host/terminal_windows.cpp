// The console behind standard input and standard error.
#include <windows.h>

#include "terminal/terminal.h"

namespace zq {
namespace {

bool isConsole(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // NUL is a character device too, so the file type alone would accept it; GetConsoleMode fails
    // on anything but a console.
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode);
}

}  // namespace

bool standardErrorIsTerminal()
{
    return isConsole(STD_ERROR_HANDLE);
}

bool standardInputIsTerminal()
{
    return isConsole(STD_INPUT_HANDLE);
}

int terminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
        // Both window edges are inclusive: Left 0 and Right 119 make 120 columns.
        int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0)
            return columns;
    }
    // Reached when standard error is redirected, since the query then fails.
    return 80;
}

void writeToStandardError(const char* bytes, unsigned long count) noexcept
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    while (count > 0) {
        DWORD written = 0;
        // Errors drop the remaining bytes silently; a write that moves nothing would otherwise
        // repeat forever.
        if (!WriteFile(error, bytes, count, &written, nullptr) || written == 0)
            return;
        bytes += written;
        count -= written;
    }
}

}  // namespace zq
