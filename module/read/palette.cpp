// loadPalette: the file's colour table into the host's palette arrays.
//
//   Windows entry: blue, green, red, reserved    OS/2 entry: blue, green, red
//
// Reads the FormatInfo record; writes the three palette arrays of
// FormatParams.
#include "read/palette.h"

#include "bmp/file_io.h"
#include "bmp/format_info.h"

enum { PALETTE_ENTRIES = 256 };

int16_t loadPalette(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);

    // No table (24 bits): the host's palette stays as the host left it.
    if (info->colorsUsed == 0)
        return inst->result;

    inst->result = seekTo(params->fileHandle, (int32_t)info->paletteOffset);
    if (inst->result != RESULT_OK)
        return inst->result;

    // A table of more than 256 entries: the host holds 256, so only the
    // first 256 are read and the rest is left in the file; the pixel data
    // is found through bfOffBits all the same. Such files exist, and their
    // pixels index the first entries; refusing them would lose the image.
    uint32_t entries = info->colorsUsed < PALETTE_ENTRIES ? info->colorsUsed : (uint32_t)PALETTE_ENTRIES;
    for (uint32_t i = 0; i < entries; ++i) {
        params->paletteBlue[i] = readByte(inst);
        params->paletteGreen[i] = readByte(inst);
        params->paletteRed[i] = readByte(inst);
        if (!info->isOs2)
            (void)readByte(inst);  // rgbReserved
    }

    // The entries the table leaves out continue its last entry's darkness:
    // black after a black last entry, white after any other.
    uint32_t last = entries - 1;
    bool lastIsBlack = params->paletteRed[last] == 0 && params->paletteGreen[last] == 0 &&
                       params->paletteBlue[last] == 0;
    uint8_t fill = lastIsBlack ? 0 : 255;
    for (uint32_t i = entries; i < PALETTE_ENTRIES; ++i) {
        params->paletteRed[i] = fill;
        params->paletteGreen[i] = fill;
        params->paletteBlue[i] = fill;
    }
    return inst->result;
}
