// The stand-in's windows: one table of every window that exists (the
// desktop, host windows, dialogs and their controls), reached by handle.
// USER calls come from the host's one thread, as on the platform, so the
// table takes no lock; a dialog procedure may call back into it freely.
#ifndef PLATFORM_USER_WINDOW_TABLE_H
#define PLATFORM_USER_WINDOW_TABLE_H

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_frontend.h"
#include "platform/user.h"

namespace platform::detail {

enum class WindowKind { Desktop, Host, Dialog, Control };

struct DialogState;

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Host;
    HWND parent = nullptr;  // controls: their dialog; dialogs: their owner; else null
    // Top-level windows (desktop, host, dialog): the outer rectangle in
    // screen pixels. Controls: in the client pixels of their dialog.
    RECT outer{};
    // The frame between the outer rectangle and the client area, one
    // width per side (left, top, right, bottom); the client area is the
    // outer rectangle shrunk by these.
    RECT frame{};
    bool enabled = true;
    bool visible = true;

    // Controls.
    int id = -1;
    uint32_t style = 0;
    ControlKind control = ControlKind::StaticText;
    bool autoButton = false;  // changes its own state when clicked
    bool threeState = false;
    std::string text;
    RECT units{};             // the template's rectangle, dialog units
    UINT check = BST_UNCHECKED;

    // Dialogs.
    std::unique_ptr<DialogState> dialog;
};

// Window styles the manager reads from templates.
constexpr uint32_t STYLE_POPUP = 0x80000000u;
constexpr uint32_t STYLE_CHILD = 0x40000000u;
constexpr uint32_t STYLE_VISIBLE = 0x10000000u;
constexpr uint32_t STYLE_DISABLED = 0x08000000u;
constexpr uint32_t STYLE_CAPTION = 0x00C00000u;  // border and dialog frame together
constexpr uint32_t STYLE_BORDER = 0x00800000u;
constexpr uint32_t STYLE_DLGFRAME = 0x00400000u;
constexpr uint32_t STYLE_GROUP = 0x00020000u;
constexpr uint32_t STYLE_TABSTOP = 0x00010000u;
constexpr uint32_t DIALOG_ABSALIGN = 0x01u;
constexpr uint32_t DIALOG_SETFONT = 0x40u;
constexpr uint32_t DIALOG_MODALFRAME = 0x80u;

Window* findWindow(HWND handle);
Window* desktopWindow();
// Takes the window into the table and gives it its handle.
Window* addWindow(std::unique_ptr<Window> window);
void removeWindow(HWND handle);
int countWindows();

// The outer rectangle and the client area in screen pixels, and the
// screen position of the client area's top-left corner.
RECT screenRectOf(const Window& window);
RECT clientScreenRectOf(const Window& window);
POINT clientOriginOf(const Window& window);

}  // namespace platform::detail

#endif  // PLATFORM_USER_WINDOW_TABLE_H
