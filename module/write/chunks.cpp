// startChunkWalk and nameNextChunk: which image rows the host puts in the
// chunk buffer next. Buffer line 0 is image row areaTop; the rows of a BMP
// file stand bottom row first, so the first chunk is the bottom of the
// image and each chunk is walked from its last line up.
#include "write/chunks.h"

void startChunkWalk(InstanceState* inst, const FormatInfo* info)
{
    FormatParams* params = inst->params;
    inst->rowsDone = 0;
    inst->rleRow = 0;
    inst->rleX = 0;
    inst->encRow = 0;
    inst->encX = 0;
    int32_t height = info->height;
    inst->rowsInChunk = (int16_t)(height < inst->rowsPerChunk ? height : inst->rowsPerChunk);
    params->areaLeft = 0;
    params->areaRight = (int16_t)info->width;
    params->areaBottom = (int16_t)height;
    params->areaTop = (int16_t)(params->areaBottom - inst->rowsInChunk);
}

void nameNextChunk(InstanceState* inst, const FormatInfo* info)
{
    FormatParams* params = inst->params;
    int32_t rowsLeft = info->height - inst->rowsDone;
    inst->rowsInChunk = (int16_t)(rowsLeft < inst->rowsPerChunk ? rowsLeft : inst->rowsPerChunk);
    params->areaBottom = (int16_t)rowsLeft;
    params->areaTop = (int16_t)(params->areaBottom - inst->rowsInChunk);
    if (inst->rowsInChunk == 0)
        params->pixelData = nullptr;
}
