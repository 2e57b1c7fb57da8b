// What a front end sees of a running dialog (DialogView), the focus, and
// the front end that every dialog runs on.
#include "dialog_state.h"

namespace platform::detail {
namespace {

// The default front end: no input, so every dialog ends with -1 at once.
class NoInput final : public DialogFrontEnd {
public:
    bool nextEvent(const DialogView&, InputEvent*) override { return false; }
};

NoInput noInput;
// Held as a bare pointer and never deleted here, so the caller keeps the front end alive while it
// is set; null stands for noInput.
DialogFrontEnd* chosenFrontEnd = nullptr;

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A field added to ControlView must be compared here too, or sameView calls two views equal that
// differ in it.
bool sameControl(const ControlView& a, const ControlView& b)
{
    return a.id == b.id && a.kind == b.kind && a.text == b.text && sameRect(a.units, b.units) &&
           sameRect(a.pixels, b.pixels) && a.visible == b.visible && a.enabled == b.enabled &&
           a.checked == b.checked && a.focused == b.focused && a.group == b.group && a.tabStop == b.tabStop &&
           a.centered == b.centered;
}

}  // namespace

// The dialog must carry a DialogState. Controls keep the order of state.controls, so an index into
// view.controls is also an index into that list.
DialogView viewOf(const Window& dialog)
{
    const DialogState& state = *dialog.dialog;
    DialogView view;
    view.window = dialog.handle;
    view.caption = state.caption;
    view.hasCaption = state.hasCaption;
    view.windowRect = screenRectOf(dialog);
    view.clientRect = clientScreenRectOf(dialog);
    view.baseUnitX = state.baseUnitX;
    view.baseUnitY = state.baseUnitY;
    for (HWND handle : state.controls) {
        // Each handle in the list must still name a window, since the result is used without a
        // test.
        const Window& control = *findWindow(handle);
        ControlView item;
        // Keeps the low 16 bits with their sign, so an id of 0xFFFF shows as -1.
        item.id = (int16_t)control.id;
        item.kind = control.control;
        item.text = control.text;
        item.units = control.units;
        item.pixels = control.outer;
        item.visible = control.visible;
        item.enabled = control.enabled;
        // Any state but unchecked counts, the indeterminate one included.
        item.checked = control.check != BST_UNCHECKED;
        item.focused = state.focus == handle;
        item.group = (control.style & STYLE_GROUP) != 0;
        item.tabStop = (control.style & STYLE_TABSTOP) != 0;
        // The low five bits are one number, not flags: SS_ICON is 3 and shares bit 0 with
        // SS_CENTER, so the whole field is compared.
        item.centered = control.control == ControlKind::StaticText && (control.style & 0x1F) == 1;  // SS_CENTER
        view.controls.push_back(std::move(item));
    }
    return view;
}

bool sameView(const DialogView& a, const DialogView& b)
{
    if (a.window != b.window || a.caption != b.caption || a.hasCaption != b.hasCaption || !sameRect(a.windowRect, b.windowRect) ||
        !sameRect(a.clientRect, b.clientRect) || a.baseUnitX != b.baseUnitX || a.baseUnitY != b.baseUnitY ||
        a.controls.size() != b.controls.size())
        return false;
    for (size_t i = 0; i < a.controls.size(); ++i) {
        if (!sameControl(a.controls[i], b.controls[i]))
            return false;
    }
    return true;
}

// With a null control the focus is cleared but lastFocus stays, so the dialog still knows which
// control had it last.
void setFocus(Window& dialog, Window* control)
{
    DialogState& state = *dialog.dialog;
    state.focus = control ? control->handle : nullptr;
    if (control != nullptr)
        state.lastFocus = indexOfControl(state, control->handle);
}

// Does nothing unless this control holds the focus; lastFocus is left as it was.
void dropFocusFrom(Window& control)
{
    DialogState* state = dialogStateOf(control.parent);
    if (state != nullptr && state->focus == control.handle)
        state->focus = nullptr;
}

}  // namespace platform::detail

namespace platform {

void setDialogFrontEnd(DialogFrontEnd* frontEnd)
{
    detail::chosenFrontEnd = frontEnd;
}

// Never null: without a chosen front end the caller gets noInput.
DialogFrontEnd* dialogFrontEnd()
{
    return detail::chosenFrontEnd ? detail::chosenFrontEnd : &detail::noInput;
}

}  // namespace platform
