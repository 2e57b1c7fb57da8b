// One take-over of a terminal by curses, from the opening of a dialog to
// its end: the modes the terminal was found in, the signal handlers that
// give it back when the program is interrupted, and resizing.
#ifndef PLATFORM_USER_TERMINAL_SESSION_H
#define PLATFORM_USER_TERMINAL_SESSION_H

#include <cstdio>
#include <memory>
#include <string>

#include "platform/terminal_frontend.h"

struct screen;

namespace platform {

// Whether the settings name a terminal curses can draw on; the reason when
// not. Changes nothing.
bool checkTerminal(const TerminalSettings& settings, std::string* error);

class TerminalSession {
public:
    // Puts the terminal into the modes a dialog needs; null with a reason
    // when that fails or another session holds a terminal.
    static std::unique_ptr<TerminalSession> start(const TerminalSettings& settings, std::string* error);
    // Gives the terminal back as it was found.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    enum class Wait { Key, Redraw, Ended };
    // The next key code from curses into *key, or Redraw when the picture
    // must be drawn again (the terminal changed size, or the program came
    // back from a stop), or Ended when input has run out or the program
    // lived through an interrupt (its own handler took the signal).
    Wait waitForKey(int* key);
    // A key that is already waiting, for telling Alt+letter from Escape;
    // -1 when none is.
    int pendingKey();
    void pushBack(int key);

    // Whether the terminal's locale can show characters beyond ASCII.
    bool wideCharacters() const { return wideCharacters_; }

private:
    TerminalSession() = default;
    void prepareRestore();
    void resume();
    void resize();

    struct screen* screen_ = nullptr;
    FILE* output_ = nullptr;
    FILE* input_ = nullptr;
    int outputFd_ = -1;
    std::string savedLocale_;
    bool wideCharacters_ = false;
};

}  // namespace platform

#endif  // PLATFORM_USER_TERMINAL_SESSION_H
