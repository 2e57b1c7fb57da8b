// Windows with rectangles: the table of every window, the desktop the size
// of the screen, host windows, and the USER calls that read and move them
// (GetParent, GetDesktopWindow, GetWindowRect, GetClientRect,
// ClientToScreen, GetSystemMetrics, SetWindowPos, EnableWindow).
//
// Handles are numbers counted up from one and never reused, so a handle
// kept past its window's end names nothing instead of a newer window.
#include <map>

#include "platform/window_control.h"
#include "dialog_state.h"
#include "window_table.h"

namespace platform::detail {
namespace {

// Each window is owned here through a unique_ptr, so a Window pointer stays good while other
// windows come and go, and dies only with its own entry.
struct Table {
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    // Starting at one keeps zero, the null handle, from ever naming a window.
    uintptr_t nextHandle = 1;
    HWND desktop = nullptr;
    int screenWidth = PLATFORM_DEFAULT_SCREEN_WIDTH;
    int screenHeight = PLATFORM_DEFAULT_SCREEN_HEIGHT;
};

// Built on the first call, so code that runs during static initialization can already use it.
Table& table()
{
    static Table instance;
    return instance;
}

bool isTopLevel(const Window& window)
{
    return window.kind != WindowKind::Control;
}

}  // namespace

Window* findWindow(HWND handle)
{
    auto& windows = table().windows;
    auto found = windows.find(reinterpret_cast<uintptr_t>(handle));
    return found == windows.end() ? nullptr : found->second.get();
}

// The desktop is made on first demand and takes the next free number like any other window, so its
// handle need not be 1.
Window* desktopWindow()
{
    Table& t = table();
    if (t.desktop == nullptr) {
        auto desktop = std::make_unique<Window>();
        desktop->kind = WindowKind::Desktop;
        desktop->outer = RECT{0, 0, t.screenWidth, t.screenHeight};
        t.desktop = addWindow(std::move(desktop))->handle;
    }
    return findWindow(t.desktop);
}

Window* addWindow(std::unique_ptr<Window> window)
{
    Table& t = table();
    uintptr_t number = t.nextHandle++;
    window->handle = reinterpret_cast<HWND>(number);
    Window* added = window.get();
    t.windows[number] = std::move(window);
    return added;
}

// Erasing the entry destroys the Window and the DialogState it owns, so pointers from findWindow
// must not be used afterwards. An unknown handle is ignored, and windows that name this one as
// parent stay in the table.
void removeWindow(HWND handle)
{
    table().windows.erase(reinterpret_cast<uintptr_t>(handle));
}

// The desktop counts too once it exists, so a first call to GetSystemMetrics, for instance, can
// raise the result by one.
int countWindows()
{
    return (int)table().windows.size();
}

RECT screenRectOf(const Window& window)
{
    if (isTopLevel(window))
        return window.outer;
    // A control at {10, 20, 60, 40} in a dialog whose client area starts at (108, 80) comes out as
    // {118, 100, 168, 120}. If the parent is gone, the control's own coordinates are returned
    // unshifted.
    const Window* parent = findWindow(window.parent);
    POINT origin = parent ? clientOriginOf(*parent) : POINT{0, 0};
    return RECT{window.outer.left + origin.x, window.outer.top + origin.y, window.outer.right + origin.x,
                window.outer.bottom + origin.y};
}

RECT clientScreenRectOf(const Window& window)
{
    RECT outer = screenRectOf(window);
    return RECT{outer.left + window.frame.left, outer.top + window.frame.top, outer.right - window.frame.right,
                outer.bottom - window.frame.bottom};
}

POINT clientOriginOf(const Window& window)
{
    RECT client = clientScreenRectOf(window);
    return POINT{client.left, client.top};
}

}  // namespace platform::detail

using namespace platform::detail;

extern "C" {

BOOL setScreenSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    Table& t = table();
    t.screenWidth = width;
    t.screenHeight = height;
    // The new size is stored first, so a desktop created by this very call already has it; one
    // that existed before gets it from this assignment. Other windows keep their places.
    desktopWindow()->outer = RECT{0, 0, width, height};
    return TRUE;
}

HWND createHostWindow(const RECT* outer, const RECT* client)
{
    if (outer == nullptr || client == nullptr)
        return nullptr;
    // Equal edges pass, so a window may have no frame or an empty client area, but no frame width
    // can come out negative.
    bool ordered = outer->left <= client->left && client->left <= client->right && client->right <= outer->right &&
                   outer->top <= client->top && client->top <= client->bottom && client->bottom <= outer->bottom;
    if (!ordered)
        return nullptr;
    auto window = std::make_unique<Window>();
    window->kind = WindowKind::Host;
    window->outer = *outer;
    // Outer {100, 50, 500, 350} with client {108, 80, 492, 342} gives the frame {8, 30, 8, 8}.
    window->frame = RECT{client->left - outer->left, client->top - outer->top, outer->right - client->right,
                         outer->bottom - client->bottom};
    return addWindow(std::move(window))->handle;
}

BOOL destroyHostWindow(HWND handle)
{
    Window* window = findWindow(handle);
    if (window == nullptr || window->kind != WindowKind::Host)
        return FALSE;
    // A dialog keeps its owner's handle as parent, so the owner must outlive it; the caller has to
    // end the dialog first.
    for (auto& entry : table().windows) {
        if (entry.second->kind == WindowKind::Dialog && entry.second->parent == handle)
            return FALSE;
    }
    removeWindow(handle);
    return TRUE;
}

BOOL windowIsEnabled(HWND handle)
{
    Window* window = findWindow(handle);
    return window != nullptr && window->enabled;
}

int windowCount(void)
{
    return countWindows();
}

// Null means either an unknown handle or a window without a parent. For a dialog the result is its
// owner.
HWND GetParent(HWND handle)
{
    Window* window = findWindow(handle);
    return window ? window->parent : nullptr;
}

HWND GetDesktopWindow(void)
{
    return desktopWindow()->handle;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    Window* window = findWindow(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    *rect = screenRectOf(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    Window* window = findWindow(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    // Only the size survives: the client area's own origin is (0, 0) by definition, and
    // ClientToScreen supplies the position.
    RECT client = clientScreenRectOf(*window);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    Window* window = findWindow(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    POINT origin = clientOriginOf(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

int GetSystemMetrics(int index)
{
    Window* desktop = desktopWindow();
    switch (index) {
    case SM_CXSCREEN:
        return desktop->outer.right - desktop->outer.left;
    case SM_CYSCREEN:
        return desktop->outer.bottom - desktop->outer.top;
    default:
        return 0;
    }
}

// The stand-in keeps no z-order (nothing it draws overlaps), so insertAfter
// is accepted and ignored, as SWP_NOZORDER asks.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    (void)insertAfter;
    Window* window = findWindow(handle);
    // The desktop's rectangle follows setScreenSize alone.
    if (window == nullptr || window->kind == WindowKind::Desktop)
        return FALSE;
    // For a control, x and y are client pixels of its dialog, the same units outer already holds,
    // so nothing is converted. The frame stays as it was, and the client area follows the outer
    // rectangle.
    RECT& outer = window->outer;
    int newWidth = (flags & SWP_NOSIZE) ? outer.right - outer.left : width;
    int newHeight = (flags & SWP_NOSIZE) ? outer.bottom - outer.top : height;
    if (newWidth < 0 || newHeight < 0)
        return FALSE;
    int left = (flags & SWP_NOMOVE) ? outer.left : x;
    int top = (flags & SWP_NOMOVE) ? outer.top : y;
    // With SWP_NOSIZE, {10, 10, 60, 30} moved to (100, 40) becomes {100, 40, 150, 60}.
    outer = RECT{left, top, left + newWidth, top + newHeight};
    return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    // Read before the flag changes, because the result reports the earlier state: nonzero if the
    // window was disabled. FALSE therefore means either that it was enabled or that the handle is
    // unknown.
    BOOL wasDisabled = !window->enabled;
    window->enabled = enable != FALSE;
    // The flag is cleared before this call, so the focus code finds the control already disabled.
    if (!window->enabled && window->kind == WindowKind::Control)
        dropFocusFrom(*window);
    return wasDisabled;
}

}  // extern "C"
