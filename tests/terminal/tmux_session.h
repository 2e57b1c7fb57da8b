// A program run in a detached tmux session of a fixed size, on a tmux
// server of its own: keys sent with send-keys, the screen read with
// capture-pane (with its attributes), the program's end, exit status and
// the terminal's modes around it reported by a shell that runs it. The
// server is killed when the object goes, whatever the test's outcome.
#ifndef TESTS_TERMINAL_TMUX_SESSION_H
#define TESTS_TERMINAL_TMUX_SESSION_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace terminaltest {

// One screen row: one byte per cell (cells beyond ASCII as '#'), and the
// attributes of each cell.
struct ScreenRow {
    std::string text;
    std::vector<uint8_t> attributes;  // platform::TerminalAttribute bits
};

struct Screen {
    std::vector<ScreenRow> rows;

    std::string plain() const;
    struct Place {
        int column;
        int row;
    };
    std::optional<Place> find(const std::string& text) const;
    bool contains(const std::string& text) const { return find(text).has_value(); }
    // The attributes of the cell at offset into the first place text is shown.
    std::optional<uint8_t> attributesAt(const std::string& text, size_t offset) const;
};

// capture-pane -e output read into rows of cells with their attributes.
Screen parseCapture(const std::string& captured);

bool tmuxAvailable();

class TmuxSession {
public:
    TmuxSession(int columns, int rows, const std::vector<std::string>& command);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    // The visible screen; with history, the lines scrolled off above it too.
    Screen screen(bool withHistory = false) const;
    // Keys by tmux's names (Enter, Escape, Tab, C-c) or as characters.
    void sendKeys(const std::vector<std::string>& keys) const;
    void resize(int columns, int rows) const;
    // Bytes exactly as given, as if the terminal sent them (mouse reports).
    void sendBytes(const std::string& bytes) const;

    // What the program left on the terminal once it ended, wrapped lines joined.
    std::string printed() const;
    bool ended() const;
    int exitStatus() const;  // valid once ended; 128 + the signal that ended it
    // Whether the terminal's modes after the program are those it found.
    bool modesKept() const;

    // Polls the screen every few milliseconds until the condition holds.
    bool waitFor(const std::function<bool(const Screen&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) const;
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) const;
    bool waitForEnd(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) const;

private:
    std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr) const;

    zqtest::TempDir folder_;
    std::string socket_;
    bool started_ = false;
};

}  // namespace terminaltest

#endif  // TESTS_TERMINAL_TMUX_SESSION_H
