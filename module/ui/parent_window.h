// The parent window of the module's dialogs, as the host names it.
#ifndef MODULE_UI_PARENT_WINDOW_H
#define MODULE_UI_PARENT_WINDOW_H

#include <string.h>

#include "entry/platform.h"

// The host's platform data begins with the window handle of its main
// window. A host that gives no platform data gets dialogs over the desktop
// instead of a crash.
inline HWND parentWindowOf(const void* platform)
{
    HWND parent = nullptr;
    if (platform != nullptr)
        memcpy(&parent, platform, sizeof(parent));
    return parent;
}

#endif  // MODULE_UI_PARENT_WINDOW_H
