// Modal dialogs: DialogBox and EndDialog. A dialog is built from its
// compiled template, its owner is disabled while it runs, WM_INITDIALOG
// goes to its procedure, and the modal loop feeds the chosen front end's
// input through the manager until the procedure ends the dialog or the
// input runs out.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/kernel.h"
#include "platform/window_control.h"
#include "dialog_state.h"

namespace platform::detail {
namespace {

// One string for the whole process, built on first use. runDialog clears it on entry, so a dialog
// opened from within another's procedure clears it as well.
std::string& failureText()
{
    static std::string text;
    return text;
}

// Returns -1 so that a caller can record the reason and leave in one statement. runDialog also
// gives -1 when the input runs out, but records no reason for that.
INT_PTR fail(const std::string& reason)
{
    failureText() = reason;
    return -1;
}

// The platform's MulDiv: a * b / c rounded to the nearest whole number,
// halves away from zero.
int mulDiv(int a, int b, int c)
{
    // The 64-bit product cannot overflow. The half is added away from zero: 7 * 6 / 4 is (42 + 2)
    // / 4 = 11, and -7 * 6 / 4 is (-42 - 2) / 4 = -11. This needs a positive c; the callers here
    // pass 4 or 8.
    int64_t product = (int64_t)a * b;
    int64_t half = c / 2;
    return (int)(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Base units of the dialog's font. The stand-in has no fonts of its own;
// it measures every face as the platform's proportional 8-point faces
// measure on a VGA screen (6 by 13 pixels), scaled by the point size, and
// a template without a font as the system font (8 by 16).
void baseUnitsFor(const DialogTemplate& dialogTemplate, int* unitX, int* unitY)
{
    if (!dialogTemplate.hasFont || dialogTemplate.pointSize == 0 || dialogTemplate.pointSize > 144) {
        *unitX = 8;
        *unitY = 16;
        return;
    }
    // Adding 4 before dividing by 8 rounds to nearest. 8 points give 6 by 13; 10 points give 64 /
    // 8 = 8 by 134 / 8 = 16.
    int points = dialogTemplate.pointSize;
    *unitX = std::max(1, (6 * points + 4) / 8);
    *unitY = std::max(1, (13 * points + 4) / 8);
}

// Only name is folded, so expected must be given in capitals.
bool sameName(const std::string& name, const char* expected)
{
    if (name.size() != std::char_traits<char>::length(expected))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::toupper((unsigned char)name[i]) != expected[i])
            return false;
    }
    return true;
}

// Sets the control's kind and button flags from its class, given as an atom or a name. Any class
// but button and static is refused, which makes createDialog give up the whole dialog.
bool describeItem(const ItemTemplate& item, Window* control, std::string* error)
{
    bool isButton = item.classAtom == CLASS_BUTTON || sameName(item.className, "BUTTON");
    bool isStatic = item.classAtom == CLASS_STATIC || sameName(item.className, "STATIC");
    if (isStatic) {
        control->control = ControlKind::StaticText;
        return true;
    }
    if (!isButton) {
        std::string name = item.className.empty() ? "atom " + std::to_string(item.classAtom) : item.className;
        *error = "control " + std::to_string(item.id) + " is of class " + name +
                 ", which the stand-in does not have";
        return false;
    }
    // The low four bits hold the button's type and the other style bits are ignored here. Type 6,
    // for instance, sets both threeState and autoButton; types that don't mention a flag leave it
    // at its default.
    switch (item.style & 0x0F) {
    case 1:  // BS_DEFPUSHBUTTON
        control->control = ControlKind::DefaultPushButton;
        break;
    case 2:  // BS_CHECKBOX
        control->control = ControlKind::CheckBox;
        break;
    case 3:  // BS_AUTOCHECKBOX
        control->control = ControlKind::CheckBox;
        control->autoButton = true;
        break;
    case 4:  // BS_RADIOBUTTON
        control->control = ControlKind::RadioButton;
        break;
    case 5:  // BS_3STATE
        control->control = ControlKind::CheckBox;
        control->threeState = true;
        break;
    case 6:  // BS_AUTO3STATE
        control->control = ControlKind::CheckBox;
        control->threeState = true;
        control->autoButton = true;
        break;
    case 7:  // BS_GROUPBOX
        control->control = ControlKind::GroupBox;
        break;
    case 9:  // BS_AUTORADIOBUTTON
        control->control = ControlKind::RadioButton;
        control->autoButton = true;
        break;
    default:  // push buttons, and the drawn-by-owner kinds, which act as push buttons
        control->control = ControlKind::PushButton;
        break;
    }
    return true;
}

// Runs a dialog from template to result and returns only once it is over. Each failure return
// comes before the owner is disabled, so none of them has anything to undo there.
INT_PTR runDialog(const uint8_t* bytes, size_t byteCount, HWND owner, DLGPROC proc)
{
    failureText().clear();
    if (proc == nullptr)
        return fail("no dialog procedure");
    Window* ownerWindow = nullptr;
    if (owner != nullptr) {
        ownerWindow = findWindow(owner);
        if (ownerWindow == nullptr)
            return fail("the parent window names no window");
    }
    DialogTemplate dialogTemplate;
    std::string error;
    if (!parseDialogTemplate(bytes, byteCount, &dialogTemplate, &error))
        return fail(error);
    Window* dialog = createDialog(dialogTemplate, owner, proc, &error);
    if (dialog == nullptr)
        return fail(error);
    HWND handle = dialog->handle;
    DialogState& state = *dialog->dialog;

    // Remembers whether this call did the disabling: an owner that was already disabled must stay
    // so afterwards.
    bool disabledOwner = ownerWindow != nullptr && ownerWindow->enabled;
    if (disabledOwner)
        EnableWindow(owner, FALSE);

    // The platform offers the first tab stop; a non-zero answer takes it.
    Window* first = nullptr;
    // Controls are tried in template order. Static texts and group boxes are passed over even if
    // they carry the tab stop style.
    for (HWND control : state.controls) {
        Window* candidate = findWindow(control);
        if (candidate->visible && candidate->enabled && (candidate->style & STYLE_TABSTOP) &&
            candidate->control != ControlKind::StaticText && candidate->control != ControlKind::GroupBox) {
            first = candidate;
            break;
        }
    }
    // The procedure may call EndDialog during this message, hence the checks of state.ended that
    // follow.
    INT_PTR focusIt = sendToDialog(*dialog, WM_INITDIALOG, first ? (WPARAM)first->handle : 0, 0);
    if (focusIt != 0 && first != nullptr && !state.ended)
        setFocus(*dialog, first);

    // A procedure that ends the dialog while it opens never shows it.
    if (!state.ended) {
        // opened and closed come as a pair; a dialog ended during WM_INITDIALOG gets neither.
        DialogFrontEnd* frontEnd = dialogFrontEnd();
        frontEnd->opened(viewOf(*dialog));
        while (!state.ended) {
            DialogView before = viewOf(*dialog);
            InputEvent event;
            // Out of input: the dialog ends here with -1, without its procedure having called
            // EndDialog.
            if (!frontEnd->nextEvent(before, &event)) {
                state.ended = true;
                state.result = -1;
                break;
            }
            // Handling an event may end the dialog. That only sets a mark, so the view can still
            // be taken and the front end still hears of this last event before the loop stops.
            InputResult result = handleInput(*dialog, event);
            DialogView after = viewOf(*dialog);
            frontEnd->handled(after, event, result);
            if (!sameView(before, after))
                frontEnd->changed(after);
        }
        frontEnd->closed(viewOf(*dialog));
    }

    // The result is copied out because state belongs to the dialog about to be destroyed. The
    // owner is looked up again since it may have gone while the dialog ran.
    INT_PTR result = state.result;
    if (disabledOwner && findWindow(owner) != nullptr)
        EnableWindow(owner, TRUE);
    destroyDialog(findWindow(handle));
    return result;
}

// The number test must come first, as a numeric name is no address to read from.
// MAKEINTRESOURCE(101) is shown as #101, a string name in quotes.
std::string resourceName(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string((unsigned)(uintptr_t)name);
    return name ? std::string("\"") + name + "\"" : std::string("(null)");
}

}  // namespace

// Builds the dialog and all its controls before entering any of them in the window table, so a
// refused control leaves nothing behind. Null means failure, with the reason in *error.
Window* createDialog(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, std::string* error)
{
    auto dialog = std::make_unique<Window>();
    dialog->kind = WindowKind::Dialog;
    dialog->parent = owner;
    dialog->style = dialogTemplate.style;
    dialog->dialog = std::make_unique<DialogState>();
    DialogState& state = *dialog->dialog;
    state.proc = proc;
    state.caption = dialogTemplate.caption;
    // On the platform the caption style is made of the border and dialog frame bits together, so
    // the whole mask must match; a border alone is no caption.
    state.hasCaption = (dialogTemplate.style & STYLE_CAPTION) == STYLE_CAPTION;
    baseUnitsFor(dialogTemplate, &state.baseUnitX, &state.baseUnitY);

    int frame = 0;
    if (dialogTemplate.style & (DIALOG_MODALFRAME | STYLE_DLGFRAME))
        frame = FRAME_MODAL;
    else if (dialogTemplate.style & STYLE_BORDER)
        frame = FRAME_BORDER;
    dialog->frame = RECT{frame, frame + (state.hasCaption ? CAPTION_HEIGHT : 0), frame, frame};

    // The template places the client area, relative to the owner's client
    // area unless the dialog asks for screen coordinates.
    POINT origin{0, 0};
    Window* ownerWindow = findWindow(owner);
    if (ownerWindow != nullptr && !(dialogTemplate.style & DIALOG_ABSALIGN))
        origin = clientOriginOf(*ownerWindow);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With base units 6 by 13, x = 10 gives 60 / 4 = 15 pixels and y = 10 gives 130 /
    // 8, rounded to 16.
    int clientLeft = origin.x + mulDiv(dialogTemplate.x, state.baseUnitX, 4);
    int clientTop = origin.y + mulDiv(dialogTemplate.y, state.baseUnitY, 8);
    int clientWidth = std::max(0, mulDiv(dialogTemplate.width, state.baseUnitX, 4));
    int clientHeight = std::max(0, mulDiv(dialogTemplate.height, state.baseUnitY, 8));
    // The frame is added outside the client area, which therefore keeps the template's size.
    dialog->outer = RECT{clientLeft - dialog->frame.left, clientTop - dialog->frame.top,
                         clientLeft + clientWidth + dialog->frame.right,
                         clientTop + clientHeight + dialog->frame.bottom};

    std::vector<std::unique_ptr<Window>> controls;
    for (const ItemTemplate& item : dialogTemplate.items) {
        auto control = std::make_unique<Window>();
        control->kind = WindowKind::Control;
        control->id = item.id;
        control->style = item.style;
        control->text = item.text;
        control->units = RECT{item.x, item.y, item.x + item.width, item.y + item.height};
        // Pixels relative to the dialog's client area, while units keeps the template's own
        // numbers. Position and size are rounded separately: at base width 6, x = 1 and width = 1
        // give left 2 and right 4, although 2 units at once would give 3.
        int left = mulDiv(item.x, state.baseUnitX, 4);
        int top = mulDiv(item.y, state.baseUnitY, 8);
        control->outer = RECT{left, top, left + std::max(0, mulDiv(item.width, state.baseUnitX, 4)),
                              top + std::max(0, mulDiv(item.height, state.baseUnitY, 8))};
        control->enabled = !(item.style & STYLE_DISABLED);
        control->visible = (item.style & STYLE_VISIBLE) != 0;
        if (!describeItem(item, control.get(), error))
            return nullptr;
        controls.push_back(std::move(control));
    }

    // The dialog goes in first because the controls need its handle as their parent. state stays
    // good after the move, since the DialogState is a separate heap object whose ownership moves
    // along.
    Window* added = addWindow(std::move(dialog));
    for (auto& control : controls) {
        control->parent = added->handle;
        state.controls.push_back(addWindow(std::move(control))->handle);
    }
    return added;
}

// Controls go first, as their list lives in the dialog itself. Null is accepted because runDialog
// passes on a fresh look-up.
void destroyDialog(Window* dialog)
{
    if (dialog == nullptr)
        return;
    for (HWND control : dialog->dialog->controls)
        removeWindow(control);
    removeWindow(dialog->handle);
}

// Null for an unknown handle and for a control, so EndDialog answers FALSE to both.
DialogState* dialogStateOf(HWND handle)
{
    Window* window = findWindow(handle);
    return window != nullptr && window->kind == WindowKind::Dialog ? window->dialog.get() : nullptr;
}

// Calls the procedure directly and returns its answer. The window must be a dialog, since a
// control has no DialogState to read.
INT_PTR sendToDialog(Window& dialog, UINT message, WPARAM wordParam, LPARAM longParam)
{
    DLGPROC proc = dialog.dialog->proc;
    return proc(dialog.handle, message, wordParam, longParam);
}

}  // namespace platform::detail

using namespace platform::detail;

extern "C" {

// The template bytes are not copied here: they lie in the library's resource image, so the library
// must stay loaded while runDialog parses them.
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc)
{
    failureText().clear();
    HRSRC resource = FindResource(instance, templateName, RT_DIALOG);
    if (resource == nullptr)
        return fail("no dialog resource " + resourceName(templateName) + " in the module");
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD byteCount = SizeofResource(instance, resource);
    if (bytes == nullptr || byteCount == 0)
        return fail("dialog resource " + resourceName(templateName) + " could not be loaded");
    return runDialog(static_cast<const uint8_t*>(bytes), byteCount, parent, dialogProc);
}

INT_PTR dialogBoxFromTemplate(const void* templateBytes, size_t byteCount, HWND parent, DLGPROC dialogProc)
{
    return runDialog(static_cast<const uint8_t*>(templateBytes), byteCount, parent, dialogProc);
}

// The pointer leads into the shared string, so copy the text before starting another dialog. It is
// empty if no failure was recorded.
const char* lastDialogFailure(void)
{
    return failureText().c_str();
}

// The last value given while the dialog runs is the one DialogBox returns.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = dialogStateOf(dialog);
    if (state == nullptr)
        return FALSE;
    // Nothing is destroyed here. The procedure can go on using its windows until it returns;
    // runDialog then sees the mark and cleans up.
    state->ended = true;
    state->result = result;
    return TRUE;
}

}  // extern "C"
