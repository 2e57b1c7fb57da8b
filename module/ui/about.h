// The about box.
#ifndef MODULE_UI_ABOUT_H
#define MODULE_UI_ABOUT_H

#include <zqi/plugin.h>

// Shows the box over the parent window named by the block; returns the
// box's result: 0, or -1 when it could not be opened.
int16_t showAboutBox(AboutParams* about);

#endif  // MODULE_UI_ABOUT_H
