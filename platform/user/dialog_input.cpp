// Input turned into what the platform's dialog handling sends:
//   Enter        WM_COMMAND of the focused push button, else of the default
//                push button, else IDOK with no control
//   Escape       WM_COMMAND IDCANCEL
//   Tab          the focus to the next group that holds a tab stop (Shift-
//                Tab: the one before); in a group of radio buttons it lands
//                on the selected one
//   arrows       the focus to the next (Down, Right) or previous (Up, Left)
//                control of its group; an unselected radio button it lands
//                on is clicked, so arrows move the selection
//   Space        clicks the focused button
//   a letter     clicks the control whose mnemonic it is (focusing it
//                first); a static text's or group box's mnemonic goes to
//                the next control that takes the focus
//   a click      on an enabled button: focus and WM_COMMAND; on a static
//                text, a group box or empty space: WM_LBUTTONDOWN to the
//                dialog; on a disabled control: nothing
// A disabled control never gets anything, whatever the event.
#include <cctype>

#include "dialog_state.h"

namespace platform::detail {
namespace {

constexpr WPARAM MOUSE_LEFT_BUTTON = 0x0001;  // MK_LBUTTON

struct Group {
    size_t first;
    size_t end;
};

Window& controlAt(const DialogState& state, size_t index)
{
    return *findWindow(state.controls[index]);
}

bool isButton(const Window& control)
{
    return control.control != ControlKind::StaticText && control.control != ControlKind::GroupBox;
}

bool isPushButton(const Window& control)
{
    return control.control == ControlKind::PushButton || control.control == ControlKind::DefaultPushButton;
}

bool takesFocus(const Window& control)
{
    return control.visible && control.enabled && isButton(control);
}

std::vector<Group> groupsOf(const DialogState& state)
{
    std::vector<Group> groups;
    for (size_t i = 0; i < state.controls.size(); ++i) {
        if (groups.empty() || (controlAt(state, i).style & STYLE_GROUP))
            groups.push_back(Group{i, i + 1});
        else
            groups.back().end = i + 1;
    }
    return groups;
}

int groupIndexOf(const std::vector<Group>& groups, int controlIndex)
{
    for (size_t g = 0; g < groups.size(); ++g) {
        if ((size_t)controlIndex >= groups[g].first && (size_t)controlIndex < groups[g].end)
            return (int)g;
    }
    return -1;
}

InputResult result(InputOutcome outcome, int id, std::string reason)
{
    InputResult r;
    r.outcome = outcome;
    r.controlId = id;
    r.reason = std::move(reason);
    return r;
}

InputResult refusal(const Window& control)
{
    if (!control.visible)
        return result(InputOutcome::Hidden, (int16_t)control.id, describeControl(control) + " is not visible");
    return result(InputOutcome::Disabled, (int16_t)control.id, describeControl(control) + " is disabled");
}

InputResult command(Window& dialog, Window* control, int id)
{
    sendToDialog(dialog, WM_COMMAND, (WPARAM)(uint16_t)id, control ? (LPARAM)(uintptr_t)control->handle : 0);
    std::string name = control ? describeControl(*control) : "id " + std::to_string(id);
    return result(InputOutcome::Command, id, "WM_COMMAND for " + name);
}

InputResult press(Window& dialog, Window& button)
{
    setFocus(dialog, &button);
    clickButton(dialog, button);
    return result(InputOutcome::Command, (int16_t)button.id, "WM_COMMAND for " + describeControl(button));
}

InputResult mouseDown(Window& dialog, POINT point)
{
    LPARAM position = (LPARAM)(((uint32_t)(uint16_t)point.y << 16) | (uint16_t)point.x);
    sendToDialog(dialog, WM_LBUTTONDOWN, MOUSE_LEFT_BUTTON, position);
    return result(InputOutcome::MouseDown, 0,
                  "WM_LBUTTONDOWN at " + std::to_string(point.x) + ", " + std::to_string(point.y));
}

POINT centreOf(const Window& control)
{
    return POINT{(control.outer.left + control.outer.right) / 2, (control.outer.top + control.outer.bottom) / 2};
}

InputResult clickControl(Window& dialog, int id)
{
    Window* control = controlWithId(dialog, id);
    if (control == nullptr)
        return result(InputOutcome::NoSuchControl, id, "no control has the id " + std::to_string(id));
    if (!control->visible || !control->enabled)
        return refusal(*control);
    if (!isButton(*control))
        return mouseDown(dialog, centreOf(*control));
    return press(dialog, *control);
}

// Static texts and group boxes let clicks through to what lies below them,
// in the end to the dialog itself.
InputResult clickPoint(Window& dialog, POINT point)
{
    RECT client = clientScreenRectOf(dialog);
    if (point.x < 0 || point.y < 0 || point.x >= client.right - client.left || point.y >= client.bottom - client.top)
        return result(InputOutcome::OutsideDialog, 0,
                      "the point " + std::to_string(point.x) + ", " + std::to_string(point.y) +
                          " lies outside the dialog");
    const DialogState& state = *dialog.dialog;
    for (size_t i = 0; i < state.controls.size(); ++i) {
        Window& control = controlAt(state, i);
        const RECT& r = control.outer;
        bool inside = point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
        if (!inside || !control.visible || !isButton(control))
            continue;
        if (!control.enabled)
            return refusal(control);
        return press(dialog, control);
    }
    return mouseDown(dialog, point);
}

InputResult pressEnter(Window& dialog)
{
    const DialogState& state = *dialog.dialog;
    Window* target = nullptr;
    Window* focused = findWindow(state.focus);
    if (focused != nullptr && isPushButton(*focused))
        target = focused;
    for (size_t i = 0; target == nullptr && i < state.controls.size(); ++i) {
        if (controlAt(state, i).control == ControlKind::DefaultPushButton)
            target = &controlAt(state, i);
    }
    if (target == nullptr)
        return command(dialog, nullptr, IDOK);
    if (!target->enabled)
        return refusal(*target);
    return command(dialog, target, (int16_t)target->id);
}

InputResult pressEscape(Window& dialog)
{
    Window* cancel = controlWithId(dialog, IDCANCEL);
    if (cancel != nullptr && !cancel->enabled)
        return refusal(*cancel);
    return command(dialog, cancel, IDCANCEL);
}

InputResult pressSpace(Window& dialog)
{
    Window* focused = findWindow(dialog.dialog->focus);
    if (focused == nullptr)
        return result(InputOutcome::NoEffect, 0, "no control has the focus");
    return press(dialog, *focused);
}

Window* landingIn(const DialogState& state, const Group& group)
{
    Window* tabStop = nullptr;
    Window* first = nullptr;
    for (size_t i = group.first; i < group.end; ++i) {
        Window& control = controlAt(state, i);
        if (!takesFocus(control))
            continue;
        if (control.control == ControlKind::RadioButton && control.check != BST_UNCHECKED)
            return &control;
        if (tabStop == nullptr && (control.style & STYLE_TABSTOP))
            tabStop = &control;
        if (first == nullptr)
            first = &control;
    }
    return tabStop ? tabStop : first;
}

bool holdsTabStop(const DialogState& state, const Group& group)
{
    for (size_t i = group.first; i < group.end; ++i) {
        if (controlAt(state, i).style & STYLE_TABSTOP)
            return true;
    }
    return false;
}

// A group counts as a tab stop when one of its controls is marked as one,
// even a disabled one: the group is reached as long as any of its controls
// takes the focus, so that a radio group whose first button is disabled is
// not cut off from the keyboard.
InputResult moveTab(Window& dialog, bool forward)
{
    DialogState& state = *dialog.dialog;
    std::vector<Group> groups = groupsOf(state);
    int count = (int)groups.size();
    if (count == 0)
        return result(InputOutcome::NoEffect, 0, "the dialog has no controls");
    int from = state.focus ? indexOfControl(state, state.focus) : state.lastFocus;
    int current = from >= 0 ? groupIndexOf(groups, from) : (forward ? -1 : count);
    for (int step = 1; step <= count; ++step) {
        int g = ((current + (forward ? step : -step)) % count + count) % count;
        if (!holdsTabStop(state, groups[g]))
            continue;
        Window* target = landingIn(state, groups[g]);
        if (target == nullptr)
            continue;
        if (target->handle == state.focus)
            return result(InputOutcome::NoEffect, (int16_t)target->id, "the focus stays where it is");
        setFocus(dialog, target);
        return result(InputOutcome::FocusMoved, (int16_t)target->id, "the focus moved to " + describeControl(*target));
    }
    return result(InputOutcome::NoEffect, 0, "no control takes the focus");
}

InputResult moveInGroup(Window& dialog, bool forward)
{
    DialogState& state = *dialog.dialog;
    if (state.focus == nullptr)
        return result(InputOutcome::NoEffect, 0, "no control has the focus");
    std::vector<Group> groups = groupsOf(state);
    int from = indexOfControl(state, state.focus);
    const Group& group = groups[(size_t)groupIndexOf(groups, from)];
    int size = (int)(group.end - group.first);
    for (int step = 1; step < size; ++step) {
        int offset = from - (int)group.first + (forward ? step : -step);
        Window& control = controlAt(state, group.first + (size_t)((offset % size + size) % size));
        if (!takesFocus(control))
            continue;
        if (control.control == ControlKind::RadioButton && control.check == BST_UNCHECKED)
            return press(dialog, control);
        setFocus(dialog, &control);
        return result(InputOutcome::FocusMoved, (int16_t)control.id, "the focus moved to " + describeControl(control));
    }
    return result(InputOutcome::NoEffect, 0, "no other control of the group takes the focus");
}

// The letter after a single '&'; "&&" stands for the ampersand itself.
int mnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::tolower((unsigned char)text[i + 1]);
    }
    return -1;
}

InputResult pressMnemonic(Window& dialog, int key)
{
    DialogState& state = *dialog.dialog;
    int letter = key < 0x100 ? std::tolower(key) : -1;
    size_t count = state.controls.size();
    int focused = state.focus ? indexOfControl(state, state.focus) : -1;
    // The search starts after the focused control, so that a letter two
    // controls share reaches them in turn.
    for (size_t step = 1; letter > 0 && step <= count; ++step) {
        size_t index = (size_t)(focused + (int)step) % count;
        Window* control = &controlAt(state, index);
        if (!control->visible || mnemonicOf(control->text) != letter)
            continue;
        if (!isButton(*control)) {
            Window* next = nullptr;
            for (size_t j = index + 1; j < count && next == nullptr; ++j) {
                if (controlAt(state, j).visible && isButton(controlAt(state, j)))
                    next = &controlAt(state, j);
            }
            if (next == nullptr)
                return result(InputOutcome::NoEffect, 0, "no control follows " + describeControl(*control));
            control = next;
        }
        if (!control->enabled)
            return refusal(*control);
        return press(dialog, *control);
    }
    std::string shown = key >= 0x20 && key < 0x7F ? std::string(1, (char)key) : "#" + std::to_string(key);
    return result(InputOutcome::NoEffect, 0, "no control has the mnemonic '" + shown + "'");
}

}  // namespace

InputResult handleInput(Window& dialog, const InputEvent& event)
{
    switch (event.kind) {
    case InputKind::ClickControl:
        return clickControl(dialog, event.controlId);
    case InputKind::ClickPoint:
        return clickPoint(dialog, event.point);
    case InputKind::Key:
        break;
    }
    switch (event.key) {
    case KEY_ENTER_PRESS:
    case '\n':
        return pressEnter(dialog);
    case KEY_ESCAPE_PRESS:
        return pressEscape(dialog);
    case KEY_TAB_PRESS:
        return moveTab(dialog, true);
    case KEY_SHIFT_TAB_PRESS:
        return moveTab(dialog, false);
    case KEY_SPACE_PRESS:
        return pressSpace(dialog);
    case KEY_DOWN_PRESS:
    case KEY_RIGHT_PRESS:
        return moveInGroup(dialog, true);
    case KEY_UP_PRESS:
    case KEY_LEFT_PRESS:
        return moveInGroup(dialog, false);
    default:
        return pressMnemonic(dialog, event.key);
    }
}

}  // namespace platform::detail
