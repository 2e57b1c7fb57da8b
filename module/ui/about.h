// The about box.
#ifndef MODULE_UI_ABOUT_H
#define MODULE_UI_ABOUT_H

#include <zqi/plugin.h>

#include "entry/platform.h"

// Shows the box over the parent window named by the block; returns the
// box's result: 0, or -1 when it could not be opened.
int16_t showAboutBox(AboutParams* about);

// The box's dialog procedure: Enter (IDOK) and a left click close it,
// Escape does not.
INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam);

#endif  // MODULE_UI_ABOUT_H
