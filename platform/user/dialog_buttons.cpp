// The controls of a dialog by id, and the state of its buttons:
// GetDlgItem, CheckDlgButton, CheckRadioButton, IsDlgButtonChecked, and a
// click on a button. A manual button changes its state only through these
// calls; an automatic one also when it is clicked.
#include <algorithm>

#include "dialog_state.h"

namespace platform::detail {
namespace {

bool takesCheck(const Window& control)
{
    return control.control == ControlKind::CheckBox || control.control == ControlKind::RadioButton;
}

// The group of the control at index: from the nearest control at or before
// it that starts a group, up to the next one that does.
std::pair<size_t, size_t> groupAround(const DialogState& state, size_t index)
{
    size_t first = index;
    while (first > 0 && !(findWindow(state.controls[first])->style & STYLE_GROUP))
        --first;
    size_t end = index + 1;
    while (end < state.controls.size() && !(findWindow(state.controls[end])->style & STYLE_GROUP))
        ++end;
    return {first, end};
}

}  // namespace

Window* controlWithId(const Window& dialog, int id)
{
    if (dialog.dialog == nullptr)
        return nullptr;
    for (HWND handle : dialog.dialog->controls) {
        Window* control = findWindow(handle);
        if ((uint16_t)control->id == (uint16_t)id)
            return control;
    }
    return nullptr;
}

int indexOfControl(const DialogState& state, HWND control)
{
    auto found = std::find(state.controls.begin(), state.controls.end(), control);
    return found == state.controls.end() ? -1 : (int)(found - state.controls.begin());
}

void clickButton(Window& dialog, Window& button)
{
    if (button.autoButton && button.control == ControlKind::CheckBox) {
        button.check = button.threeState ? (button.check + 1) % 3 : (button.check == BST_UNCHECKED);
    } else if (button.autoButton && button.control == ControlKind::RadioButton) {
        const DialogState& state = *dialog.dialog;
        auto [first, end] = groupAround(state, (size_t)indexOfControl(state, button.handle));
        for (size_t i = first; i < end; ++i) {
            Window* other = findWindow(state.controls[i]);
            if (other->control == ControlKind::RadioButton && other->autoButton)
                other->check = other == &button ? BST_CHECKED : BST_UNCHECKED;
        }
    }
    // The word parameter holds the id in its low word and the notification
    // (0, clicked) in its high word; the long parameter the button.
    sendToDialog(dialog, WM_COMMAND, (WPARAM)(uint16_t)button.id, (LPARAM)(uintptr_t)button.handle);
}

std::string describeControl(const Window& control)
{
    std::string name = control.text.empty() ? "control" : "\"" + control.text + "\"";
    return name + " (" + std::to_string((int16_t)control.id) + ")";
}

}  // namespace platform::detail

using namespace platform::detail;

extern "C" {

HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = findWindow(dialog);
    Window* control = window ? controlWithId(*window, id) : nullptr;
    return control ? control->handle : nullptr;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    Window* window = findWindow(dialog);
    Window* control = window ? controlWithId(*window, id) : nullptr;
    if (control == nullptr)
        return FALSE;
    if (takesCheck(*control)) {
        if (control->threeState)
            control->check = std::min(check, 2u);
        else
            control->check = check != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
    }
    return TRUE;
}

// Every id from firstId to lastId is set, checked for checkId and unchecked
// otherwise; ids without a control are passed over.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    Window* window = findWindow(dialog);
    if (window == nullptr || window->dialog == nullptr)
        return FALSE;
    int low = std::min(firstId, lastId);
    int high = std::max(firstId, lastId);
    for (int id = low; id <= high; ++id)
        CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    Window* window = findWindow(dialog);
    Window* control = window ? controlWithId(*window, id) : nullptr;
    return control != nullptr && takesCheck(*control) ? control->check : BST_UNCHECKED;
}

}  // extern "C"
