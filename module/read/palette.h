// The colour table of a BMP file into the host's 256-entry palette.
#ifndef MODULE_READ_PALETTE_H
#define MODULE_READ_PALETTE_H

#include <stdint.h>

#include "entry/instance_state.h"

// Reads the colour table at the record's paletteOffset into paletteRed,
// paletteGreen and paletteBlue, and fills the entries above it with black
// or white. Returns the instance's result (ERR_READ or ERR_SEEK on failure).
int16_t loadPalette(InstanceState* inst);

#endif  // MODULE_READ_PALETTE_H
