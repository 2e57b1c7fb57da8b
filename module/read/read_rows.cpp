// Read continue and read finish: rows into the chunk buffer, last line
// first, and the buffers back to the host.
//
// Reads the FormatInfo record and the row sizes, buffers and counters that
// read start set; writes the chunk rectangle and pixelData of FormatParams.
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "read/nibble_pairs.h"
#include "read/rle_decode.h"
#include "read/row_order.h"

static void seekToChunkOfTopDownFile(InstanceState* inst, const FormatInfo* info);
static void readRow(InstanceState* inst, const FormatInfo* info, uint8_t* line);
static void readRawRow(InstanceState* inst, uint8_t* line);
static void expandRow4(InstanceState* inst, const FormatInfo* info, uint8_t* line);
#if defined(__SSE2__)
static int32_t expandGroupsOf16(const uint8_t* packed, int32_t packedBytes, bool gray, uint8_t* line);
#endif

void onReadContinue(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);
    int16_t rows = (int16_t)imageRowsOf(info);

    inst->rowsInChunk = (int16_t)(rows - inst->rowsDone);
    if (inst->rowsPerChunk < inst->rowsInChunk)
        inst->rowsInChunk = inst->rowsPerChunk;
    params->areaBottom = (int16_t)(rows - inst->rowsDone);
    params->areaTop = (int16_t)(params->areaBottom - inst->rowsInChunk);
    if (inst->rowsInChunk == 0) {
        params->pixelData = nullptr;
        return;
    }

    // Chunks go to the host bottom of the image first, whichever way the
    // file runs: a bottom-up file gives its rows in that order, last line
    // of the chunk first; a top-down file's chunk is found by one seek and
    // read top line first. The host so gets the same calls and rectangles
    // for both files of one picture.
    uint8_t* line;
    int32_t lineStep;
    if (isTopDown(info)) {
        seekToChunkOfTopDownFile(inst, info);
        line = inst->chunkPtr;
        lineStep = inst->lineBytes;
    } else {
        line = inst->chunkPtr + (int32_t)(inst->rowsInChunk - 1) * inst->lineBytes;
        lineStep = -inst->lineBytes;
    }

    for (int16_t k = 0; k < inst->rowsInChunk; ++k) {
        if ((uint8_t)params->checkCancel() != 0) {
            inst->result = RESULT_CANCELED;
            return;
        }
        readRow(inst, info, line);
        line += lineStep;
        ++inst->rleRow;
        inst->rleX = 0;
        ++inst->rowsDone;
        params->reportProgress(inst->rowsDone, rows);
    }
}

void onReadFinish(InstanceState* inst)
{
    FormatParams* params = inst->params;
    HostBufferServices* services = params->bufferServices;
    params->pixelData = nullptr;
    if (inst->chunkBuffer != 0) {
        services->unlockBuffer(inst->chunkBuffer);
        services->freeBuffer(inst->chunkBuffer);
        inst->chunkBuffer = 0;
    }
    if (inst->scratchBuffer != 0) {
        services->unlockBuffer(inst->scratchBuffer);
        services->freeBuffer(inst->scratchBuffer);
        inst->scratchBuffer = 0;
    }
}

// A top-down file holds image row y as its (y + 1)-th row. Only plain rows
// come here (read start refuses top-down RLE files), so every file row has
// the same size. A failed seek is recorded and the rows are read all the
// same, as after a short read.
static void seekToChunkOfTopDownFile(InstanceState* inst, const FormatInfo* info)
{
    uint32_t fileRowBytes = (uint32_t)(inst->packedLineBytes != 0 ? inst->packedLineBytes : inst->lineBytes);
    uint32_t position = info->bitsOffset + (uint32_t)inst->params->areaTop * fileRowBytes;
    int16_t status = seekTo(inst->params->fileHandle, (int32_t)position);
    if (status != RESULT_OK)
        inst->result = status;
}

// The row step for the file's depth and compression. Read start refuses
// every other pair, so no line is left unfilled.
static void readRow(InstanceState* inst, const FormatInfo* info, uint8_t* line)
{
    switch (info->bitCount) {
    case 1:
    case 24:
        readRawRow(inst, line);
        break;
    case 8:
        if (info->compression == BI_RLE8)
            decodeRle8Row(inst, line);
        else if (info->compression == BI_RGB)
            readRawRow(inst, line);
        break;
    case 4:
        if (info->compression == BI_RLE4)
            decodeRle4Row(inst, line);
        else if (info->compression == BI_RGB)
            expandRow4(inst, info, line);
        break;
    default:
        break;
    }
}

// The file row straight into the line, its padding too; 1-bit rows are
// complemented when read start exchanged their two palette entries.
static void readRawRow(InstanceState* inst, uint8_t* line)
{
    readBlock(inst, line, inst->lineBytes);
    if (inst->invertBits)
        for (int32_t i = 0; i < inst->lineBytes; ++i)
            line[i] = (uint8_t)~line[i];
}

// A packed 4-bit row through the scratch buffer, one pixel a byte into the
// line, high nibble first, both pixels of a byte by one look-up. The
// line's values past the width come from the row's padding. With no colour
// table (a record with colorsUsed 0) the values become gray levels.
static void expandRow4(InstanceState* inst, const FormatInfo* info, uint8_t* line)
{
    readBlock(inst, inst->scratchPtr, inst->packedLineBytes);
    const NibblePairs* pairs = nibblePairsOf(info);
    const uint8_t* packed = inst->scratchPtr;
    int32_t packedBytes = inst->lineBytes / 2;
    int32_t i = 0;
#if defined(__SSE2__)
    i = expandGroupsOf16(packed, packedBytes, pairs == &GRAY_NIBBLE_PAIRS, line);
#endif
    // Two bytes give four pixels, gathered for one store; lineBytes is a
    // multiple of 4, so the row is whole pairs of bytes.
    for (; i < packedBytes; i += 2) {
        uint8_t pixels[4];
        memcpy(pixels, pairs->pixels[packed[i]], 2);
        memcpy(pixels + 2, pairs->pixels[packed[i + 1]], 2);
        memcpy(line + 2 * i, pixels, 4);
    }
}

#if defined(__SSE2__)
// Where the processor has 16-byte registers, 16 packed bytes at a time:
// the high and the low nibbles apart, then interleaved high first; gray
// levels are v * 17, that is v << 4 | v, which stays within each byte.
// Returns the packed bytes expanded, a multiple of 16.
static int32_t expandGroupsOf16(const uint8_t* packed, int32_t packedBytes, bool gray, uint8_t* line)
{
    const __m128i lowNibbles = _mm_set1_epi8(0x0F);
    int32_t i = 0;
    for (; i + 16 <= packedBytes; i += 16) {
        __m128i bytes = _mm_loadu_si128((const __m128i*)(packed + i));
        __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), lowNibbles);
        __m128i low = _mm_and_si128(bytes, lowNibbles);
        __m128i first = _mm_unpacklo_epi8(high, low);
        __m128i second = _mm_unpackhi_epi8(high, low);
        if (gray) {
            first = _mm_or_si128(_mm_slli_epi16(first, 4), first);
            second = _mm_or_si128(_mm_slli_epi16(second, 4), second);
        }
        _mm_storeu_si128((__m128i*)(line + 2 * i), first);
        _mm_storeu_si128((__m128i*)(line + 2 * i + 16), second);
    }
    return i;
}
#endif
