// Controls of the stand-in's window layer that the real platform does not
// have: the screen size, host windows with a frame of the host's choosing,
// dialogs run straight from template bytes, and what tests need to see
// inside (whether a window is enabled, how many windows exist, why the last
// dialog failed to open). Hosts and tests use these; the module never does.
#ifndef PLATFORM_WINDOW_CONTROL_H
#define PLATFORM_WINDOW_CONTROL_H

#include "platform/user.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PLATFORM_DEFAULT_SCREEN_WIDTH 640
#define PLATFORM_DEFAULT_SCREEN_HEIGHT 480

// Resizes the screen, and with it the desktop window. Both sizes must be
// positive; FALSE leaves the screen as it was.
PLATFORM_API BOOL setScreenSize(int width, int height);

// A top-level window of the host. outer is the window's rectangle and client
// its client area, both in screen pixels; the client area must lie within
// the outer rectangle (the difference is the host's frame, caption and menu
// bar). Null when the rectangles are not usable.
PLATFORM_API HWND createHostWindow(const RECT* outer, const RECT* client);
// Destroys a window that createHostWindow made; FALSE for any other handle,
// and while a dialog it owns is open.
PLATFORM_API BOOL destroyHostWindow(HWND window);

// Whether a window takes input; FALSE for a handle that names no window.
PLATFORM_API BOOL windowIsEnabled(HWND window);
// Windows that exist now, the desktop included once it was asked for.
PLATFORM_API int windowCount(void);

// DialogBox on template bytes held by the caller instead of a resource:
// the compiled dialog template (DLGTEMPLATE or DLGTEMPLATEEX) in its first
// byteCount bytes. Returns what DialogBox returns.
PLATFORM_API INT_PTR dialogBoxFromTemplate(const void* templateBytes, size_t byteCount, HWND parent,
                                           DLGPROC dialogProc);

// Why the last DialogBox (or dialogBoxFromTemplate) returned -1 without
// running: the resource was missing, the template unreadable, the parent no
// window, and so on. Empty after a dialog that opened. Valid until the next
// dialog is asked for.
PLATFORM_API const char* lastDialogFailure(void);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_WINDOW_CONTROL_H
