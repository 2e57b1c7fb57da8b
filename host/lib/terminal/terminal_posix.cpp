// isatty(3), TIOCGWINSZ and write(2) on descriptors 0 and 2.
#include "terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zq {

// Queries descriptors 0 and 2 afresh on each call and writes to 2 directly, so no state is kept
// and stdio buffering plays no part.
bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

bool standardInputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

int terminalColumns()
{
    struct winsize size {};
    // The call can succeed with a width of 0, which counts as unknown.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void writeToStandardError(const char* bytes, unsigned long count) noexcept
{
    // A write may be partial, so the loop sends the rest; an error drops what remains.
    while (count > 0) {
        ssize_t written = write(STDERR_FILENO, bytes, count);
        if (written <= 0)
            return;
        bytes += written;
        count -= (unsigned long)written;
    }
}

}  // namespace zq
