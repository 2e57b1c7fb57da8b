// A pseudo-terminal for tests of the terminal front end: the front end
// gets the terminal side, the test types into the other side and reads
// everything the front end sent, drained by a thread so that the front end
// never blocks on a full buffer.
#ifndef TESTS_TERMINAL_PSEUDO_TERMINAL_H
#define TESTS_TERMINAL_PSEUDO_TERMINAL_H

#include <termios.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace terminaltest {

class PseudoTerminal {
public:
    // A test that forks starts the reader only after the fork: a child of a
    // process with a second thread may find the allocator locked by it and
    // hang in its first malloc.
    PseudoTerminal(int columns = 80, int rows = 24, bool startReading = true);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return terminal_ >= 0; }
    void startReading();
    int terminal() const { return terminal_; }  // what the front end draws on

    void type(const std::string& bytes);
    // Everything sent so far, and from a mark on.
    std::string output() const;
    size_t mark() const;
    std::string outputSince(size_t mark) const;
    // Polls until text has been sent after mark; false on timeout.
    bool waitFor(const std::string& text, size_t mark = 0,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) const;

    struct termios modes() const;

private:
    void drain();

    int controller_ = -1;
    int terminal_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string output_;
    std::thread reader_;
};

// The modes that matter for "the terminal as it was found".
bool sameModes(const struct termios& a, const struct termios& b);

}  // namespace terminaltest

#endif  // TESTS_TERMINAL_PSEUDO_TERMINAL_H
