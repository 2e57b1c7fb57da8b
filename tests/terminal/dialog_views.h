// Dialog views built by hand, the way the dialog manager shows the
// module's two dialogs to a front end: controls in template order, units
// from the templates, pixels at the manager's base units for 8-point text
// (6 by 13 pixels).
#ifndef TESTS_TERMINAL_DIALOG_VIEWS_H
#define TESTS_TERMINAL_DIALOG_VIEWS_H

#include <string>
#include <vector>

#include "platform/dialog_frontend.h"

namespace terminaltest {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;

// A horizontal dialog unit is a quarter of BASE_X and a vertical one an eighth of BASE_Y.
constexpr int BASE_X = 6;
constexpr int BASE_Y = 13;

inline LONG pixelsX(int units) { return (LONG)((units * BASE_X + 2) / 4); }
// Rounded the same way: 3 units are 4.875 pixels and become 5.
inline LONG pixelsY(int units) { return (LONG)((units * BASE_Y + 4) / 8); }

// One control as a template line gives it, with its position relative to the client area in dialog
// units. Controls that nobody looks up by number share the id -1. Checked, enabled and focused are
// not part of it; a caller sets those on the finished view.
struct ControlSpec {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
    bool group;
    bool tabStop;
};

// Turns the specs into controls in the order given, which is also the order indexOfId counts in.
inline DialogView makeView(const char* caption, bool hasCaption, int width, int height,
                           const std::vector<ControlSpec>& specs)
{
    DialogView view;
    view.caption = caption;
    view.hasCaption = hasCaption;
    view.baseUnitX = BASE_X;
    view.baseUnitY = BASE_Y;
    // Placed somewhere on a 640 × 480 screen; the terminal centres it anyway.
    LONG left = 150, top = 100;
    // The window has a 4 pixel frame on each side, and a caption adds 20 pixels above the client
    // area. For the options dialog of 138 by 128 units the client area is 207 by 208 pixels, from
    // (154, 124) to (361, 332), and the window runs from (150, 100) to (365, 336).
    LONG captionHeight = hasCaption ? 20 : 0;
    view.clientRect = RECT{left + 4, top + 4 + captionHeight, left + 4 + pixelsX(width),
                           top + 4 + captionHeight + pixelsY(height)};
    view.windowRect = RECT{left, top, view.clientRect.right + 4, view.clientRect.bottom + 4};
    for (const ControlSpec& spec : specs) {
        ControlView control;
        control.id = spec.id;
        control.kind = spec.kind;
        control.text = spec.text;
        control.units = RECT{spec.x, spec.y, spec.x + spec.width, spec.y + spec.height};
        // Each far edge is converted from the sum, not from a converted height or width, so
        // controls that touch in units also touch in pixels. A button at y 14 with height 12 ends
        // at pixel 42, where the one at y 26 begins; converting 14 and 12 separately would give 23
        // + 20 = 43.
        control.pixels = RECT{pixelsX(spec.x), pixelsY(spec.y), pixelsX(spec.x + spec.width),
                              pixelsY(spec.y + spec.height)};
        control.group = spec.group;
        control.tabStop = spec.tabStop;
        control.centered = spec.kind == ControlKind::StaticText;
        view.controls.push_back(control);
    }
    return view;
}

// The options dialog as it opens for an indexed image of 12 colours read
// from an RLE4 file: Windows, 4 bit and Compress on; 1 and 24 bit disabled;
// the focus on Windows.
inline DialogView optionsView()
{
    // The group flag on ids 100 and 102 starts a set of radio buttons, and those after it without
    // the flag belong to the same set. Only the first of each set is a tab stop.
    DialogView view = makeView("BMP Options", true, 138, 128,
                               {
                                   {-1, ControlKind::GroupBox, "File Format", 7, 3, 70, 38, true, false},
                                   {100, ControlKind::RadioButton, "&Windows", 14, 14, 50, 12, true, true},
                                   {101, ControlKind::RadioButton, "&OS2", 14, 26, 50, 12, false, false},
                                   {-1, ControlKind::GroupBox, "Depth", 7, 46, 70, 62, true, false},
                                   {102, ControlKind::RadioButton, "&1 bit", 14, 57, 40, 12, true, true},
                                   {103, ControlKind::RadioButton, "&4 bit", 14, 69, 40, 12, false, false},
                                   {104, ControlKind::RadioButton, "&8 bit", 14, 81, 40, 12, false, false},
                                   {105, ControlKind::RadioButton, "&24 bit", 14, 93, 40, 12, false, false},
                                   {106, ControlKind::CheckBox, "Compress (RLE)", 7, 113, 70, 12, true, true},
                                   {1, ControlKind::DefaultPushButton, "OK", 87, 7, 46, 14, true, true},
                                   {2, ControlKind::PushButton, "Cancel", 87, 28, 46, 14, true, true},
                               });
    // State goes by id, so the group boxes with id -1 come out unchecked, enabled and without the
    // focus.
    for (ControlView& control : view.controls) {
        control.checked = control.id == 100 || control.id == 103 || control.id == 106;
        control.enabled = control.id != 102 && control.id != 105;
        control.focused = control.id == 100;
    }
    return view;
}

// Without a caption the client area starts at (154, 104) and measures 173 by 150 pixels. All
// controls are static text with id -1 and none is a tab stop.
inline DialogView aboutView(const char* notice = "(c) the authors")
{
    return makeView("", false, 115, 92,
                    {
                        {-1, ControlKind::StaticText, "Windows Bitmap File Format", 5, 10, 105, 12, true, false},
                        {-1, ControlKind::StaticText, notice, 5, 25, 105, 12, true, false},
                        {-1, ControlKind::StaticText, "2.5", 5, 40, 105, 12, true, false},
                        {-1, ControlKind::StaticText, "A plug-in image format module that reads and writes", 5, 60,
                         105, 16, true, false},
                        {-1, ControlKind::StaticText, "Windows BMP and RLE formats.", 5, 76, 105, 8, true, false},
                    });
}

// An id that is not there yields the first control, so the view must have at least one. The
// reference points into the view and is good only as long as the view lives and its controls are
// not changed.
inline const ControlView& controlWithId(const DialogView& view, int id)
{
    for (const ControlView& control : view.controls)
        if (control.id == id)
            return control;
    return view.controls.front();
}

// Gives the position in the control list, or -1 when the id is missing: 103 in optionsView() is at
// 5. For the shared id -1 it is the first such control.
inline int indexOfId(const DialogView& view, int id)
{
    for (size_t i = 0; i < view.controls.size(); ++i)
        if (view.controls[i].id == id)
            return (int)i;
    return -1;
}

}  // namespace terminaltest

#endif  // TESTS_TERMINAL_DIALOG_VIEWS_H
