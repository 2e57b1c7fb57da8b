// Dialog front ends: how a running dialog meets its user. The dialog
// manager owns the dialog, its controls and the modal loop; a front end
// shows the dialog and supplies input events, which the manager turns into
// the messages the platform would send (WM_COMMAND, WM_LBUTTONDOWN). The
// host chooses the front end before it asks a module for a dialog; the
// module never knows which one runs.
#ifndef PLATFORM_DIALOG_FRONTEND_H
#define PLATFORM_DIALOG_FRONTEND_H

#include <string>
#include <vector>

#include "platform/user.h"

namespace platform {

enum class ControlKind { StaticText, GroupBox, RadioButton, CheckBox, PushButton, DefaultPushButton };

// One control as the front end sees it. Rectangles in dialog units are the
// template's; those in pixels are relative to the dialog's client area.
struct ControlView {
    int id = -1;
    ControlKind kind = ControlKind::StaticText;
    std::string text;        // with '&' before the mnemonic letter, as in the template
    RECT units{};            // position and size in dialog units
    RECT pixels{};           // the same in pixels, client coordinates
    bool visible = true;
    bool enabled = true;
    bool checked = false;    // radio buttons and check boxes
    bool focused = false;
    bool group = false;      // starts a group
    bool tabStop = false;
    bool centered = false;   // centred static text
};

struct DialogView {
    HWND window = nullptr;   // the dialog, for a front end that asks the manager more
    std::string caption;
    bool hasCaption = false;
    RECT windowRect{};       // outer rectangle, screen pixels
    RECT clientRect{};       // client area, screen pixels
    int baseUnitX = 8;       // pixels per 4 horizontal dialog units
    int baseUnitY = 16;      // pixels per 8 vertical dialog units
    std::vector<ControlView> controls;
};

enum class InputKind {
    ClickControl,  // a left click in the middle of the control with this id
    ClickPoint,    // a left click at a point, client pixels of the dialog
    Key,           // a key press
};

enum Key {
    KEY_ENTER_PRESS = '\r',
    KEY_ESCAPE_PRESS = 27,
    KEY_TAB_PRESS = '\t',
    KEY_SPACE_PRESS = ' ',
    KEY_SHIFT_TAB_PRESS = 0x1000,
    KEY_UP_PRESS,
    KEY_DOWN_PRESS,
    KEY_LEFT_PRESS,
    KEY_RIGHT_PRESS,
    // Any other value below 0x1000 is a character key; letters and digits
    // press the control whose mnemonic they are.
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    int controlId = 0;
    int key = 0;
    POINT point{};
};

// What the manager made of one input event.
enum class InputOutcome {
    Command,        // WM_COMMAND went to the dialog procedure for controlId
    MouseDown,      // WM_LBUTTONDOWN went to the dialog procedure
    FocusMoved,     // the focus moved to controlId; no message
    NoEffect,       // the event means nothing here (a letter no control has, Space without focus)
    Disabled,       // the control the event was aimed at is disabled; it got nothing
    Hidden,         // the control the event was aimed at is not visible; it got nothing
    NoSuchControl,  // ClickControl named an id that no control of the dialog has
    OutsideDialog,  // ClickPoint lies outside the dialog's client area
};

struct InputResult {
    InputOutcome outcome = InputOutcome::NoEffect;
    int controlId = 0;   // the control concerned, 0 when none
    std::string reason;  // one line for a person: what happened, or why nothing did
};

class DialogFrontEnd {
public:
    virtual ~DialogFrontEnd() = default;
    // The dialog was created and WM_INITDIALOG has run.
    virtual void opened(const DialogView& view) { (void)view; }
    // The next input; false when there is none any more (the manager then
    // ends the dialog with -1 if its procedure has not ended it).
    virtual bool nextEvent(const DialogView& view, InputEvent* event) = 0;
    // Something visible changed (a tick, a selection, enabling, focus, place).
    virtual void changed(const DialogView& view) { (void)view; }
    // The event was handled (or refused); view shows the dialog after it.
    virtual void handled(const DialogView& view, const InputEvent& event, const InputResult& result)
    {
        (void)view;
        (void)event;
        (void)result;
    }
    // EndDialog was called; the dialog is about to be destroyed.
    virtual void closed(const DialogView& view) { (void)view; }
};

// The front end of every dialog opened from now on; null restores the
// default, which has no input and so ends every dialog with -1.
PLATFORM_API void setDialogFrontEnd(DialogFrontEnd* frontEnd);
PLATFORM_API DialogFrontEnd* dialogFrontEnd();

}  // namespace platform

#endif  // PLATFORM_DIALOG_FRONTEND_H
