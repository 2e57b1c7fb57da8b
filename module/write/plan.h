// Save planning: the layout of the BMP file about to be written, worked out
// from the host image and from the choices FormatInfo already holds.
#ifndef MODULE_WRITE_PLAN_H
#define MODULE_WRITE_PLAN_H

#include <stdint.h>

#include "entry/instance_state.h"

// Fills FormatInfo's layout fields (size, depth, compression, resolution,
// colour counts, offsets, fileBytes = bitsOffset) and the save-side fields
// of the InstanceState (paletteCount, firstBlack, firstWhite, lineBytes,
// packedLineBytes). Writes nothing to the file. A request that cannot be
// saved sets ERR_BAD_PARAMS and changes nothing else.
void planSave(InstanceState* inst);

// Entries of the full colour table of a bit count: 2, 16, 256, or none.
inline int32_t fullColorTableEntries(uint16_t bitCount)
{
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

#endif  // MODULE_WRITE_PLAN_H
