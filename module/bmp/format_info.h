// FormatInfo: the description of one BMP file, kept by the host with the
// document from a read to a later save and from options to estimate and
// write. It begins like the Windows info header, whose size field it never
// uses.
#ifndef MODULE_BMP_FORMAT_INFO_H
#define MODULE_BMP_FORMAT_INFO_H

#include <stdint.h>

#include <zqi/plugin.h>

struct FormatInfo {
    uint32_t unused;            // in the place of biSize; never read or written after the zero fill
    int32_t width;              // pixels per row
    int32_t height;             // rows
    uint16_t planes;
    uint16_t bitCount;          // 1, 4, 8 or 24
    uint32_t compression;       // BI_RGB, BI_RLE8 or BI_RLE4
    uint32_t imageBytes;        // bytes of pixel data
    int32_t xPixelsPerMeter;
    int32_t yPixelsPerMeter;
    uint32_t colorsUsed;        // colour-table entries
    uint32_t colorsImportant;
    uint32_t fileBytes;         // reading: the file's length; saving: the planned size
    uint32_t paletteOffset;     // file offset of the colour table: 54 or 26
    uint32_t bitsOffset;        // file offset of the pixel data
    uint8_t isOs2;              // 1: OS/2 core header, 0: Windows info header
};

// The record behind the host's handle, or null when there is none.
inline FormatInfo* formatInfoOf(const FormatParams* params)
{
    return params->formatInfo ? static_cast<FormatInfo*>(*params->formatInfo) : nullptr;
}

#endif  // MODULE_BMP_FORMAT_INFO_H
