// The terminal picture of the module's dialogs, without a terminal: every
// control's text drawn whole and in its place, the marks of states,
// mnemonics, disabled and focused controls, and clicks on cells mapped back
// to points inside what is drawn there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/terminal_frontend.h"
#include "terminal/dialog_views.h"

namespace {

using namespace terminaltest;
using platform::InputEvent;
using platform::InputKind;
using platform::TerminalPicture;

// Copies one glyph per cell, so an index into the returned string is also a column of the picture.
// find() relies on this to turn a match position straight into a cell.
std::u32string rowText(const TerminalPicture& picture, int row)
{
    std::u32string text;
    for (int column = 0; column < picture.columns; ++column)
        text.push_back(picture.at(column, row).glyph);
    return text;
}

// Built from line(), which gives UTF-8, so the result can go to SCOPED_TRACE and show the drawing
// beside a failure. rowText() gives UTF-32 instead and suits searching.
std::string dump(const TerminalPicture& picture)
{
    std::string out;
    for (int row = 0; row < picture.rows; ++row)
        out += picture.line(row) + "\n";
    return out;
}

// A zero-based cell counted from the picture's corner, not from the dialog's window, so it can be
// passed to at() unchanged.
struct Place {
    int column;
    int row;
};

// Where text is drawn; the first place when it is drawn more than once.
std::optional<Place> find(const TerminalPicture& picture, const std::u32string& text, int* count = nullptr)
{
    std::optional<Place> first;
    int found = 0;
    // Rows are searched one by one, so a text that the drawing wraps over two rows is not found.
    // That is what makes a successful find() mean the text was drawn whole.
    for (int row = 0; row < picture.rows; ++row) {
        std::u32string line = rowText(picture, row);
        // The search resumes one cell after the last match rather than behind it, so overlapping
        // matches are counted too.
        for (size_t at = line.find(text); at != std::u32string::npos; at = line.find(text, at + 1)) {
            ++found;
            if (!first)
                first = Place{(int)at, row};
        }
    }
    // Written even when nothing matched, as 0, so a caller can reuse one variable over several
    // calls without resetting it.
    if (count)
        *count = found;
    return first;
}

bool inside(const RECT& rect, POINT point)
{
    // Right and bottom are exclusive, as usual for a RECT: with left 10 and right 20, x = 19 is
    // inside and x = 20 is not.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Each text of the options dialog, as drawn, in the order of the rows it
// must take from top to bottom within its column.
const std::u32string LEFT_COLUMN[] = {U" File Format ", U"(*) Windows", U"( ) OS2",     U" Depth ",
                                       U"( ) 1 bit",     U"(*) 4 bit",   U"( ) 8 bit",   U"( ) 24 bit",
                                       U"[X] Compress (RLE)"};
const std::u32string RIGHT_COLUMN[] = {U"<[ OK ]>", U"[ Cancel ]"};

struct TerminalSize {
    const char* what;
    int columns;
    int rows;
};

// Runs the same body for the sizes listed in the instantiation below, so the checks may depend on
// GetParam() but not on fixed positions.
class OptionsOnTerminal : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(OptionsOnTerminal, EveryTextIsDrawnOnceWholeAndInOrder)
{
    TerminalSize size = GetParam();
    TerminalPicture picture = platform::drawDialog(optionsView(), size.columns, size.rows);
    SCOPED_TRACE(dump(picture));
    EXPECT_GE(picture.window.left, 0);
    EXPECT_GE(picture.window.top, 0);
    // The window's right and bottom are exclusive, so they may equal the terminal's size: right =
    // 80 on 80 columns means the last cell used is column 79.
    EXPECT_LE(picture.window.right, size.columns);
    EXPECT_LE(picture.window.bottom, size.rows);

    int count = 0;
    std::optional<Place> caption = find(picture, U"BMP Options", &count);
    ASSERT_TRUE(caption);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(caption->row, picture.window.top) << "the caption bar is the window's top line";

    std::optional<Place> previous;
    for (const std::u32string& text : LEFT_COLUMN) {
        std::optional<Place> place = find(picture, text, &count);
        ASSERT_TRUE(place) << "missing: " << std::string(text.begin(), text.end());
        EXPECT_EQ(count, 1);
        // Group titles are the entries that start with a blank. They sit in the frame line of
        // their box, so a horizontal stroke beside them is expected, whereas one directly left of
        // a button or check box means the control fell on a border.
        bool isTitle = text.front() == U' ';
        if (!isTitle) {
            EXPECT_NE(picture.at(place->column - 1, place->row).glyph, platform::GLYPH_HORIZONTAL)
                << std::string(text.begin(), text.end()) << " is drawn on a frame";
        }
        if (previous) {
            // Strictly greater, so two entries of the column on one row fail as well as two in the
            // wrong order. This is why the order of LEFT_COLUMN matters.
            EXPECT_GT(place->row, previous->row) << std::string(text.begin(), text.end()) << " shares a row";
        }
        previous = place;
    }
    std::optional<Place> ok = find(picture, RIGHT_COLUMN[0]);
    std::optional<Place> cancel = find(picture, RIGHT_COLUMN[1]);
    // Stops the test here if either button is missing, because the lines below dereference both
    // results.
    ASSERT_TRUE(ok && cancel);
    EXPECT_LT(ok->row, cancel->row);
    // "(*) Windows" is 11 cells long, so column + 11 is the first cell behind it, and the strict
    // comparison demands a gap of at least one more. With the label at column 10 it covers 10 to
    // 20, and OK must start at 22 or later.
    EXPECT_GT(ok->column, find(picture, U"(*) Windows")->column + 11) << "the buttons stand right of the groups";
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsOnTerminal,
                         ::testing::Values(TerminalSize{"the usual", 80, 24}, TerminalSize{"just enough", 48, 24},
                                           TerminalSize{"large", 132, 50}, TerminalSize{"wide and short", 200, 22},
                                           TerminalSize{"short", 60, 20},
                                           TerminalSize{"narrow", 40, 30}),
                         [](const auto& info) {
                             // Gives names such as 80x24. The descriptions in the parameters
                             // contain blanks, which GoogleTest does not accept in a test name,
                             // and the sizes must differ from one another to keep the names
                             // unique.
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

TEST(TerminalPicture, ADialogLargerThanTheTerminalGetsLargerCellsAndStillFits)
{
    TerminalPicture picture = platform::drawDialog(optionsView(), 30, 14);
    SCOPED_TRACE(dump(picture));
    // A cell that stands for more units makes the same dialog take fewer columns and rows. Both
    // directions must grow here, and the window must then end within 30 by 14.
    EXPECT_GT(picture.unitsPerColumn, 3);
    EXPECT_GT(picture.unitsPerRow, 6);
    EXPECT_LE(picture.window.right, 30);
    EXPECT_LE(picture.window.bottom, 14);
    EXPECT_TRUE(find(picture, U"BMP Options"));
}

TEST(TerminalPicture, TerminalsTooSmallForAnyDialogStillGetAPictureOfTheirSize)
{
    for (int columns = 0; columns <= 12; ++columns) {
        // Both loops start at 0, so empty pictures are covered: with either side 0 the product is
        // 0, no cells may exist and the click loops below do not run.
        for (int rows = 0; rows <= 6; ++rows) {
            TerminalPicture picture = platform::drawDialog(optionsView(), columns, rows);
            EXPECT_EQ(picture.cells.size(), (size_t)(columns * rows));
            // The results of the clicks are ignored on purpose of this loop's reach: at these
            // sizes a cell may or may not map to a point, and the loop merely requires that the
            // call returns for all cells.
            InputEvent event;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    platform::clickAt(picture, optionsView(), column, row, &event);
        }
    }
}

struct AttributeCase {
    const char* what;
    std::u32string text;  // drawn somewhere
    size_t offset;        // the character of text checked
    uint8_t expected;     // its attributes, exactly
};

TEST(TerminalPicture, AttributesMarkMnemonicsDisabledFocusedAndDefault)
{
    using namespace platform;
    // Offsets count cells from the start of the text. In "(*) Windows" 0 to 2 are the mark, 3 is a
    // blank, 4 is the W and 5 the i. In "( ) 24 bit" the 2 at offset 4 may carry an underline but
    // the 4 at offset 5 must not, and in "<[ OK ]>" offset 3 is the O.
    const AttributeCase cases[] = {
        {"mnemonic of the focused button", U"(*) Windows", 4, TERMINAL_UNDERLINE | TERMINAL_REVERSE},
        {"rest of the focused label", U"(*) Windows", 5, TERMINAL_REVERSE},
        {"the mark is not part of the focus", U"(*) Windows", 1, 0},
        {"mnemonic of an enabled button", U"( ) OS2", 4, TERMINAL_UNDERLINE},
        {"mnemonic of a disabled button", U"( ) 1 bit", 4, TERMINAL_UNDERLINE | TERMINAL_DIM},
        {"mark of a disabled button", U"( ) 24 bit", 0, TERMINAL_DIM},
        {"second digit of a disabled label", U"( ) 24 bit", 5, TERMINAL_DIM},
        {"an enabled depth", U"(*) 4 bit", 6, 0},
        {"a check box without mnemonic", U"[X] Compress (RLE)", 4, 0},
        {"the default push button", U"<[ OK ]>", 3, TERMINAL_BOLD},
        {"another push button", U"[ Cancel ]", 2, 0},
        {"the caption bar", U"BMP Options", 0, TERMINAL_REVERSE},
        {"a group box title", U" File Format ", 1, 0},
    };
    TerminalPicture picture = drawDialog(optionsView(), 80, 24);
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Place> place = find(picture, c.text);
        ASSERT_TRUE(place);
        // Compared for equality rather than by bit, so an attribute too many fails just like a
        // missing one. Adding the offset to the column works because a found text lies on one row
        // with one character per cell.
        EXPECT_EQ(picture.at(place->column + (int)c.offset, place->row).attributes, c.expected);
    }
}

TEST(TerminalPicture, TheCursorSitsInTheFocusedControlsMarkAndHidesWithoutFocus)
{
    DialogView view = optionsView();
    TerminalPicture picture = platform::drawDialog(view, 80, 24);
    std::optional<Place> windows = find(picture, U"(*) Windows");
    ASSERT_TRUE(windows);
    // The mark is "(*)", so one cell to the right of its start is the dot itself, where a user
    // expects the cursor of a radio button.
    EXPECT_EQ(picture.cursorColumn, windows->column + 1);
    EXPECT_EQ(picture.cursorRow, windows->row);

    // Assigns the flag on all controls instead of setting it on one, which moves the focus: the
    // button focused before loses it in the same pass.
    for (ControlView& control : view.controls)
        control.focused = control.id == 2;
    picture = platform::drawDialog(view, 80, 24);
    std::optional<Place> cancel = find(picture, U"[ Cancel ]");
    ASSERT_TRUE(cancel);
    // A push button has no mark to sit in, so the cursor goes to the first letter of its label,
    // two cells behind the bracket and the blank.
    EXPECT_EQ(picture.cursorColumn, cancel->column + 2);
    EXPECT_EQ(picture.at(cancel->column + 2, cancel->row).attributes, platform::TERMINAL_REVERSE);

    TerminalPicture about = platform::drawDialog(aboutView(), 80, 24);
    // A cursor column of -1 means no cursor is shown. Callers must test for it before using the
    // position as a cell.
    EXPECT_EQ(about.cursorColumn, -1);
}

TEST(TerminalPicture, StatesChangeTheMarks)
{
    DialogView view = optionsView();
    // Flips both radio buttons, 100 and 101, and the check box 106. The view is plain data edited
    // directly here, so checking one radio button does not clear the other; both have to be
    // changed to keep exactly one of the pair set.
    for (ControlView& control : view.controls) {
        if (control.id == 100 || control.id == 101 || control.id == 106)
            control.checked = !control.checked;
    }
    TerminalPicture picture = platform::drawDialog(view, 80, 24);
    SCOPED_TRACE(dump(picture));
    EXPECT_TRUE(find(picture, U"( ) Windows"));
    EXPECT_TRUE(find(picture, U"(*) OS2"));
    EXPECT_TRUE(find(picture, U"[ ] Compress (RLE)"));
}

TEST(TerminalPicture, DoubledAmpersandIsOneAndLatin1TextShows)
{
    // Control texts hold Latin-1 bytes, here E9 and A9. The blank after \xA9 also ends the escape,
    // since hex digits directly behind it would be read as part of the same character. In the
    // button text "&&" stands for a literal ampersand and the single "&" marks the Q.
    DialogView view = makeView("Caf\xE9", true, 100, 40,
                               {{7, ControlKind::PushButton, "Save && &Quit", 10, 10, 80, 14, true, true},
                                {-1, ControlKind::StaticText, "\xA9 2024", 10, 28, 80, 8, true, false}});
    TerminalPicture picture = platform::drawDialog(view, 80, 24);
    SCOPED_TRACE(dump(picture));
    std::optional<Place> button = find(picture, U"[ Save & Quit ]");
    ASSERT_TRUE(button);
    // In "[ Save & Quit ]" the ampersand is at offset 7 and the Q at 9. An underline at any other
    // place would mean the doubled ampersand was counted as a mnemonic mark or shifted the
    // position.
    EXPECT_EQ(picture.at(button->column + 9, button->row).attributes, platform::TERMINAL_UNDERLINE);
    EXPECT_EQ(picture.at(button->column + 7, button->row).attributes, 0) << "the '&' itself is plain";
    EXPECT_TRUE(find(picture, U"\u00A9 2024"));
    EXPECT_TRUE(find(picture, U"Caf\u00E9"));
    // The same letter takes one cell in the picture but two bytes, C3 A9, in line(), so byte
    // positions in that string must not be used as columns.
    EXPECT_NE(picture.line(find(picture, U"Caf\u00E9")->row).find("Caf\xC3\xA9"), std::string::npos)
        << "line() gives UTF-8";
}

TEST(TerminalPicture, AboutBoxHasAFrameAndWrapsItsLongLineCentred)
{
    TerminalPicture picture = platform::drawDialog(aboutView(), 80, 24);
    SCOPED_TRACE(dump(picture));
    const RECT& window = picture.window;
    EXPECT_EQ(picture.at(window.left, window.top).glyph, platform::GLYPH_TOP_LEFT) << "no caption bar";
    // The corner is at right - 1 and bottom - 1 because the window's edges are exclusive.
    EXPECT_EQ(picture.at(window.right - 1, window.bottom - 1).glyph, platform::GLYPH_BOTTOM_RIGHT);

    // Each entry has to be the full text of its row: the centring check below measures from the
    // ends of the entry, so a fragment of a longer row would fail it. The last three also fix
    // where the long description breaks.
    const std::u32string lines[] = {U"Windows Bitmap File Format", U"(c) the authors", U"2.5",
                                    U"A plug-in image format module that", U"reads and writes",
                                    U"Windows BMP and RLE formats."};
    std::optional<Place> previous;
    for (const std::u32string& line : lines) {
        std::optional<Place> place = find(picture, line);
        ASSERT_TRUE(place) << std::string(line.begin(), line.end());
        if (previous) {
            EXPECT_GT(place->row, previous->row);
        }
        // Centred: as many cells on either side within the client area, give or take one.
        int before = place->column - (int)picture.client.left;
        // Counts the free cells right of the text. In a client area from 10 to 60, a line of 17
        // cells at column 26 has 16 before and 60 - 43 = 17 after; an odd remainder cannot be
        // split evenly, hence the tolerance of one.
        int after = (int)picture.client.right - (place->column + (int)line.size());
        EXPECT_LE(std::abs(before - after), 1) << std::string(line.begin(), line.end());
        previous = place;
    }
}

TEST(TerminalPicture, AClickOnAnyCellOfAControlLandsInsideItsPixels)
{
    DialogView view = optionsView();
    TerminalPicture picture = platform::drawDialog(view, 80, 24);
    for (int id : {100, 101, 102, 103, 104, 105, 106, 1, 2}) {
        SCOPED_TRACE("control " + std::to_string(id));
        int index = indexOfId(view, id);
        int cells = 0;
        for (int row = 0; row < picture.rows; ++row) {
            for (int column = 0; column < picture.columns; ++column) {
                // Cells record the position of their control in view.controls, not its id, so the
                // id is translated by indexOfId() first.
                if (picture.at(column, row).control != index)
                    continue;
                ++cells;
                InputEvent event;
                ASSERT_TRUE(platform::clickAt(picture, view, column, row, &event));
                EXPECT_EQ(event.kind, InputKind::ClickPoint);
                // The point must fall within the control's own pixel rectangle, because hit
                // testing works on pixels. Rounding a cell to a point just past an edge would make
                // a click on a visible control miss it.
                EXPECT_TRUE(inside(view.controls[(size_t)index].pixels, event.point))
                    << "cell " << column << ", " << row << " gave " << event.point.x << ", " << event.point.y;
            }
        }
        // Without this count a control that owns no cells would pass, since the checks in the
        // loops would not run for it.
        EXPECT_GT(cells, 0);
    }
}

TEST(TerminalPicture, ClicksOutsideTheClientAreaGiveNothingAndEmptySpaceHitsNoButton)
{
    DialogView view = optionsView();
    TerminalPicture picture = platform::drawDialog(view, 80, 24);
    const RECT& window = picture.window;
    InputEvent event;
    EXPECT_FALSE(platform::clickAt(picture, view, window.left + 5, window.top, &event)) << "caption bar";
    EXPECT_FALSE(platform::clickAt(picture, view, window.left, window.top + 3, &event)) << "left frame";
    // The last row of the window is bottom - 1; bottom itself already lies outside.
    EXPECT_FALSE(platform::clickAt(picture, view, window.left + 5, window.bottom - 1, &event)) << "bottom frame";
    EXPECT_FALSE(platform::clickAt(picture, view, 0, 0, &event)) << "outside the dialog";

    // Inside the Depth group, right of its buttons: the dialog's own space.
    std::optional<Place> depth = find(picture, U"( ) 8 bit");
    ASSERT_TRUE(depth);
    // "( ) 8 bit" takes 9 cells, so this is 7 cells beyond the first one behind it. The assertion
    // on the blank below catches a layout in which something else has come to stand there.
    int column = depth->column + 16;
    ASSERT_EQ(picture.at(column, depth->row).glyph, U' ');
    ASSERT_TRUE(platform::clickAt(picture, view, column, depth->row, &event));
    // Event points are relative to the client area, so the limit is its width and not its right
    // edge.
    LONG clientWidth = view.clientRect.right - view.clientRect.left;
    EXPECT_GE(event.point.x, 0);
    EXPECT_LT(event.point.x, clientWidth);
    // Group boxes are left out because the point lies within the Depth box by design; the other
    // controls must not contain it.
    for (const ControlView& control : view.controls)
        if (control.kind != ControlKind::GroupBox) {
            EXPECT_FALSE(inside(control.pixels, event.point)) << control.text;
        }
}

}  // namespace
