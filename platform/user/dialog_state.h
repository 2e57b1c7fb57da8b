// What the dialog manager keeps for one running dialog, and the procedures
// its files share: building the dialog from a template, the view a front
// end sees, input turned into messages, and button states.
#ifndef PLATFORM_USER_DIALOG_STATE_H
#define PLATFORM_USER_DIALOG_STATE_H

#include <string>
#include <vector>

#include "platform/dialog_frontend.h"
#include "dialog_template.h"
#include "window_table.h"

namespace platform::detail {

struct DialogState {
    DLGPROC proc = nullptr;
    std::vector<HWND> controls;  // template order; the first lies on top
    HWND focus = nullptr;        // null when no control has the focus
    int lastFocus = -1;          // index of the control focused last; Tab goes on from there
    bool ended = false;          // EndDialog was called
    INT_PTR result = 0;          // the value given to EndDialog
    std::string caption;
    bool hasCaption = false;
    int baseUnitX = 8;           // pixels per 4 horizontal dialog units
    int baseUnitY = 16;          // pixels per 8 vertical dialog units
};

// Frame widths the stand-in gives its dialogs, in pixels.
constexpr int FRAME_MODAL = 4;   // modal or dialog frame, each side
constexpr int FRAME_BORDER = 1;  // a thin border only
constexpr int CAPTION_HEIGHT = 18;

// Creates the dialog window and its controls from the template, owned by
// owner (may be null); null with the reason in *error when it cannot.
Window* createDialog(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, std::string* error);
// Destroys the dialog and its controls.
void destroyDialog(Window* dialog);

// The dialog of a window that is a dialog, else null.
DialogState* dialogStateOf(HWND handle);
Window* controlWithId(const Window& dialog, int id);
int indexOfControl(const DialogState& state, HWND control);

INT_PTR sendToDialog(Window& dialog, UINT message, WPARAM wordParam, LPARAM longParam);
void setFocus(Window& dialog, Window* control);
// A control that is disabled or hidden loses the focus.
void dropFocusFrom(Window& control);

DialogView viewOf(const Window& dialog);
bool sameView(const DialogView& a, const DialogView& b);

// One input event: the messages it gives, or why it gives none.
InputResult handleInput(Window& dialog, const InputEvent& event);

// A click on an enabled button: an automatic button changes its own state,
// then the dialog gets WM_COMMAND with the button's id.
void clickButton(Window& dialog, Window& button);

std::string describeControl(const Window& control);

}  // namespace platform::detail

#endif  // PLATFORM_USER_DIALOG_STATE_H
