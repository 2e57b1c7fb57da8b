// Write start: plans the file, writes its headers and colour table, tells
// the host the form it wants the rows in and obtains the buffers they go
// into. Reads and writes FormatInfo (through planSave and writeHeaders),
// the chunk fields of FormatParams and the buffer and walk fields of the
// InstanceState.
#include "bmp/bmp_layout.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "write/chunks.h"
#include "write/headers.h"
#include "write/plan.h"

static void describeRows(FormatParams* params, const FormatInfo* info, int32_t lineBytes);
static void obtainBuffers(InstanceState* inst);

void onWriteStart(InstanceState* inst)
{
    FormatParams* params = inst->params;
    planSave(inst);
    if (inst->result != RESULT_OK)
        return;
    if (writeHeaders(inst) != RESULT_OK)
        return;

    const FormatInfo* info = formatInfoOf(params);
    describeRows(params, info, inst->lineBytes);
    // planSave refuses a width of 0, so lineBytes is never 0 here.
    inst->rowsPerChunk = rowsPerChunkFor(inst->lineBytes, info->height);
    // Only 4-bit uncompressed rows are packed through a scratch row.
    if (!(info->bitCount == 4 && info->compression == BI_RGB))
        inst->packedLineBytes = 0;
    obtainBuffers(inst);
    startChunkWalk(inst, info);
}

// 24-bit pixels come as three planes in the order 2, 1, 0 (blue, green,
// red, as the file has them); every other depth as one plane.
static void describeRows(FormatParams* params, const FormatInfo* info, int32_t lineBytes)
{
    if (info->bitCount == 24) {
        params->planeCount = 3;
        params->planeOrder[0] = 2;
        params->planeOrder[1] = 1;
        params->planeOrder[2] = 0;
        params->planeFirst = 0;
        params->planeLast = 2;
        params->sampleStride = 3;
    } else {
        params->planeCount = 1;
        params->planeFirst = 0;
        params->planeLast = 0;
        params->sampleStride = 1;
    }
    params->lineStride = lineBytes;
    params->planeStride = 1;
}

// The chunk buffer, and for packed 4-bit rows the scratch row; on a failure
// whatever was allocated goes back (nothing is locked yet) and pixelData
// stays null, so the host sends no rows.
static void obtainBuffers(InstanceState* inst)
{
    FormatParams* params = inst->params;
    HostBufferServices* buffers = params->bufferServices;
    inst->result = buffers->allocateBuffer(inst->rowsPerChunk * inst->lineBytes, &inst->chunkBuffer);
    if (inst->result == RESULT_OK && inst->packedLineBytes != 0)
        inst->result = buffers->allocateBuffer(inst->packedLineBytes, &inst->scratchBuffer);

    if (inst->result == RESULT_OK) {
        inst->chunkPtr = (uint8_t*)buffers->lockBuffer(inst->chunkBuffer, 1);
        params->pixelData = inst->chunkPtr;
        if (inst->scratchBuffer != 0)
            inst->scratchPtr = (uint8_t*)buffers->lockBuffer(inst->scratchBuffer, 1);
        return;
    }
    if (inst->chunkBuffer != 0) {
        buffers->freeBuffer(inst->chunkBuffer);
        inst->chunkBuffer = 0;
    }
    if (inst->scratchBuffer != 0) {
        buffers->freeBuffer(inst->scratchBuffer);
        inst->scratchBuffer = 0;
    }
}
