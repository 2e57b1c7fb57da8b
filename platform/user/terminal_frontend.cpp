// The terminal front end of the dialog manager: shows each dialog's
// picture with curses while the dialog is open, and reads keys and mouse
// presses into input events. The focus rules belong to the dialog
// manager; keys go to it as they are.
#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "terminal_session.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace platform {
namespace {

constexpr int ESCAPE = 27;

attr_t cursesAttributes(uint8_t attributes)
{
    attr_t result = A_NORMAL;
    if (attributes & TERMINAL_UNDERLINE)
        result |= A_UNDERLINE;
    if (attributes & TERMINAL_DIM)
        result |= A_DIM;
    if (attributes & TERMINAL_REVERSE)
        result |= A_REVERSE;
    if (attributes & TERMINAL_BOLD)
        result |= A_BOLD;
    return result;
}

chtype lineCharacter(char32_t glyph)
{
    switch (glyph) {
    case GLYPH_HORIZONTAL: return ACS_HLINE;
    case GLYPH_VERTICAL: return ACS_VLINE;
    case GLYPH_TOP_LEFT: return ACS_ULCORNER;
    case GLYPH_TOP_RIGHT: return ACS_URCORNER;
    case GLYPH_BOTTOM_LEFT: return ACS_LLCORNER;
    case GLYPH_BOTTOM_RIGHT: return ACS_LRCORNER;
    default: return 0;
    }
}

void paintCell(const TerminalCell& cell, int column, int row, bool wide)
{
    attr_t attributes = cursesAttributes(cell.attributes);
    if (chtype line = lineCharacter(cell.glyph)) {
        mvwaddch(stdscr, row, column, line | attributes);
    } else if (cell.glyph < 0x80) {
        mvwaddch(stdscr, row, column, (chtype)cell.glyph | attributes);
    } else if (wide) {
        wchar_t text[2] = {(wchar_t)cell.glyph, L'\0'};
        cchar_t character;
        setcchar(&character, text, attributes, 0, nullptr);
        mvwadd_wch(stdscr, row, column, &character);
    } else {
        mvwaddch(stdscr, row, column, (chtype)'?' | attributes);
    }
}

// Keys the dialog manager knows; false for the rest, which are ignored.
bool eventForKey(int key, InputEvent* event)
{
    int pressed = 0;
    switch (key) {
    case '\t': pressed = KEY_TAB_PRESS; break;
    case KEY_BTAB: pressed = KEY_SHIFT_TAB_PRESS; break;
    case KEY_UP: pressed = KEY_UP_PRESS; break;
    case KEY_DOWN: pressed = KEY_DOWN_PRESS; break;
    case KEY_LEFT: pressed = KEY_LEFT_PRESS; break;
    case KEY_RIGHT: pressed = KEY_RIGHT_PRESS; break;
    case ' ': pressed = KEY_SPACE_PRESS; break;
    case '\r':
    case '\n':
    case KEY_ENTER: pressed = KEY_ENTER_PRESS; break;
    case ESCAPE: pressed = KEY_ESCAPE_PRESS; break;
    default:
        if (key > ' ' && key < 0x7F)
            pressed = key;  // a character: the manager looks for the mnemonic
        break;
    }
    if (pressed == 0)
        return false;
    *event = InputEvent{};
    event->kind = InputKind::Key;
    event->key = pressed;
    return true;
}

bool isMnemonicCharacter(int key)
{
    return key > ' ' && key < 0x7F;
}

class TerminalFrontEnd final : public DialogFrontEnd {
public:
    explicit TerminalFrontEnd(const TerminalSettings& settings) : settings_(settings) {}
    ~TerminalFrontEnd() override { session_.reset(); }

    void opened(const DialogView& view) override
    {
        // A dialog opened from a dialog shares the session of the first.
        if (openDialogs_++ == 0) {
            session_ = TerminalSession::start(settings_, &error_);
            // The dialog then ends with no input; the user learns why here,
            // since the dialog's own result only says it was not confirmed.
            if (!session_)
                std::fprintf(stderr, "cannot show the dialog on the terminal: %s\n", error_.c_str());
        }
        draw(view);
    }

    bool nextEvent(const DialogView& view, InputEvent* event) override
    {
        if (!session_)
            return false;
        draw(view);
        for (;;) {
            int key = 0;
            switch (session_->waitForKey(&key)) {
            case TerminalSession::Wait::Ended:
                return false;
            case TerminalSession::Wait::Redraw:
                draw(view);
                continue;
            case TerminalSession::Wait::Key:
                break;
            }
            if (key == KEY_MOUSE) {
                MEVENT mouse;
                if (getmouse(&mouse) == OK && (mouse.bstate & BUTTON1_PRESSED) &&
                    clickAt(picture_, view, mouse.x, mouse.y, event))
                    return true;
                continue;
            }
            if (key == ESCAPE) {
                // Escape and a character together are Alt and that
                // character: the platform's way to press a mnemonic.
                int next = session_->pendingKey();
                if (isMnemonicCharacter(next))
                    key = next;
                else if (next >= 0)
                    session_->pushBack(next);
            }
            if (eventForKey(key, event))
                return true;
        }
    }

    void changed(const DialogView& view) override { draw(view); }

    // What the manager refused, or found nothing to do for, is said under
    // the dialog until the next input; a refusal also beeps, as the
    // platform does.
    void handled(const DialogView& view, const InputEvent& event, const InputResult& result) override
    {
        (void)event;
        switch (result.outcome) {
        case InputOutcome::Command:
        case InputOutcome::MouseDown:
        case InputOutcome::FocusMoved:
            status_.clear();
            break;
        case InputOutcome::NoEffect:
            status_ = result.reason;
            break;
        case InputOutcome::Disabled:
        case InputOutcome::Hidden:
        case InputOutcome::NoSuchControl:
        case InputOutcome::OutsideDialog:
            status_ = result.reason;
            if (session_)
                beep();
            break;
        }
        draw(view);
    }

    void closed(const DialogView& view) override
    {
        (void)view;
        if (openDialogs_ > 0 && --openDialogs_ == 0)
            session_.reset();
    }

private:
    void draw(const DialogView& view)
    {
        if (!session_)
            return;
        picture_ = drawDialog(view, COLS, LINES);
        werase(stdscr);
        bool wide = session_->wideCharacters();
        for (int row = 0; row < picture_.rows; ++row)
            for (int column = 0; column < picture_.columns; ++column)
                paintCell(picture_.at(column, row), column, row, wide);
        drawStatus();
        if (picture_.cursorColumn >= 0) {
            curs_set(1);
            wmove(stdscr, picture_.cursorRow, picture_.cursorColumn);
        } else {
            curs_set(0);
        }
        wrefresh(stdscr);
    }

    // On the row under the dialog, when the terminal has one.
    void drawStatus()
    {
        int row = (int)picture_.window.bottom;
        if (status_.empty() || row >= picture_.rows)
            return;
        int width = (int)(picture_.window.right - picture_.window.left);
        int start = (int)picture_.window.left;
        if ((int)status_.size() > width) {
            width = std::min((int)status_.size(), picture_.columns);
            start = std::max(0, (picture_.columns - width) / 2);
        }
        mvwaddnstr(stdscr, row, start, status_.c_str(), width);
    }

    TerminalSettings settings_;
    std::string status_;
    std::string error_;
    std::unique_ptr<TerminalSession> session_;
    int openDialogs_ = 0;
    TerminalPicture picture_;
};

}  // namespace

std::unique_ptr<DialogFrontEnd> makeTerminalFrontEnd(const TerminalSettings& settings, std::string* error)
{
    if (!checkTerminal(settings, error))
        return nullptr;
    return std::make_unique<TerminalFrontEnd>(settings);
}

std::unique_ptr<DialogFrontEnd> makeTerminalFrontEnd(std::string* error)
{
    return makeTerminalFrontEnd(TerminalSettings{}, error);
}

}  // namespace platform
