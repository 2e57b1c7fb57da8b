// Placement of the module's dialogs over their parent window.
#ifndef MODULE_UI_CENTER_WINDOW_H
#define MODULE_UI_CENTER_WINDOW_H

#include <stdint.h>

#include "entry/platform.h"

// Placement flags; other bits are ignored.
#define CENTER_HORIZONTAL 0x001  // centre in the reference rectangle; else keep x
#define CENTER_VERTICAL 0x002    // place vertically in it; else keep y
#define CENTER_AT_THIRD 0x010    // vertical placement at a third of the free height, not half
#define CENTER_ON_OUTER 0x100    // the reference is the parent's outer rectangle, not its client area
// Both dialogs: centred on both axes over the parent's outer rectangle.
#define CENTER_DIALOG (CENTER_ON_OUTER | CENTER_VERTICAL | CENTER_HORIZONTAL)

// Moves the window over its parent (the desktop when it has none) as the
// flags say, keeping its size and pulling its right and bottom edges back
// onto the screen.
void centerWindow(HWND window, uint16_t flags);

#endif  // MODULE_UI_CENTER_WINDOW_H
