// The terminal picture of a dialog: which character, attributes and
// control each cell of the terminal gets, from the dialog's view and the
// terminal's size; and the way back from a clicked cell to a point in the
// dialog's client pixels. Pure: no terminal is touched here.
//
//   row 0        caption bar (reverse), or the frame's top line
//   rows 1..n    ¦ client area: one cell = unitsPerColumn × unitsPerRow dialog units ¦
//   row n+1      the frame's bottom line
#include <algorithm>
#include <string>

#include "platform/terminal_frontend.h"

namespace platform {
namespace {

// The preferred cell: 3 units wide, because the templates' texts were sized
// for a proportional 8-point font whose average character is narrower than
// 4 units; 6 units high, because the templates stack their 12-unit buttons
// with no gap, and at 8 units a cell two of them would share rows.
constexpr int PREFERRED_UNITS_PER_COLUMN = 3;
constexpr int PREFERRED_UNITS_PER_ROW = 6;

int floorDivide(int value, int divisor)
{
    int quotient = value / divisor;
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? quotient - 1 : quotient;
}

int ceilDivide(int value, int divisor) { return -floorDivide(-value, divisor); }

// Edges round to the nearest cell boundary, so neighbouring controls that
// share an edge in units share it in cells too.
int roundDivide(int value, int divisor) { return floorDivide(2 * value + divisor, 2 * divisor); }

// Template texts are 8-bit; read them as Latin-1 and show the control
// range, which no font draws, as '?'.
char32_t glyphOf(char byte)
{
    auto code = (unsigned char)byte;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0))
        return U'?';
    return code;
}

struct Label {
    std::u32string text;
    int mnemonic = -1;  // index in text of the letter after '&'; -1 none
};

// "&&" stands for one '&'; a lone '&' marks the character after it.
Label parseLabel(const std::string& text)
{
    Label label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 >= text.size())
                break;
            ++i;
            if (text[i] != '&' && label.mnemonic < 0)
                label.mnemonic = (int)label.text.size();
        }
        label.text.push_back(glyphOf(text[i]));
    }
    return label;
}

// Breaks at blanks into lines of at most width characters; a word longer
// than a line is cut.
std::vector<std::pair<size_t, size_t>> wrapLines(const std::u32string& text, int width)
{
    std::vector<std::pair<size_t, size_t>> lines;  // start, length
    size_t limit = (size_t)std::max(width, 1);
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && text[start] == U' ')
            ++start;
        if (start >= text.size())
            break;
        size_t remaining = text.size() - start;
        if (remaining <= limit) {
            lines.emplace_back(start, remaining);
            break;
        }
        size_t cut = text.rfind(U' ', start + limit);
        if (cut == std::u32string::npos || cut <= start)
            cut = start + limit;
        size_t length = cut - start;
        while (length > 0 && text[start + length - 1] == U' ')
            --length;
        lines.emplace_back(start, length);
        start = cut;
    }
    return lines;
}

class Canvas {
public:
    Canvas(TerminalPicture& picture) : picture_(picture) {}

    bool inside(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < picture_.columns && row < picture_.rows;
    }
    bool inClient(int column, int row) const
    {
        const RECT& client = picture_.client;
        return inside(column, row) && column >= client.left && column < client.right && row >= client.top &&
               row < client.bottom;
    }
    TerminalCell* cell(int column, int row)
    {
        return inside(column, row) ? &picture_.cells[(size_t)row * (size_t)picture_.columns + (size_t)column]
                                   : nullptr;
    }
    void put(int column, int row, char32_t glyph, uint8_t attributes)
    {
        if (TerminalCell* target = cell(column, row)) {
            target->glyph = glyph;
            target->attributes = attributes;
        }
    }

private:
    TerminalPicture& picture_;
};

struct Placed {
    const ControlView* control = nullptr;
    int index = -1;
    RECT cells{};   // terminal cells, right and bottom exclusive
    int textRow = 0;
};

class DialogPainter {
public:
    DialogPainter(const DialogView& view, TerminalPicture& picture) : view_(view), picture_(picture), canvas_(picture) {}

    void paint()
    {
        paintFrame();
        for (size_t i = 0; i < view_.controls.size(); ++i)
            if (view_.controls[i].visible)
                placed_.push_back(place(view_.controls[i], (int)i));
        keepTextsInsideGroups();
        claimCells();
        // Group boxes first: the controls inside draw over their frames.
        for (const Placed& placed : placed_)
            if (placed.control->kind == ControlKind::GroupBox)
                paintGroupBox(placed);
        for (const Placed& placed : placed_)
            if (placed.control->kind != ControlKind::GroupBox)
                paintControl(placed);
    }

private:
    Placed place(const ControlView& control, int index) const
    {
        const RECT& units = control.units;
        Placed placed;
        placed.control = &control;
        placed.index = index;
        int left = roundDivide(units.left, picture_.unitsPerColumn);
        int right = std::max(roundDivide(units.right, picture_.unitsPerColumn), left + 1);
        int top = roundDivide(units.top, picture_.unitsPerRow);
        int bottom = std::max(roundDivide(units.bottom, picture_.unitsPerRow), top + 1);
        placed.cells = RECT{picture_.client.left + left, picture_.client.top + top, picture_.client.left + right,
                            picture_.client.top + bottom};
        // Buttons and boxes draw their one line of text at their middle.
        int middle = floorDivide((units.top + units.bottom) / 2, picture_.unitsPerRow);
        placed.textRow = picture_.client.top + std::clamp(middle, top, bottom - 1);
        return placed;
    }

    // With cells coarser than the layout was made for, a button's middle
    // row can fall on the frame of the group box around it; the text then
    // moves to the nearest row inside the frame.
    void keepTextsInsideGroups()
    {
        for (Placed& placed : placed_) {
            if (placed.control->kind == ControlKind::GroupBox)
                continue;
            const Placed* group = innermostGroupAround(placed);
            if (group != nullptr && group->cells.bottom - group->cells.top >= 3)
                placed.textRow = std::clamp((int)placed.textRow, (int)group->cells.top + 1, (int)group->cells.bottom - 2);
        }
    }

    const Placed* innermostGroupAround(const Placed& placed) const
    {
        const RECT& units = placed.control->units;
        const Placed* innermost = nullptr;
        for (const Placed& group : placed_) {
            const RECT& around = group.control->units;
            if (group.control->kind != ControlKind::GroupBox || units.left < around.left || units.right > around.right ||
                units.top < around.top || units.bottom > around.bottom)
                continue;
            if (innermost == nullptr || (around.right - around.left) * (around.bottom - around.top) <
                                            (innermost->control->units.right - innermost->control->units.left) *
                                                (innermost->control->units.bottom - innermost->control->units.top))
                innermost = &group;
        }
        return innermost;
    }

    // Which control a click on a cell hits: a control's whole rectangle, a
    // group box only its frame (a click inside it is a click on the dialog).
    void claimCells()
    {
        for (const Placed& placed : placed_) {
            const RECT& r = placed.cells;
            bool isGroup = placed.control->kind == ControlKind::GroupBox;
            for (int row = r.top; row < r.bottom; ++row)
                for (int column = r.left; column < r.right; ++column) {
                    bool onFrame = row == r.top || row == r.bottom - 1 || column == r.left || column == r.right - 1;
                    if (canvas_.inClient(column, row) && (!isGroup || onFrame))
                        canvas_.cell(column, row)->control = placed.index;
                }
        }
    }

    // A control's text stays inside its rectangle, and may run on into
    // cells no other control claims: a terminal's characters are wider
    // than some texts' letters were.
    bool mayDraw(const Placed& placed, int column, int row)
    {
        if (!canvas_.inClient(column, row))
            return false;
        const RECT& r = placed.cells;
        bool own = column >= r.left && column < r.right && row >= r.top && row < r.bottom;
        int owner = canvas_.cell(column, row)->control;
        return own ? (owner == placed.index || owner < 0 || isGroupIndex(owner)) : owner < 0;
    }

    bool isGroupIndex(int index) const
    {
        return index >= 0 && (size_t)index < view_.controls.size() &&
               view_.controls[(size_t)index].kind == ControlKind::GroupBox;
    }

    uint8_t baseAttributes(const ControlView& control) const
    {
        return control.enabled ? 0 : TERMINAL_DIM;
    }

    // Writes text from column onward; the mnemonic underlined, the label
    // (the part from labelStart) reversed when focused. Returns the column
    // after the text.
    int write(const Placed& placed, int column, int row, const std::u32string& text, int mnemonic,
              uint8_t attributes, size_t labelStart = 0)
    {
        bool focused = placed.control->focused;
        for (size_t i = 0; i < text.size(); ++i, ++column) {
            if (!mayDraw(placed, column, row))
                break;
            uint8_t cellAttributes = attributes;
            if ((int)i == mnemonic)
                cellAttributes |= TERMINAL_UNDERLINE;
            if (focused && i >= labelStart)
                cellAttributes |= TERMINAL_REVERSE;
            canvas_.put(column, row, text[i], cellAttributes);
            canvas_.cell(column, row)->control = placed.index;
        }
        return column;
    }

    void setCursor(const ControlView& control, int column, int row)
    {
        if (control.focused && canvas_.inClient(column, row)) {
            picture_.cursorColumn = column;
            picture_.cursorRow = row;
        }
    }

    void paintFrame()
    {
        const RECT& w = picture_.window;
        for (int row = w.top; row < w.bottom; ++row) {
            for (int column = w.left; column < w.right; ++column) {
                bool top = row == w.top, bottom = row == w.bottom - 1;
                bool left = column == w.left, right = column == w.right - 1;
                char32_t glyph = U' ';
                if (top || bottom)
                    glyph = left ? (top ? GLYPH_TOP_LEFT : GLYPH_BOTTOM_LEFT)
                                 : right ? (top ? GLYPH_TOP_RIGHT : GLYPH_BOTTOM_RIGHT) : GLYPH_HORIZONTAL;
                else if (left || right)
                    glyph = GLYPH_VERTICAL;
                canvas_.put(column, row, glyph, 0);
            }
        }
        if (!view_.hasCaption)
            return;
        // The caption bar takes the frame's top line.
        for (int column = w.left; column < w.right; ++column)
            canvas_.put(column, w.top, U' ', TERMINAL_REVERSE);
        std::u32string caption;
        for (char byte : view_.caption)
            caption.push_back(glyphOf(byte));
        int width = (int)(w.right - w.left);
        int length = std::min((int)caption.size(), width);
        int start = w.left + (width - length) / 2;
        for (int i = 0; i < length; ++i)
            canvas_.put(start + i, w.top, caption[(size_t)i], TERMINAL_REVERSE);
    }

    void paintGroupBox(const Placed& placed)
    {
        const RECT& r = placed.cells;
        uint8_t attributes = baseAttributes(*placed.control);
        for (int row = r.top; row < r.bottom; ++row) {
            for (int column = r.left; column < r.right; ++column) {
                bool top = row == r.top, bottom = row == r.bottom - 1;
                bool left = column == r.left, right = column == r.right - 1;
                if (!canvas_.inClient(column, row) || !(top || bottom || left || right))
                    continue;
                char32_t glyph = (top || bottom)
                                     ? (left ? (top ? GLYPH_TOP_LEFT : GLYPH_BOTTOM_LEFT)
                                             : right ? (top ? GLYPH_TOP_RIGHT : GLYPH_BOTTOM_RIGHT)
                                                     : GLYPH_HORIZONTAL)
                                     : GLYPH_VERTICAL;
                canvas_.put(column, row, glyph, attributes);
            }
        }
        Label label = parseLabel(placed.control->text);
        if (label.text.empty())
            return;
        std::u32string title = U" " + label.text + U" ";
        int mnemonic = label.mnemonic < 0 ? -1 : label.mnemonic + 1;
        // The title sits on the top line and never covers the right corner.
        int column = (int)r.left + 1;
        for (size_t i = 0; i < title.size() && column < r.right - 1; ++i, ++column) {
            if (!canvas_.inClient(column, (int)r.top))
                break;
            canvas_.put(column, r.top, title[i],
                        (uint8_t)(attributes | ((int)i == mnemonic ? TERMINAL_UNDERLINE : 0)));
        }
    }

    void paintControl(const Placed& placed)
    {
        const ControlView& control = *placed.control;
        uint8_t attributes = baseAttributes(control);
        Label label = parseLabel(control.text);
        int row = placed.textRow;
        int left = placed.cells.left;
        switch (control.kind) {
        case ControlKind::RadioButton:
        case ControlKind::CheckBox: {
            bool radio = control.kind == ControlKind::RadioButton;
            std::u32string mark = radio ? (control.checked ? U"(*) " : U"( ) ") : (control.checked ? U"[X] " : U"[ ] ");
            int mnemonic = label.mnemonic < 0 ? -1 : label.mnemonic + (int)mark.size();
            write(placed, left, row, mark + label.text, mnemonic, attributes, mark.size());
            setCursor(control, left + 1, row);
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            bool isDefault = control.kind == ControlKind::DefaultPushButton;
            std::u32string face = (isDefault ? U"<[ " : U"[ ") + label.text + (isDefault ? U" ]>" : U" ]");
            int lead = isDefault ? 3 : 2;
            int mnemonic = label.mnemonic < 0 ? -1 : label.mnemonic + lead;
            int width = (int)(placed.cells.right - placed.cells.left);
            int start = left + std::max(0, (width - (int)face.size()) / 2);
            write(placed, start, row, face, mnemonic, (uint8_t)(attributes | (isDefault ? TERMINAL_BOLD : 0)));
            setCursor(control, start + lead, row);
            break;
        }
        case ControlKind::StaticText: {
            int width = (int)(placed.cells.right - placed.cells.left);
            int textRow = placed.cells.top;
            for (auto [start, length] : wrapLines(label.text, width)) {
                int column = control.centered ? left + std::max(0, (width - (int)length) / 2) : left;
                int mnemonic = (label.mnemonic >= (int)start && label.mnemonic < (int)(start + length))
                                   ? label.mnemonic - (int)start
                                   : -1;
                write(placed, column, textRow, label.text.substr(start, length), mnemonic, attributes);
                ++textRow;
            }
            break;
        }
        case ControlKind::GroupBox:
            break;
        }
    }

    const DialogView& view_;
    TerminalPicture& picture_;
    Canvas canvas_;
    std::vector<Placed> placed_;
};

// The client area's size in dialog units, from its pixels and the base
// units; at least as large as the controls reach.
void clientUnits(const DialogView& view, int* width, int* height)
{
    int baseX = std::max(view.baseUnitX, 1);
    int baseY = std::max(view.baseUnitY, 1);
    *width = (int)((view.clientRect.right - view.clientRect.left) * 4 / baseX);
    *height = (int)((view.clientRect.bottom - view.clientRect.top) * 8 / baseY);
    for (const ControlView& control : view.controls) {
        *width = std::max(*width, (int)control.units.right);
        *height = std::max(*height, (int)control.units.bottom);
    }
    *width = std::max(*width, 1);
    *height = std::max(*height, 1);
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back((char)code);
    } else if (code < 0x800) {
        out.push_back((char)(0xC0 | (code >> 6)));
        out.push_back((char)(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back((char)(0xE0 | (code >> 12)));
        out.push_back((char)(0x80 | ((code >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (code & 0x3F)));
    } else {
        out.push_back((char)(0xF0 | (code >> 18)));
        out.push_back((char)(0x80 | ((code >> 12) & 0x3F)));
        out.push_back((char)(0x80 | ((code >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::string TerminalPicture::line(int row) const
{
    std::string out;
    if (row < 0 || row >= rows)
        return out;
    for (int column = 0; column < columns; ++column)
        appendUtf8(out, at(column, row).glyph);
    return out;
}

TerminalPicture drawDialog(const DialogView& view, int columns, int rows)
{
    TerminalPicture picture;
    picture.columns = std::max(columns, 0);
    picture.rows = std::max(rows, 0);
    picture.cells.assign((size_t)picture.columns * (size_t)picture.rows, TerminalCell{});

    int unitsWide = 0, unitsHigh = 0;
    clientUnits(view, &unitsWide, &unitsHigh);
    // The frame takes a column on each side and a row above and below.
    picture.unitsPerColumn = std::max(PREFERRED_UNITS_PER_COLUMN, ceilDivide(unitsWide, std::max(columns - 2, 1)));
    picture.unitsPerRow = std::max(PREFERRED_UNITS_PER_ROW, ceilDivide(unitsHigh, std::max(rows - 2, 1)));

    int clientColumns = ceilDivide(unitsWide, picture.unitsPerColumn);
    int clientRows = ceilDivide(unitsHigh, picture.unitsPerRow);
    int windowColumns = clientColumns + 2;
    int windowRows = clientRows + 2;
    int left = std::max(0, (picture.columns - windowColumns) / 2);
    int top = std::max(0, (picture.rows - windowRows) / 2);
    picture.window = RECT{left, top, left + windowColumns, top + windowRows};
    picture.client = RECT{left + 1, top + 1, left + 1 + clientColumns, top + 1 + clientRows};

    DialogPainter(view, picture).paint();
    return picture;
}

bool clickAt(const TerminalPicture& picture, const DialogView& view, int column, int row, InputEvent* event)
{
    const RECT& client = picture.client;
    if (column < client.left || column >= client.right || row < client.top || row >= client.bottom ||
        column >= picture.columns || row >= picture.rows)
        return false;
    int baseX = std::max(view.baseUnitX, 1);
    int baseY = std::max(view.baseUnitY, 1);
    // The middle of the cell, in units, then in pixels.
    int cellColumn = column - (int)client.left;
    int cellRow = row - (int)client.top;
    LONG x = (LONG)((2 * cellColumn + 1) * picture.unitsPerColumn * baseX / 8);
    LONG y = (LONG)((2 * cellRow + 1) * picture.unitsPerRow * baseY / 16);

    RECT bounds{0, 0, view.clientRect.right - view.clientRect.left, view.clientRect.bottom - view.clientRect.top};
    int owner = picture.at(column, row).control;
    if (owner >= 0 && (size_t)owner < view.controls.size())
        bounds = view.controls[(size_t)owner].pixels;
    // Rounding to cells may put the middle of an edge cell just outside
    // what is drawn there; the click goes to what the user sees.
    if (bounds.right > bounds.left)
        x = std::clamp(x, bounds.left, (LONG)(bounds.right - 1));
    if (bounds.bottom > bounds.top)
        y = std::clamp(y, bounds.top, (LONG)(bounds.bottom - 1));

    event->kind = InputKind::ClickPoint;
    event->controlId = 0;
    event->key = 0;
    event->point = POINT{x, y};
    return true;
}

}  // namespace platform
