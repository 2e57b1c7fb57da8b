// The interactive dialog front end for a text terminal: draws the dialog
// the dialog manager runs, in character cells with ncurses, and turns the
// user's keys and mouse clicks into input events.
//
// The terminal is taken over when a dialog opens and given back, in the
// modes it was found in, when the dialog closes, and when SIGINT, SIGTERM,
// SIGQUIT or SIGHUP arrives while a dialog is up: the signal then takes its
// course, the default action or the program's own handler; if the program
// lives on, the dialog ends as if its input had run out. A stop (SIGTSTP)
// gives the terminal back too, and the dialog takes it again on SIGCONT.
// Signals the program ignores stay ignored. The terminal's size is
// followed (SIGWINCH).
//
// The drawing itself is a pure function of the dialog's view and the
// terminal's size (drawDialog), so a host can print a dialog as text and
// tests can check the picture without a terminal.
#ifndef PLATFORM_TERMINAL_FRONTEND_H
#define PLATFORM_TERMINAL_FRONTEND_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_frontend.h"

namespace platform {

struct TerminalSettings {
    int inputFd = 0;                  // keys and mouse reports come from here
    int outputFd = 1;                 // the dialog is drawn here
    std::string terminalType;         // terminfo name; empty: $TERM
    int escapeDelayMilliseconds = 25; // how long a lone Escape waits for the rest of a key sequence
};

// A front end on the given terminal, or null with the reason in *error
// (either may be null) when the descriptors are not a terminal or the
// terminal type is unknown or cannot place the cursor. Nothing is drawn and
// no terminal mode changes until a dialog opens.
PLATFORM_API std::unique_ptr<DialogFrontEnd> makeTerminalFrontEnd(const TerminalSettings& settings,
                                                                    std::string* error);
// The same on standard input and output.
PLATFORM_API std::unique_ptr<DialogFrontEnd> makeTerminalFrontEnd(std::string* error);

// ---- The picture ------------------------------------------------------------

enum TerminalAttribute : uint8_t {
    TERMINAL_UNDERLINE = 1,  // a mnemonic letter
    TERMINAL_DIM = 2,        // a disabled control
    TERMINAL_REVERSE = 4,    // the caption bar, the focused control
    TERMINAL_BOLD = 8,       // the default push button
};

// Line pieces of frames and group boxes, beside the characters of texts.
enum TerminalGlyph : char32_t {
    GLYPH_HORIZONTAL = 0x2500,
    GLYPH_VERTICAL = 0x2502,
    GLYPH_TOP_LEFT = 0x250C,
    GLYPH_TOP_RIGHT = 0x2510,
    GLYPH_BOTTOM_LEFT = 0x2514,
    GLYPH_BOTTOM_RIGHT = 0x2518,
};

struct TerminalCell {
    char32_t glyph = U' ';  // a Unicode character; texts are read as Latin-1
    uint8_t attributes = 0; // TerminalAttribute bits
    int control = -1;       // index into DialogView::controls of the control a click here hits; -1 none
};

struct TerminalPicture {
    int columns = 0;        // the terminal's size in cells
    int rows = 0;
    int unitsPerColumn = 3; // dialog units per cell
    int unitsPerRow = 6;
    // Cell rectangles, right and bottom exclusive, in terminal cells.
    RECT window{};
    RECT client{};
    int cursorColumn = -1;  // where the focused control wants the cursor; -1: hide it
    int cursorRow = -1;
    std::vector<TerminalCell> cells;  // rows × columns, row by row

    const TerminalCell& at(int column, int row) const { return cells[(size_t)row * (size_t)columns + (size_t)column]; }
    // One row as UTF-8 text, frames as box-drawing characters.
    PLATFORM_API std::string line(int row) const;
};

// The dialog drawn on a terminal of the given size, centred on it. A cell
// holds 3 by 6 dialog units (a 12-unit-high control gets two rows, and the
// templates' texts fit their controls' widths) unless the terminal is too
// small for that; then cells grow until the dialog fits.
PLATFORM_API TerminalPicture drawDialog(const DialogView& view, int columns, int rows);

// The input a left click on a cell gives: a ClickPoint in the dialog's client
// pixels, inside the control drawn there if any. False for a cell outside the
// client area (caption, frame, outside the dialog), which the platform would
// not pass to the dialog.
PLATFORM_API bool clickAt(const TerminalPicture& picture, const DialogView& view, int column, int row,
                          InputEvent* event);

}  // namespace platform

#endif  // PLATFORM_TERMINAL_FRONTEND_H
