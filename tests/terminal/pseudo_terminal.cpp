/*
 * Opens a pseudo-terminal pair and collects what is written to the terminal side. The reader
 * thread appends to output_ under mutex_, and the test's side looks at it through output(),
 * mark(), outputSince() and waitFor(), which take the same lock. A test takes a mark, causes
 * something to be drawn, then waits for text after that mark.
 */
#include "terminal/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace terminaltest {

PseudoTerminal::PseudoTerminal(int columns, int rows, bool startReading)
{
    // O_NOCTTY keeps the pair from becoming the test process's controlling terminal.
    controller_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The terminal side can be opened only after grantpt and unlockpt. Any early return leaves
    // terminal_ at -1, which ok() reports.
    if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0)
        return;
    const char* name = ptsname(controller_);
    if (name == nullptr)
        return;
    terminal_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0)
        return;
    struct winsize size = {};
    size.ws_col = (unsigned short)columns;
    size.ws_row = (unsigned short)rows;
    ioctl(controller_, TIOCSWINSZ, &size);
    if (startReading)
        this->startReading();
}

void PseudoTerminal::startReading()
{
    // A second call does nothing; assigning over a running std::thread would end the program.
    if (!reader_.joinable() && controller_ >= 0)
        reader_ = std::thread([this] { drain(); });
}

PseudoTerminal::~PseudoTerminal()
{
    // The reader is stopped and joined before the descriptors close, so it never polls a closed
    // one.
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    if (terminal_ >= 0)
        close(terminal_);
    if (controller_ >= 0)
        close(controller_);
}

void PseudoTerminal::drain()
{
    char buffer[4096];
    while (!stopping_) {
        struct pollfd watch = {controller_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stopping_ even when nothing arrives.
        if (poll(&watch, 1, 20) <= 0 || !(watch.revents & POLLIN))
            continue;
        ssize_t got = read(controller_, buffer, sizeof buffer);
        if (got > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buffer, (size_t)got);
        }
    }
}

void PseudoTerminal::type(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(controller_, bytes.data() + done, bytes.size() - done);
        // An interrupted write is tried again from the same place, and a partial one goes on after
        // the bytes taken.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += (size_t)written;
    }
}

std::string PseudoTerminal::output() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

size_t PseudoTerminal::mark() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Output only grows, so this byte offset stays valid.
    return output_.size();
}

std::string PseudoTerminal::outputSince(size_t mark) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mark < output_.size() ? output_.substr(mark) : std::string();
}

bool PseudoTerminal::waitFor(const std::string& text, size_t mark, std::chrono::milliseconds timeout) const
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Searching everything since the mark each time also finds text that arrived in two reads.
        if (outputSince(mark).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct termios PseudoTerminal::modes() const
{
    struct termios modes = {};
    tcgetattr(terminal_, &modes);
    return modes;
}

bool sameModes(const struct termios& a, const struct termios& b)
{
    // Line speeds are left out of the comparison.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace terminaltest
