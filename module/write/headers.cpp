// writeHeaders: the file header, the info header and the colour table.
//
//   0   "BM" | bfSize = fileBytes | 0 | 0 | bfOffBits = bitsOffset
//   14  Windows: 40 | width | height | 1 | bitCount | compression |
//                biSizeImage 0 | x and y pixels per metre | biClrUsed | biClrImportant
//       OS/2:    12 | width u16 | height u16 | 1 | bitCount
//   54 / 26  colour table: blue, green, red (, 0 in a Windows file)
//
// Reads FormatInfo and the host palette; sets FormatInfo's imageBytes and,
// for a full table, clears colorsUsed and colorsImportant.
#include "write/headers.h"

#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"
#include "write/plan.h"

enum { GRAY_STEP_4_BITS = 17 };  // 16 levels from 0 to 255

static void writeOs2Table(InstanceState* inst, const FormatInfo* info);
static void writeWindowsTable(InstanceState* inst, const FormatInfo* info, uint32_t entries);
static void writeBitmapTable(InstanceState* inst, int32_t entryBytes);
static void writeGrayRamp(InstanceState* inst, int32_t entries, int32_t step, int32_t entryBytes);
static void writePaletteEntries(InstanceState* inst, int32_t entries, int32_t entryBytes);
static void writeEntry(InstanceState* inst, uint8_t blue, uint8_t green, uint8_t red, int32_t entryBytes);

int16_t writeHeaders(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);

    inst->result = seekTo(params->fileHandle, 0);
    if (inst->result != RESULT_OK)
        return inst->result;

    writeByte(inst, 'B');
    writeByte(inst, 'M');
    writeLong(inst, info->fileBytes);  // write finish puts the final length here
    writeWord(inst, 0);
    writeWord(inst, 0);
    writeLong(inst, info->bitsOffset);

    // planSave has just made fileBytes equal to bitsOffset, so every file
    // written says 0 here, compressed or not.
    info->imageBytes = info->fileBytes - info->bitsOffset;

    if (info->isOs2) {
        writeLong(inst, BMP_CORE_HEADER_BYTES);
        writeWord(inst, (uint16_t)info->width);
        writeWord(inst, (uint16_t)info->height);
        writeWord(inst, info->planes);
        writeWord(inst, info->bitCount);
        writeOs2Table(inst, info);
        return inst->result;
    }

    uint32_t entries = info->colorsUsed;
    if ((info->bitCount == 1 && entries == 2) || (info->bitCount == 4 && entries == 16) ||
        (info->bitCount == 8 && entries == 256) || params->colorMode == MODE_GRAY) {
        // A full table is written as a count of 0, the default for the depth.
        info->colorsUsed = 0;
        info->colorsImportant = 0;
    }
    writeLong(inst, BMP_INFO_HEADER_BYTES);
    writeLong(inst, (uint32_t)info->width);
    writeLong(inst, (uint32_t)info->height);  // positive: the bottom row comes first
    writeWord(inst, info->planes);
    writeWord(inst, info->bitCount);
    writeLong(inst, info->compression);
    writeLong(inst, info->imageBytes);
    writeLong(inst, (uint32_t)info->xPixelsPerMeter);
    writeLong(inst, (uint32_t)info->yPixelsPerMeter);
    writeLong(inst, info->colorsUsed);
    writeLong(inst, info->colorsImportant);
    writeWindowsTable(inst, info, entries);
    return inst->result;
}

// An OS/2 table always has the full number of entries.
static void writeOs2Table(InstanceState* inst, const FormatInfo* info)
{
    const int32_t entryBytes = BMP_OS2_ENTRY_BYTES;
    if (info->bitCount == 1)
        writeBitmapTable(inst, entryBytes);
    else if (inst->params->colorMode == MODE_GRAY)
        writeGrayRamp(inst, fullColorTableEntries(info->bitCount),
                      info->bitCount == 4 ? GRAY_STEP_4_BITS : 1, entryBytes);
    else if (info->bitCount == 4 || info->bitCount == 8)
        writePaletteEntries(inst, fullColorTableEntries(info->bitCount), entryBytes);
}

// entries is the palette count planSave gave (0 for every mode but
// indexed); 0 means the default table of the depth.
static void writeWindowsTable(InstanceState* inst, const FormatInfo* info, uint32_t entries)
{
    const int32_t entryBytes = BMP_WINDOWS_ENTRY_BYTES;
    if (entries > 0)
        writePaletteEntries(inst, (int32_t)entries, entryBytes);
    else if (info->bitCount == 1)
        writeBitmapTable(inst, entryBytes);
    else if (info->bitCount == 4)
        writeGrayRamp(inst, 16, GRAY_STEP_4_BITS, entryBytes);
    else if (info->bitCount == 8)
        writeGrayRamp(inst, 256, 1, entryBytes);
}

// White first: in the host's bitmap rows a set bit is black, and the rows
// are written as they come.
static void writeBitmapTable(InstanceState* inst, int32_t entryBytes)
{
    writeEntry(inst, 255, 255, 255, entryBytes);
    writeEntry(inst, 0, 0, 0, entryBytes);
}

static void writeGrayRamp(InstanceState* inst, int32_t entries, int32_t step, int32_t entryBytes)
{
    for (int32_t i = 0; i < entries; ++i) {
        uint8_t level = (uint8_t)(i * step);
        writeEntry(inst, level, level, level, entryBytes);
    }
}

static void writePaletteEntries(InstanceState* inst, int32_t entries, int32_t entryBytes)
{
    const FormatParams* params = inst->params;
    for (int32_t i = 0; i < entries; ++i)
        writeEntry(inst, params->paletteBlue[i], params->paletteGreen[i], params->paletteRed[i], entryBytes);
}

static void writeEntry(InstanceState* inst, uint8_t blue, uint8_t green, uint8_t red, int32_t entryBytes)
{
    writeByte(inst, blue);
    writeByte(inst, green);
    writeByte(inst, red);
    if (entryBytes == BMP_WINDOWS_ENTRY_BYTES)
        writeByte(inst, 0);
}
