// The size estimate: the length the file will have before write finish
// pads it to a multiple of 4. An uncompressed layout follows from the plan;
// an RLE layout is measured by running the row encoders in counting mode
// over the whole image, from the same starting state as the write, so the
// count is exact.
//
// Works in FormatInfo's fileBytes, which planSave sets to bitsOffset;
// reports in estimateLow and estimateHigh.
#include "bmp/bmp_layout.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "write/chunks.h"
#include "write/plan.h"
#include "write/row_forms.h"

enum { END_OF_BITMAP_BYTES = 2 };

void onEstimateStart(InstanceState* inst)
{
    FormatParams* params = inst->params;
    planSave(inst);
    if (inst->result != RESULT_OK)
        return;
    FormatInfo* info = formatInfoOf(params);

    if (info->compression == BI_RGB) {
        // packedLineBytes is still the file row that planSave computed.
        info->fileBytes += (uint32_t)inst->packedLineBytes * (uint32_t)info->height;
        params->estimateLow = (int32_t)info->fileBytes;
        params->estimateHigh = (int32_t)info->fileBytes;
        return;  // pixelData stays null: no rows are asked for
    }

    // planSave refuses a width of 0, so lineBytes is never 0 here.
    inst->rowsPerChunk = rowsPerChunkFor(inst->lineBytes, info->height);
    HostBufferServices* buffers = params->bufferServices;
    inst->result = buffers->allocateBuffer(inst->rowsPerChunk * inst->lineBytes, &inst->chunkBuffer);
    if (inst->result == RESULT_OK) {
        inst->chunkPtr = (uint8_t*)buffers->lockBuffer(inst->chunkBuffer, 1);
        params->pixelData = inst->chunkPtr;
    }
    params->planeCount = 1;
    params->planeFirst = 0;
    params->planeLast = 0;
    params->sampleStride = 1;
    params->lineStride = inst->lineBytes;
    params->planeStride = 1;
    startChunkWalk(inst, info);
}

// The write's walk without the cancel test: an estimate cannot be cancelled.
void onEstimateContinue(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);
    for (int32_t line = inst->rowsInChunk - 1; line >= 0; --line) {
        info->fileBytes += encodeCompressedRow(inst, info, chunkLine(inst, line), 0);
        inst->rleRow += 1;
        inst->rleX = 0;
        inst->rowsDone += 1;
        params->reportProgress(inst->rowsDone, info->height);
    }
    nameNextChunk(inst, info);
}

void onEstimateFinish(InstanceState* inst)
{
    FormatParams* params = inst->params;
    FormatInfo* info = formatInfoOf(params);
    params->pixelData = nullptr;
    // Without the record estimate start refused, and there is nothing to
    // report.
    if (info != nullptr) {
        if (info->compression != BI_RGB)
            info->fileBytes += END_OF_BITMAP_BYTES;  // the escape write finish adds
        params->estimateLow = (int32_t)info->fileBytes;
        params->estimateHigh = (int32_t)info->fileBytes;
    }
    if (inst->chunkBuffer != 0) {
        params->bufferServices->unlockBuffer(inst->chunkBuffer);
        params->bufferServices->freeBuffer(inst->chunkBuffer);
        inst->chunkBuffer = 0;
    }
}
