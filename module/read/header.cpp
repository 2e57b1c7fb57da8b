// ensureFormatInfo and parseHeader: the FormatInfo record of a document and
// its filling from the file header and the Windows or OS/2 info header.
//
//   0   "BM" | bfSize u32 | reserved u16, u16 | bfOffBits u32
//   14  header size u32: 40 Windows, 12 OS/2, nothing else is read
//   18  Windows: width i32, height i32, planes u16, bitCount u16,
//       compression, sizeImage, x and y pixels per metre, clrUsed,
//       clrImportant (u32 each)
//   18  OS/2: width u16, height u16, planes u16, bitCount u16
//
// Reads and writes the FormatInfo record; reads the file from position 0.
#include "read/header.h"

#include <string.h>

#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"

static uint32_t defaultColorsFor(uint16_t bitCount);
static void readWindowsHeader(InstanceState* inst, FormatInfo* info);
static void readOs2Header(InstanceState* inst, FormatInfo* info);

int16_t ensureFormatInfo(InstanceState* inst)
{
    FormatParams* params = inst->params;
    if (params->formatInfo != nullptr)
        return inst->result;
    params->formatInfo = params->newHandle((int32_t)sizeof(FormatInfo));
    if (params->formatInfo == nullptr)
        inst->result = ERR_NO_MEMORY;
    else
        memset(*params->formatInfo, 0, sizeof(FormatInfo));
    return inst->result;
}

int16_t parseHeader(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);

    int32_t length = 0;
    inst->result = fileLength(params->fileHandle, &length);
    info->fileBytes = (uint32_t)length;
    if (inst->result != RESULT_OK)
        return inst->result;
    if (info->fileBytes < BMP_MIN_FILE_BYTES) {
        inst->result = ERR_CANNOT_READ;
        return inst->result;
    }

    // fileLength left the position at the end.
    inst->result = seekTo(params->fileHandle, 0);
    if (inst->result != RESULT_OK)
        return inst->result;

    // The second byte is read only after the first matched.
    if (readByte(inst) != 'B' || readByte(inst) != 'M') {
        inst->result = ERR_CANNOT_READ;
        return inst->result;
    }
    (void)readLong(inst);  // bfSize: a writer's claim, never needed
    (void)readWord(inst);  // bfReserved1
    (void)readWord(inst);  // bfReserved2
    info->bitsOffset = readLong(inst);
    // Pixel data may start exactly at the end (an image of no rows).
    if (info->bitsOffset > info->fileBytes) {
        inst->result = ERR_CANNOT_READ;
        return inst->result;
    }

    // The whole 32-bit size tells the header kind; a larger header of a
    // later kind is not read as if it were one of these.
    uint32_t headerBytes = readLong(inst);
    if (headerBytes == BMP_INFO_HEADER_BYTES) {
        readWindowsHeader(inst, info);
    } else if (headerBytes == BMP_CORE_HEADER_BYTES) {
        readOs2Header(inst, info);
    } else {
        inst->result = ERR_CANNOT_READ;
    }
    return inst->result;
}

// 2, 16 or 256 entries for 1, 4 or 8 bits; none for any other depth.
static uint32_t defaultColorsFor(uint16_t bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Every field is read even after a short read, so the record is complete
// as far as the file goes and result carries ERR_READ.
static void readWindowsHeader(InstanceState* inst, FormatInfo* info)
{
    info->isOs2 = 0;
    info->width = (int32_t)readLong(inst);
    info->height = (int32_t)readLong(inst);
    info->planes = readWord(inst);
    info->bitCount = readWord(inst);
    info->compression = readLong(inst);
    info->imageBytes = readLong(inst);
    info->xPixelsPerMeter = (int32_t)readLong(inst);
    info->yPixelsPerMeter = (int32_t)readLong(inst);
    info->colorsUsed = readLong(inst);
    info->colorsImportant = readLong(inst);
    // A file that names its colour count keeps its important count as
    // written, 0 included; only a defaulted count defaults it too.
    if (info->colorsUsed == 0) {
        info->colorsUsed = defaultColorsFor(info->bitCount);
        if (info->colorsImportant == 0)
            info->colorsImportant = info->colorsUsed;
    }
    info->paletteOffset = BMP_WINDOWS_PALETTE_OFFSET;
}

static void readOs2Header(InstanceState* inst, FormatInfo* info)
{
    info->isOs2 = 1;
    // The core header's sizes are unsigned 16-bit: 40000 stays 40000.
    info->width = (int32_t)readWord(inst);
    info->height = (int32_t)readWord(inst);
    info->planes = readWord(inst);
    info->bitCount = readWord(inst);
    info->compression = BI_RGB;
    info->imageBytes = (uint32_t)paddedRowBytes(info->width, info->bitCount) * (uint32_t)info->height;
    info->xPixelsPerMeter = 0;
    info->yPixelsPerMeter = 0;
    info->colorsUsed = defaultColorsFor(info->bitCount);
    info->colorsImportant = info->colorsUsed;
    info->paletteOffset = BMP_OS2_PALETTE_OFFSET;
}
