// planSave: the layout of the file about to be written.
//
// Reads the host image from FormatParams (colour mode, size, resolution,
// palette) and, from FormatInfo, the choices that carry over from a read or
// an earlier options dialog: the header kind, whether to compress at all,
// and a depth of 8 (indexed) or 4 (gray) bits. Writes FormatInfo's layout
// fields and the InstanceState's paletteCount, firstBlack, firstWhite,
// packedLineBytes and lineBytes. Everything is worked out first and stored
// only when the request can be saved, so a refusal changes nothing.
#include "write/plan.h"

#include "bmp/bmp_layout.h"
#include "bmp/format_info.h"

enum { NO_ENTRY = 256 };  // firstBlack / firstWhite when the palette has none

// 16.16 fixed-point dots per inch: 1665 units are about one pixel per metre,
// and adding half of that rounds to the nearest whole number.
enum { RESOLUTION_UNITS_PER_PIXEL_PER_METER = 1665, RESOLUTION_ROUNDING = 832 };

// The planned layout, before it is stored.
struct SavePlan {
    int16_t paletteCount;
    int16_t firstBlack;
    int16_t firstWhite;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t paletteOffset;
    uint32_t bitsOffset;
    int32_t packedLineBytes;
    int32_t lineBytes;
};

static void analysePalette(const FormatParams* params, SavePlan* plan);
static int16_t firstEntryOf(const FormatParams* params, uint8_t level);
static int32_t pixelsPerMeterOf(int32_t resolution);

void planSave(InstanceState* inst)
{
    const FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);

    // Estimate and write start take the record that options start or a read
    // created; without one there is nothing to plan from.
    if (info == nullptr) {
        inst->result = ERR_BAD_PARAMS;
        return;
    }
    int16_t mode = params->colorMode;
    if (mode != MODE_BITMAP && mode != MODE_GRAY && mode != MODE_INDEXED && mode != MODE_RGB) {
        inst->result = ERR_BAD_PARAMS;
        return;
    }
    // A width of 0 makes rows of 0 bytes, by which the chunk rule divides,
    // and a negative size has no BMP form (a negative height would mean a
    // top-down file): neither can be saved. Height 0 is a valid, empty file.
    int32_t width = params->imageCols;
    int32_t height = params->imageRows;
    if (width <= 0 || height < 0) {
        inst->result = ERR_BAD_PARAMS;
        return;
    }

    SavePlan plan;
    plan.paletteCount = 0;
    plan.firstBlack = inst->firstBlack;
    plan.firstWhite = inst->firstWhite;
    if (mode == MODE_INDEXED)
        analysePalette(params, &plan);

    switch (mode) {
    case MODE_BITMAP:
        plan.bitCount = 1;
        break;
    case MODE_RGB:
        plan.bitCount = 24;
        break;
    case MODE_GRAY:
        // A user who picks 4 bits for a gray image gets 4 bits: the 16-level
        // gray table and the high nibble of every gray value. Every other
        // choice gives the 256-level ramp at 8 bits.
        plan.bitCount = info->bitCount == 4 ? 4 : 8;
        break;
    default:
        // A depth of 8 chosen before survives for small palettes; 4 bits
        // are never forced on a document that was saved at 8.
        plan.bitCount = plan.paletteCount > 16 || info->bitCount == 8 ? 8 : 4;
        break;
    }

    plan.compression = BI_RGB;
    if (info->compression != 0 && plan.bitCount == 4)
        plan.compression = BI_RLE4;
    else if (info->compression != 0 && plan.bitCount == 8)
        plan.compression = BI_RLE8;

    int32_t fullTable = fullColorTableEntries(plan.bitCount);
    if (info->isOs2) {
        // The core header has no compression field, and its colour table
        // always has the full number of entries.
        plan.compression = BI_RGB;
        plan.paletteOffset = BMP_OS2_PALETTE_OFFSET;
        plan.bitsOffset = (uint32_t)(BMP_OS2_PALETTE_OFFSET + BMP_OS2_ENTRY_BYTES * fullTable);
    } else {
        int32_t entries = plan.paletteCount != 0 ? plan.paletteCount : fullTable;
        plan.paletteOffset = BMP_WINDOWS_PALETTE_OFFSET;
        plan.bitsOffset = (uint32_t)(BMP_WINDOWS_PALETTE_OFFSET + BMP_WINDOWS_ENTRY_BYTES * entries);
    }

    plan.packedLineBytes = paddedRowBytes(width, plan.bitCount);
    // The host hands 4-bit images over one byte a pixel; the other depths
    // arrive in the file's own row layout.
    plan.lineBytes = plan.bitCount == 4 ? (width + 3) & ~3 : plan.packedLineBytes;

    // One block write moves at most 65535 bytes, so a 24-bit row of 65536
    // bytes or more (widths from 21845) could not be written: the save is
    // refused here, before anything reaches the file, rather than reported
    // as written. Every depth but 24 stays within 32768 bytes a row.
    if (plan.packedLineBytes > BMP_MAX_LINE_BYTES) {
        inst->result = ERR_BAD_PARAMS;
        return;
    }

    info->width = width;
    info->height = height;
    info->planes = 1;
    info->bitCount = plan.bitCount;
    info->compression = plan.compression;
    info->imageBytes = 0;
    info->xPixelsPerMeter = pixelsPerMeterOf(params->resolutionH);
    info->yPixelsPerMeter = pixelsPerMeterOf(params->resolutionV);
    info->colorsUsed = (uint32_t)(int32_t)plan.paletteCount;
    info->colorsImportant = (uint32_t)(int32_t)plan.paletteCount;
    info->paletteOffset = plan.paletteOffset;
    info->bitsOffset = plan.bitsOffset;
    info->fileBytes = plan.bitsOffset;

    inst->paletteCount = plan.paletteCount;
    inst->firstBlack = plan.firstBlack;
    inst->firstWhite = plan.firstWhite;
    inst->packedLineBytes = plan.packedLineBytes;
    inst->lineBytes = plan.lineBytes;
}

// The colour table keeps every entry up to the last one before a closing
// run of pure black or pure white entries, and reaches far enough to hold
// the first pure black and the first pure white entry.
static void analysePalette(const FormatParams* params, SavePlan* plan)
{
    // Trailing fill: entries equal to entry 255, when that is pure black or
    // pure white. k is the last entry before the run.
    int32_t k = 255;
    uint8_t fill = params->paletteRed[255];
    if (fill == 0 || fill == 255) {
        while (k >= 0 && params->paletteRed[k] == fill && params->paletteGreen[k] == fill &&
               params->paletteBlue[k] == fill)
            --k;
    }

    plan->firstBlack = firstEntryOf(params, 0);
    plan->firstWhite = firstEntryOf(params, 255);

    // A palette whose every entry equals a pure black or pure white entry
    // 255 leaves k at -1. The black and white scans still run: such a
    // palette lacks the other of the two, so the count becomes 256 and the
    // table shows the image's true colours for every pixel value (a count
    // of 0 would write the gray ramp instead).
    int32_t last = k;
    if (plan->firstBlack > last)
        last = plan->firstBlack;
    if (plan->firstWhite > last)
        last = plan->firstWhite;
    int32_t count = last + 1;
    plan->paletteCount = (int16_t)(count > 256 ? 256 : count);
}

// The first index whose red, green and blue all equal level, or NO_ENTRY.
static int16_t firstEntryOf(const FormatParams* params, uint8_t level)
{
    for (int16_t i = 0; i < 256; ++i) {
        if (params->paletteRed[i] == level && params->paletteGreen[i] == level && params->paletteBlue[i] == level)
            return i;
    }
    return NO_ENTRY;
}

// Signed 32-bit arithmetic that wraps as it did on the original platform;
// the division truncates toward zero.
static int32_t pixelsPerMeterOf(int32_t resolution)
{
    int32_t rounded = (int32_t)((uint32_t)resolution + (uint32_t)RESOLUTION_ROUNDING);
    return rounded / RESOLUTION_UNITS_PER_PIXEL_PER_METER;
}
